/*
 * Keeps a fixed table of numbered units, each a file descriptor with its own pending output and
 * buffered input. write_line gathers CR LF lines and sends them out when a chunk's worth is
 * pending, and for the console at once; close, flush and every failure send them too. Reads go
 * through unit_reader, which pulls chunks and hands lines to read_list or read_text. Each failure
 * passes through fail, which writes out every unit and throws fitwave::error with the unit, its
 * path and a numbered message; the standard input and console units bind themselves on first use
 * in state.
 */
#include "textio/units.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "fitwave/fitwave.hpp"
#include <string>

namespace fw {

namespace {

// Unit numbers index the table directly, so callers must keep them within 0 to 15.
constexpr int MAX_UNIT = 16;
constexpr std::size_t READ_CHUNK = 1 << 16;
constexpr std::size_t WRITE_CHUNK = 1 << 16;

struct unit_state_fields {
  int fd = -1;
  bool written = false;  // a line has been written in this run
  std::string path;
  std::string out;       // pending output
  std::string in;        // buffered input
  std::size_t in_pos = 0;
  bool in_eof = false;
  std::string line;      // the line last handed out
};


// Text for a run-time error number, put into the thrown error; any number not listed gets the
// generic text.
const char* message(int number) {
  switch (number) {
    case 9: return "permission to access file denied";
    case 24: return "end-of-file during read";
    case 29: return "file not found";
    case 30: return "open failure";
    case 38: return "error during write";
    case 39: return "error during read";
    case 42: return "no such device";
    case 43: return "file name specification error";
    case 59: return "list-directed I/O syntax error";
    case 64: return "input conversion error";
    default: return "run-time error";
  }
}

// A partial write carries on from where it stopped, and an interrupted call is retried.
bool write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

struct unit_table::unit_state : unit_state_fields {};

namespace {

using unit_state = unit_table::unit_state;

// Pending lines of one unit out to its file; false on a failed write.
bool flush_unit(unit_state& u) {
  if (u.out.empty() || u.fd < 0) return true;
  bool ok = write_all(u.fd, u.out.data(), u.out.size());
  // The buffer is cleared even after a failed write, so the same lines are not written twice.
  u.out.clear();
  return ok;
}

std::string full_path(const std::string& name) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(name, ec);
  // If no absolute path can be formed, the name is kept as given.
  return ec ? name : p.string();
}

// Turns open's errno into a run-time error number: ENOENT gives 29, "file not found", and anything
// not listed gives 30.
int open_error_number(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: return 9;
    case ENOENT: return 29;
    case ENXIO:
    case ENODEV: return 42;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return 43;
    default: return 30;
  }
}

// Line source over a unit's buffered input.
class unit_reader final : public line_reader {
 public:
  explicit unit_reader(unit_state& u) : u_(u) {}
  line_status next_line(std::string_view& line) override {
    unit_state& u = u_;
    for (;;) {
      std::size_t nl = u.in.find('\n', u.in_pos);
      if (nl != std::string::npos) {
        std::size_t end = nl;
        // A CR before the LF is dropped. The view points into u.in, which the next call may erase
        // or grow, so it holds only until then.
        if (end > u.in_pos && u.in[end - 1] == '\r') --end;
        line = std::string_view(u.in).substr(u.in_pos, end - u.in_pos);
        u.in_pos = nl + 1;
        return line_status::ok;
      }
      if (u.in_eof) {
        if (u.in_pos < u.in.size()) {  // last line without a line feed
          std::size_t end = u.in.size();
          if (u.in[end - 1] == '\r') --end;
          // The last line is copied into u.line before u.in is cleared, so the view handed out
          // stays valid.
          u.line.assign(u.in, u.in_pos, end - u.in_pos);
          u.in.clear();
          u.in_pos = 0;
          line = u.line;
          return line_status::ok;
        }
        return line_status::end_of_file;
      }
      // Lines already handed out are dropped before reading more, so the buffer holds only the
      // unfinished line and the new chunk.
      u.in.erase(0, u.in_pos);
      u.in_pos = 0;
      std::size_t old = u.in.size();
      u.in.resize(old + READ_CHUNK);
      ssize_t r;
      do r = ::read(u.fd, u.in.data() + old, READ_CHUNK);
      while (r < 0 && errno == EINTR);
      if (r < 0) {
        u.in.resize(old);
        return line_status::error;
      }
      u.in.resize(old + static_cast<std::size_t>(r));
      // A zero-byte read marks the end; the next pass hands out any remainder or reports
      // end_of_file.
      if (r == 0) u.in_eof = true;
    }
  }

 private:
  unit_state& u_;
};

}  // namespace

unit_table::unit_table(std::string directory)
    : units_(new unit_state[MAX_UNIT]), directory_(std::move(directory)) {
  // The trailing slash lets a relative name be appended directly.
  if (!directory_.empty() && directory_.back() != '/') directory_ += '/';
}

unit_table::~unit_table() {
  for (int i = 0; i < MAX_UNIT; ++i) {
    unit_state& u = units_[i];
    flush_unit(u);
    // Descriptors 0 to 2 stay open for the process; a failed flush is passed over here.
    if (u.fd > 2) ::close(u.fd);
  }
}

unit_table::unit_state& unit_table::state(int unit) {
  unit_state& u = units_[unit];
  // Units 5 and 6 fall back to standard input and output when no file has been opened on them.
  if (unit == UNIT_STDIN && u.fd < 0) {
    u.fd = 0;
    u.path = "stdin";
  } else if (unit == UNIT_CONSOLE && u.fd < 0) {
    u.fd = 1;
    u.path = "stdout";
    u.written = true;  // the console is never cut off
  }
  return u;
}

