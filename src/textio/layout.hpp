// Output record layouts: each procedure appends one layout element to a line.
// A line is finished and written by write_line (units.hpp), which adds CR LF.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace fw {

// An 80-character text field: titles and file names.
using text80 = std::array<char, 80>;

text80 blank_text();
text80 to_text80(std::string_view s);      // first 80 characters, blank-padded
std::string_view view(const text80& t);    // all 80 characters
std::string trimmed(const text80& t);      // without leading and trailing blanks

// nX: n blanks.
void put_blanks(std::string& line, int n);
// Iw: right-justified decimal integer; w asterisks when it does not fit.
void put_int(std::string& line, long long value, int w);
// Fw.d: exact binary value rounded half-to-even to d decimals, right-justified;
// w asterisks when it does not fit (also for values that are not finite).
void put_fixed(std::string& line, double value, int w, int d);
// A: every character of the text, trailing blanks included.
void put_text(std::string& line, std::string_view text);

}  // namespace fw
