/*
 * Decides whether the final value of a record's last data line was cut short, judged against up to
 * 1000 data lines before it. check_last_value splits the last data line, then gathers from the
 * earlier lines the end column and shape (decimals, exponent digits) of the same column, plus the
 * shapes of every field. cut_reason tests a shared end column first and a shared shape second,
 * returning a reason when the value is cut and setting `whole` when it fits. A reason is thrown;
 * without one, a file that stops right after the value with no line end passes only when `whole`
 * was set.
 */
#include "records/last_value.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "textio/text_file.hpp"
#include "records/importers.hpp"

namespace fitwave {

namespace {

// The layout is judged on this many data lines before the last one: enough
// to show a common layout, few enough to keep a large record quick.
constexpr std::size_t reference_lines = 1000;

// Digits after the decimal point (-1 without one) and of the exponent (-1
// without one) of a value as written.
struct shape {
  int decimals = -1;
  int exponent_digits = -1;
  bool operator==(const shape&) const = default;
};

shape shape_of(std::string_view v) {
  shape s;
  // D counts as an exponent marker alongside E. For "2.3375500E-05" the mantissa is "2.3375500" (7
  // decimals) and the exponent "-05" has 2 digits; "2.33755" gives 5 decimals and -1.
  const std::size_t e = v.find_first_of("EeDd");
  const std::string_view mantissa = v.substr(0, e);
  const std::size_t point = mantissa.find('.');
  if (point != std::string_view::npos) s.decimals = static_cast<int>(mantissa.size() - point - 1);
  if (e != std::string_view::npos) {
    s.exponent_digits = 0;
    // Only digits are counted, so the sign of the exponent is ignored.
    for (char c : v.substr(e + 1)) s.exponent_digits += c >= '0' && c <= '9';
  }
  return s;
}

bool shorter(const shape& a, const shape& layout) {
  // Since -1 means absent, a value lacking a point or exponent that the layout has is shorter:
  // "2.3375500E-0" has 1 exponent digit against 2.
  return a.decimals < layout.decimals || a.exponent_digits < layout.exponent_digits;
}

std::string digits(int n, const char* what) {
  // Negative counts read "no decimal"; 1 reads "1 decimal", 7 reads "7 decimals".
  return n < 0 ? std::string("no ") + what : std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

std::string shape_text(const shape& s) {
  return digits(s.decimals, "decimal") + " and " + digits(s.exponent_digits, "exponent digit");
}

// Why the last value is cut; nothing when it is whole or nothing tells.
// `whole` is set when the layout shows it whole.
std::optional<std::string> cut_reason(std::string_view last, std::size_t last_end,
                                      const std::vector<std::size_t>& column_ends,
                                      const std::vector<shape>& column_shapes,
                                      const std::vector<shape>& other_shapes, bool& whole) {
  whole = false;
  // A shared end column needs at least two earlier values in this column, all ending at the same
  // character. Ending earlier means cut, the same character means whole, and ending later falls
  // through to the shape test.
  if (column_ends.size() >= 2 &&
      std::all_of(column_ends.begin(), column_ends.end(), [&](std::size_t e) { return e == column_ends[0]; })) {
    if (last_end < column_ends[0])
      return "it ends at character " + std::to_string(last_end) + " of its line, where the values above it end at " +
             std::to_string(column_ends[0]);
    if (last_end == column_ends[0]) {
      whole = true;
      return std::nullopt;
    }
  }
  // Falls back on the shapes of all other fields when fewer than two earlier lines reach this
  // column.
  const std::vector<shape>& layout = column_shapes.size() >= 2 ? column_shapes : other_shapes;
  if (layout.size() >= 2 &&
      std::all_of(layout.begin(), layout.end(), [&](const shape& s) { return s == layout[0]; })) {
    const shape s = shape_of(last);
    if (shorter(s, layout[0]))
      return "it has " + shape_text(s) + ", where every value before it has " + shape_text(layout[0]);
    // Whole numbers cut short keep their shape: only digits after a point or
    // in an exponent show a value whole.
    whole = s == layout[0] && (s.decimals >= 0 || s.exponent_digits >= 0);
  }
  return std::nullopt;
}

}  // namespace

void check_last_value(const std::vector<std::string>& lines, std::span<const std::size_t> data_lines,
                      bool last_line_ended) {
  if (data_lines.empty()) return;
  const std::size_t li = data_lines.back();
  const std::string& line = lines[li];
  const std::vector<std::string_view> fields = split_fields(line);
  if (fields.empty()) return;
  const std::string_view last = fields.back();
  const std::size_t column = fields.size() - 1;
  // Offset just past a field within its line, taken from the view's pointer, so `f` must view into
  // `l`.
  auto end_of = [&](std::string_view f, const std::string& l) {
    return static_cast<std::size_t>(f.data() - l.data()) + f.size();
  };

  std::vector<std::size_t> column_ends;
  std::vector<shape> column_shapes, other_shapes;
  for (std::size_t f = 0; f < column; ++f) other_shapes.push_back(shape_of(fields[f]));
  // Keeps exactly the last 1000 lines before the last one: with 1500 data lines, first is 499 and
  // k runs 499 to 1498.
  const std::size_t first = data_lines.size() - 1 > reference_lines ? data_lines.size() - 1 - reference_lines : 0;
  for (std::size_t k = first; k + 1 < data_lines.size(); ++k) {
    const std::string& other = lines[data_lines[k]];
    const std::vector<std::string_view> f = split_fields(other);
    for (std::string_view v : f) other_shapes.push_back(shape_of(v));
    // Lines too short to have this column still add their shapes.
    if (f.size() > column) {
      column_ends.push_back(end_of(f[column], other));
      column_shapes.push_back(shape_of(f[column]));
    }
  }

  const int number = static_cast<int>(li) + 1;
  bool whole = false;
  if (std::optional<std::string> why =
          cut_reason(last, end_of(last, line), column_ends, column_shapes, other_shapes, whole))
    throw import_error(number, "the last value '" + std::string(last) + "' is cut short (" + *why +
                                   "): the file is truncated");
  // True only when the last data line is the file's last line, has no line end, and the value runs
  // to the end of the line with no trailing blanks.
  const bool file_ends_after_it = li + 1 == lines.size() && !last_line_ended && end_of(last, line) == line.size();
  // With no shared layout, nothing shows the value whole, so a file missing its final line end is
  // refused.
  if (file_ends_after_it && !whole)
    throw import_error(number, "the file ends without a line end right after '" + std::string(last) +
                                   "', and the values before it share no width or number of digits that "
                                   "would show it whole: the file may be truncated (if it is complete, end "
                                   "its last line with a line end)");
}

}  // namespace fitwave
