#include "suite/plot.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/text_file.hpp"

extern char** environ;

namespace fwt {

namespace {

// The installed command uses the installed script; one run from the build
// tree uses the source tree's, so that edits take effect without installing.
std::string plot_script() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  const fs::path installed_exe = fs::weakly_canonical(FITWAVE_SUITE_EXE_INSTALLED, ec);
  const bool installed = !self.empty() && self == installed_exe;
  const std::string first = installed ? FITWAVE_SUITE_SCRIPT_INSTALLED : FITWAVE_SUITE_SCRIPT_SOURCE;
  const std::string second = installed ? FITWAVE_SUITE_SCRIPT_SOURCE : FITWAVE_SUITE_SCRIPT_INSTALLED;
  if (fs::exists(first, ec)) return first;
  if (fs::exists(second, ec)) return second;
  throw file_error("the plotting script is missing (looked for " + first + " and " + second + ")");
}

}  // namespace

int draw_suite_plot(const std::string& json, const std::string& stem) {
  // The data go to the script through a file of their own, never a command line.
  const char* tmp = std::getenv("TMPDIR");
  std::string data_path = std::string(tmp && *tmp ? tmp : "/tmp") + "/fitwave-suite-XXXXXX";
  const int fd = mkstemp(data_path.data());
  if (fd < 0) throw file_error("cannot create a temporary file: " + std::string(std::strerror(errno)));
  const bool written = write(fd, json.data(), json.size()) == static_cast<ssize_t>(json.size());
  close(fd);
  struct remove_data {
    const std::string& path;
    ~remove_data() { std::remove(path.c_str()); }
  } cleanup{data_path};
  if (!written) throw file_error("cannot write the temporary file " + data_path);

  // Debian's interpreter, never a python3 found first on PATH, which may lack matplotlib.
  const std::string python = "/usr/bin/python3";
  const std::string script = plot_script();
  char* argv[] = {const_cast<char*>(python.c_str()), const_cast<char*>(script.c_str()),
                  const_cast<char*>(data_path.c_str()), const_cast<char*>(stem.c_str()), nullptr};
  pid_t pid = 0;
  std::fflush(stdout);
  const int err = posix_spawn(&pid, python.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0)
    throw file_error("cannot run " + python + ": " + std::strerror(err) +
                     " (install the Debian packages python3 and python3-matplotlib)");
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw file_error("lost the plotting process");
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace fwt
