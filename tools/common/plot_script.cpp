/*
 * Finds a command's plotting script and runs it on a temporary file holding a JSON document,
 * waiting for the run to end and returning its status. find_script picks which place to look first
 * by comparing the running executable with the installed command's path. run_plot_script creates
 * the file with mkstemp and starts the interpreter directly with posix_spawn. A data_file guard
 * removes the file on every return or throw once it has been created.
 */
#include "common/plot_script.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/library.hpp"

extern char** environ;

namespace fwt {

namespace {

std::string find_script(const plot_script_places& places) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // /proc/self/exe is Linux-specific. If it cannot be read, self is empty and the source tree's
  // script is tried first.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  const fs::path installed_exe = fs::weakly_canonical(places.installed_command, ec);
  const bool installed = !self.empty() && self == installed_exe;
  const std::string& first = installed ? places.installed_script : places.source_script;
  const std::string& second = installed ? places.source_script : places.installed_script;
  if (fs::exists(first, ec)) return first;
  if (fs::exists(second, ec)) return second;
  throw file_error("the plotting script is missing (looked for " + first + " and " + second + ")");
}

// The temporary data file, removed however the plot ends.
struct data_file {
  std::string path;
  ~data_file() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

}  // namespace

int run_plot_script(const std::string& python, const plot_script_places& places,
                    const std::string& json, const std::string& stem) {
  const std::string script = find_script(places);
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/fitwave-plot-XXXXXX";
  // mkstemp replaces the XXXXXX in path in place, so path then names the file it created.
  const int fd = mkstemp(path.data());
  if (fd < 0) throw file_error("cannot create a temporary file: " + std::string(std::strerror(errno)));
  // The guard is set up right after creation, so that each throw below still removes the file.
  data_file data{path};
  // A short write counts as failure; it is not retried.
  const bool written = write(fd, json.data(), json.size()) == static_cast<ssize_t>(json.size());
  close(fd);
  if (!written) throw file_error("cannot write the temporary file " + path);

  char* argv[] = {const_cast<char*>(python.c_str()), const_cast<char*>(script.c_str()),
                  const_cast<char*>(path.c_str()), const_cast<char*>(stem.c_str()), nullptr};
  pid_t pid = 0;
  // Flushing first makes the command's own buffered output appear before the script's.
  std::fflush(stdout);
  // posix_spawn, unlike posix_spawnp, does not search PATH, so python is taken as a path.
  const int err = posix_spawn(&pid, python.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0)
    throw file_error("cannot run " + python + ": " + std::strerror(err) +
                     " (install the Debian packages python3 and python3-matplotlib)");
  int status = 0;
  // waitpid is retried when a signal interrupts it.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw file_error("lost the plotting process");
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A script ended by a signal gives 128 plus the signal number, as shells report it; any other
  // end gives 128.
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace fwt
