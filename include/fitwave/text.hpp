// Whole text files read and written, and numbers written and read the way
// fitwave writes and reads them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fitwave/error.hpp"

namespace fitwave {

// The lines of a text file without their LF or CR LF ends. Throws
// fitwave::error (io) when the file cannot be opened or read.
std::vector<std::string> read_lines(const std::string& path);

// The same lines, and whether the last one ends in a line end: a file cut
// short, by a failed download or copy, usually does not.
struct text_lines {
  std::vector<std::string> lines;
  bool last_line_ended = true;  // also true for an empty file
};
text_lines read_text_lines(const std::string& path);

// The values of a line: the text between blanks, tabs and commas, as views
// into `line`.
std::vector<std::string_view> split_fields(std::string_view line);

// Writes `content` to a temporary file beside `path` and renames it over
// `path`, so that a reader never sees a half-written file and a failure leaves
// whatever was there before. Throws fitwave::error (io) when it cannot.
void write_file_atomically(const std::string& path, const std::string& content);

// Fw.d as fitwave writes it (exact binary value, half to even; asterisks when
// the value does not fit).
std::string fixed(double value, int w, int d);

// printf-style formatting into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A number as fitwave reads one (an E or D exponent, no blanks around it);
// false when `text` is not one or it is out of range.
bool parse_real(std::string_view text, double& value);
// A whole number of 32 bits, read the same way.
bool parse_integer(std::string_view text, std::int32_t& value);

}  // namespace fitwave
