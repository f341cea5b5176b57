// Units: numbered files and the console, with fitwave's run-time failure rules.
// Every failure ends the process here: one diagnostic line on standard error,
// "fitwave: severe (N): <message>, unit U, file PATH", exit status N.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "records/freeform.hpp"
#include "records/layout.hpp"

namespace fw {

constexpr int UNIT_STDIN = 5;
constexpr int UNIT_CONSOLE = 6;

enum class unit_use { read, write };

// Opens (or creates, empty) the file named by `name` without its leading and
// trailing blanks. An existing file is never emptied here; a written unit is
// cut off after its first line written in this run.
void open_unit(int unit, std::string_view name, unit_use use);
void close_unit(int unit);
// Full path of the file on an open unit, as shown in diagnostics.
const std::string& unit_path(int unit);
// True when both units are open on the same file.
bool same_file(int unit_a, int unit_b);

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
void flush_units();

// Stops the run with a numbered failure on `unit`.
[[noreturn]] void stop(int number, int unit);
// Stops the run when an input value is refused by fitwave's own checks:
// "fitwave: error: <what>, unit U, file PATH", exit status 1.
[[noreturn]] void refuse(int unit, std::string_view what);

// Writes a warning line "fitwave: warning: <what>" on standard error.
void warn(std::string_view what);

// What a stop does once every pending line is out: by default the diagnostic
// goes to standard error and the process ends with `status`. A program that
// runs fitwave's stages in-process (the fuzz targets) installs a handler that
// leaves by an exception instead; a handler that returns falls back to the
// default. Passing nullptr restores the default.
using stop_handler = void (*)(int status, std::string_view diagnostic);
void set_stop_handler(stop_handler handler);

// Forgets every unit: closes the files opened by name and drops pending
// lines and buffered input, so that a further run in the same process starts
// from closed units.
void reset_units();

}  // namespace fw