void unit_table::flush_or_stop(int unit) {
  if (!flush_unit(units_[unit])) stop(38, unit);
}

void unit_table::open(int unit, std::string_view name, unit_use use) {
  unit_state& u = units_[unit];
  if (u.fd > 2) ::close(u.fd);  // a unit opened again starts afresh
  std::string_view n = name;
  std::size_t b = n.find_first_not_of(' ');
  std::string fname;
  if (b != std::string_view::npos) {
    std::size_t e = n.find_last_not_of(' ');
    fname = std::string(n.substr(b, e - b + 1));
  }
  u = unit_state{};
  // path is set before any check, so a failed open names the file in its diagnostic.
  if (!fname.empty() && fname[0] != '/') fname = directory_ + fname;
  u.path = full_path(fname);
  if (fname.empty() || fname.find('\0') != std::string::npos) stop(43, unit);
  // O_CREAT without O_TRUNC: an existing file keeps its content until write_line cuts it.
  int flags = (use == unit_use::read ? O_RDONLY : O_WRONLY) | O_CREAT | O_CLOEXEC;
  int fd;
  do fd = ::open(fname.c_str(), flags, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) stop(open_error_number(errno), unit);
  if (fd <= 2) {
    // Standard input, output or error was closed when fitwave started. A file
    // must not take over such a descriptor: console lines, diagnostics and the
    // final read would reach the file instead.
    int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    int err = errno;
    ::close(fd);
    if (high < 0) stop(open_error_number(err), unit);
    fd = high;
  }
  u.fd = fd;
}

void unit_table::close(int unit) {
  unit_state& u = units_[unit];
  if (u.fd < 0) return;
  flush_or_stop(unit);
  if (u.fd > 2) ::close(u.fd);
  u.fd = -1;
}

const std::string& unit_table::path(int unit) { return state(unit).path; }

// Device and inode are compared, so two names or links for one file count as the same; false when
// either unit is closed or fstat fails.
bool unit_table::same_file(int unit_a, int unit_b) const {
  struct stat a, b;
  if (units_[unit_a].fd < 0 || units_[unit_b].fd < 0) return false;
  if (::fstat(units_[unit_a].fd, &a) != 0 || ::fstat(units_[unit_b].fd, &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void unit_table::write_line(int unit, std::string_view line) {
  unit_state& u = state(unit);
  if (!u.written) {
    // The file holds only this run's lines: cut it off before the first one.
    // Devices and pipes cannot be cut and need not be.
    struct stat st;
    // Truncation waits for the first line, so a unit opened for writing but never written keeps
    // its old content.
    if (::fstat(u.fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(u.fd, 0) != 0)
      stop(38, unit);
    u.written = true;
  }
  u.out += line;
  u.out += "\r\n";
  // Console lines go out one by one; other units once 64 KiB are pending.
  if (unit == UNIT_CONSOLE || u.out.size() >= WRITE_CHUNK) flush_or_stop(unit);
}

void unit_table::write_free_text(int unit, std::string_view text) {
  std::string line = " ";
  line += text;
  write_line(unit, line);
}

text80 unit_table::read_text(int unit) {
  unit_reader in(state(unit));
  std::string_view line;
  switch (in.next_line(line)) {
    // A longer line is cut to 80 characters.
    case line_status::ok: return to_text80(line);
    // stop never returns, so no case falls through into the next.
    case line_status::end_of_file: stop(24, unit);
    case line_status::error: stop(39, unit);
  }
  stop(39, unit);
}

bool unit_table::read_items_or_eof(int unit, std::span<const list_item> items) {
  unit_reader in(state(unit));
  switch (read_list(in, items)) {
    case list_status::ok: return true;
    case list_status::end_of_file: return false;
    case list_status::syntax_error: stop(59, unit);
    case list_status::conversion_error: stop(64, unit);
    case list_status::read_error: stop(39, unit);
  }
  stop(39, unit);
}

void unit_table::read_items(int unit, std::span<const list_item> items) {
  if (!read_items_or_eof(unit, items)) stop(24, unit);
}

void unit_table::flush() {
  for (int i = 0; i < MAX_UNIT; ++i)
    if (!flush_unit(units_[i])) stop(38, i);
}

void unit_table::fail(fitwave::error_kind kind, int number, int unit, const std::string& what) {
  // Every line written before the stop is kept; a unit whose own write fails
  // is dropped.
  for (int i = 0; i < MAX_UNIT; ++i)
    if (!flush_unit(units_[i])) units_[i].out.clear();
  // state is used so that units 5 and 6 have a path even when never opened.
  const std::string& path = state(unit).path;
  throw fitwave::error(kind, what + ", unit " + std::to_string(unit) + ", file " + path,
                       fitwave::error_place::on_unit(unit, path), what, number);
}

void unit_table::stop(int number, int unit) { fail(fitwave::error_kind::io, number, unit, message(number)); }

void unit_table::refuse(int unit, std::string_view what) {
  fail(fitwave::error_kind::bad_input, 0, unit, std::string(what));
}

void warn(std::string_view what) {
  std::string line = "fitwave: warning: " + std::string(what) + "\n";
  // Written straight to descriptor 2 without buffering; a failed write is not reported.
  write_all(2, line.data(), line.size());
}

}  // namespace fw
