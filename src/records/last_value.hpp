// A record cut short inside its last value, told apart from one whose last
// line merely lacks its line end.
//
// Accelerogram files are written by programs, one layout for every value: a
// fixed field width (values right-aligned, ending in the same character
// column line after line), or at least one number of decimals and exponent
// digits. A value cut short by a failed download or copy ends before its
// column or has fewer digits than that layout, yet still reads as a number
// (2.3375500E-05 cut to 2.3375500E-0 or 2.33755). So the last value is
//   cut      when it is shorter than the layout the values before it share;
//   whole    when it fits that layout;
//   unknown  when the values before it share no layout.
// A cut value is refused. A file ending without a line end right after its
// last value is accepted only when that value is whole.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace fitwave {

// Throws import_error naming the line of the last value when it is cut, or
// when the file ends right after it without a line end and it is not whole.
// `data_lines`: the indices (from 0) of the lines that hold values, in order.
void check_last_value(const std::vector<std::string>& lines, std::span<const std::size_t> data_lines,
                      bool last_line_ended);

}  // namespace fitwave
