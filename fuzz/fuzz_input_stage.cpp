// Fuzz target: a whole run's input stage, in-process.
//
// Input: the control file, the recorded wave file and the target table, in
// this order, separated by the byte 0x1E (any further separators belong to the
// target table). They are written as data_wave.txt, record.txt and
// target_spectrum.txt into an otherwise empty scratch directory, and
// prepare_run (opening, reading and echoing the inputs, sizes, grid, envelope,
// phases and target) runs there; the fitting loop is not run. A failure
// (fitwave::error) is an expected outcome.
//
// The control file names the files the run opens. Inputs whose control file
// has a line that would name something outside the scratch directory (an
// absolute name or one with a ".." component) are skipped, so that a run only
// ever opens or creates files in the scratch directory.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "driver/fpmode.hpp"
#include "driver/run.hpp"
#include "fitwave/fitwave.hpp"
#include "fuzz_support.hpp"
#include "textio/units.hpp"

namespace {

constexpr char SEPARATOR = '\x1e';

int home_dir = -1;     // the directory libFuzzer works in
int scratch_fd = -1;   // the run's current directory

// The name a control line would give, as the run opens it: its first 80
// characters without leading and trailing blanks.
bool names_inside_scratch(std::string_view control) {
  std::size_t pos = 0;
  while (pos <= control.size()) {
    std::size_t nl = control.find('\n', pos);
    std::size_t end = nl == std::string_view::npos ? control.size() : nl;
    std::string_view line = control.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = line.substr(0, 80);
    std::size_t b = line.find_first_not_of(' ');
    if (b != std::string_view::npos) {
      std::string_view name = line.substr(b, line.find_last_not_of(' ') - b + 1);
      if (name[0] == '/') return false;
      std::size_t c = 0;
      while (c <= name.size()) {
        std::size_t slash = name.find('/', c);
        std::size_t ce = slash == std::string_view::npos ? name.size() : slash;
        if (name.substr(c, ce - c) == "..") return false;
        c = ce + 1;
      }
    }
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  return true;
}

void empty_scratch() {
  DIR* d = ::fdopendir(::dup(scratch_fd));
  if (!d) std::abort();
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      names.emplace_back(e->d_name);
  }
  ::closedir(d);
  for (const std::string& n : names)
    if (::unlinkat(scratch_fd, n.c_str(), 0) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fw::enable_flush_to_zero();
  home_dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  scratch_fd = ::open(fwfuzz::scratch_dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (home_dir < 0 || scratch_fd < 0) std::abort();

  // Crash reports are written while the run's directory is current: give
  // libFuzzer an absolute place for them unless one was asked for.
  bool has_prefix = false;
  for (int i = 1; i < *argc; ++i)
    if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0) has_prefix = true;
  if (!has_prefix) {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) {
      static std::string prefix = std::string("-artifact_prefix=") + cwd + "/";
      static std::vector<char*> args;
      args.assign(*argv, *argv + *argc);
      args.push_back(prefix.data());
      args.push_back(nullptr);
      *argv = args.data();
      *argc += 1;
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::size_t s1 = in.find(SEPARATOR);
  std::size_t s2 = s1 == std::string_view::npos ? s1 : in.find(SEPARATOR, s1 + 1);
  if (s2 == std::string_view::npos) return 0;
  std::string_view control = in.substr(0, s1);
  std::string_view record = in.substr(s1 + 1, s2 - s1 - 1);
  std::string_view target = in.substr(s2 + 1);
  if (!names_inside_scratch(control)) return 0;

  if (::fchdir(scratch_fd) != 0) std::abort();
  empty_scratch();
  fwfuzz::put_file("data_wave.txt", control);
  fwfuzz::put_file("record.txt", record);
  fwfuzz::put_file("target_spectrum.txt", target);

  try {
    fw::run_context run;  // a fresh run: its own files and arrays
    fw::prepare_run(run, [](const std::string&) {});
  } catch (const fitwave::error&) {
  }
  if (::fchdir(home_dir) != 0) std::abort();
  return 0;
}
