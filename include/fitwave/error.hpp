// fitwave::error: how every entry point of the library reports a failure.
//
// The message is plain: it never names a program. Each command puts its own
// name in front ("fitwave-suite: error: ..."); the console program `fitwave`
// prints its diagnostics from the kind, the run-time error number and the
// unit, as it always has.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace fitwave {

enum class error_kind {
  usage,      // an option or argument refused: a wrong command line, or a value outside its range
  bad_input,  // an input value refused by fitwave's checks (from a file: its file and line)
  io,         // a file that cannot be opened, read or written, or that is not in its format
};

// Where a failure lies, as far as it is known.
struct error_place {
  std::string file;           // the file at fault; empty when none
  int line = 0;               // its line, from 1; 0 when not known
  int unit = 0;               // the console program's numbered unit; 0 when none
  std::optional<int> record;  // the record of a suite plan at fault, from 0

  static error_place in_file(std::string file, int line = 0) {
    error_place p;
    p.file = std::move(file);
    p.line = line;
    return p;
  }
  static error_place on_unit(int unit, std::string file) {
    error_place p = in_file(std::move(file));
    p.unit = unit;
    return p;
  }
  static error_place of_record(int record) {
    error_place p;
    p.record = record;
    return p;
  }
};

class error : public std::runtime_error {
 public:
  // `message` names the place as a reader needs it ("PATH, line 4: ...");
  // `detail` is the fault alone, without the place (the message when empty).
  // `io_number` is the run-time error number of an I/O fault (24 end of file,
  // 29 file not found, 38 write failed, 59 not a number ...), 0 when none.
  error(error_kind kind, const std::string& message, error_place place = {}, std::string detail = {},
        int io_number = 0)
      : std::runtime_error(message),
        kind_(kind),
        place_(std::move(place)),
        detail_(detail.empty() ? message : std::move(detail)),
        io_number_(io_number) {}

  error_kind kind() const noexcept { return kind_; }
  const error_place& place() const noexcept { return place_; }
  const std::string& detail() const noexcept { return detail_; }
  int io_number() const noexcept { return io_number_; }
  // The exit status the programs end with: 2 for usage, 1 for a refused value,
  // the run-time error number of an I/O fault (1 when it has none).
  int status() const noexcept {
    if (kind_ == error_kind::usage) return 2;
    if (kind_ == error_kind::io && io_number_ != 0) return io_number_;
    return 1;
  }

 private:
  error_kind kind_;
  error_place place_;
  std::string detail_;
  int io_number_;
};

}  // namespace fitwave
