// Whole-file text input and output for the companion commands.
#pragma once
#include "core/text_format.hpp"
#include "fitwave/error.hpp"
#include <string>
#include <string_view>
#include <vector>

namespace fwt {

// A file that cannot be read or written, or whose content is refused. The
// message names the file and, where there is one, the line.
inline fitwave::error file_error(const std::string& message) {
  return fitwave::error(fitwave::error_kind::io, message);
}

// The lines of a text file without their LF or CR LF ends.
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
// whatever was there before.
void write_file_atomically(const std::string& path, const std::string& content);

// Fw.d as fitwave writes it (exact binary value, half to even; asterisks when
// the value does not fit).
std::string fixed(double value, int w, int d);
using fw::format;  // printf-style formatting into a std::string

}  // namespace fwt
