// Units: numbered files and the console, with fitwave's run-time failure rules.
// A failure throws fitwave::error naming the unit and its file.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "fitwave/error.hpp"
#include "textio/freeform.hpp"
#include "textio/layout.hpp"

namespace fw {

constexpr int UNIT_STDIN = 5;
constexpr int UNIT_CONSOLE = 6;

enum class unit_use { read, write };

// The numbered files of one run and the console. A run owns its table: two
// runs in one process never share a unit. Every failure throws fitwave::error
// "<message>, unit U, file PATH" of kind io with the run-time error number N,
// after every pending line of every unit is written out.
class unit_table {
 public:
  // Relative file names are taken from `directory` (the current directory
  // when empty).
  explicit unit_table(std::string directory = {});
  ~unit_table();  // writes pending lines out where it can and closes the files
  unit_table(const unit_table&) = delete;
  unit_table& operator=(const unit_table&) = delete;

  // Opens (or creates, empty) the file named by `name` without its leading and
  // trailing blanks. An existing file is never emptied here; a written unit is
  // cut off after its first line written in this run.
  void open(int unit, std::string_view name, unit_use use);
  void close(int unit);
  // Full path of the file on an open unit, as shown in diagnostics.
  const std::string& path(int unit);
  // True when both units are open on the same file.
  bool same_file(int unit_a, int unit_b) const;

  // Writes one line (CR LF appended).
  void write_line(int unit, std::string_view line);
  // Free-form write of a text value: a blank, then the text.
  void write_free_text(int unit, std::string_view text);

  // Text read of the next line into an 80-character field.
  text80 read_text(int unit);
  // Free-form read; the end of the file is error 24.
  void read_items(int unit, std::span<const list_item> items);
  // Free-form read that reports the end of the file (returns false) instead.
  bool read_items_or_eof(int unit, std::span<const list_item> items);

  // Writes every unit's pending lines out (also done at close and before a stop).
  void flush();

  // Stops the run with a numbered failure on `unit`.
  [[noreturn]] void stop(int number, int unit);
  // Stops the run when an input value is refused by fitwave's own checks:
  // "<what>, unit U, file PATH" of kind bad_input.
  [[noreturn]] void refuse(int unit, std::string_view what);

  struct unit_state;

 private:
  unit_state& state(int unit);
  void flush_or_stop(int unit);
  [[noreturn]] void fail(fitwave::error_kind kind, int number, int unit, const std::string& what);

  std::unique_ptr<unit_state[]> units_;
  std::string directory_;
};

// Writes a warning line "fitwave: warning: <what>" on standard error.
void warn(std::string_view what);

}  // namespace fw
