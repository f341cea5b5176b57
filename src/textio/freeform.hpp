// Free-form (list-directed) reading of numbers from text lines.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace fw {

enum class line_status { ok, end_of_file, error };

// Supplies the lines of one input, without their CR LF / LF ends.
class line_reader {
 public:
  virtual ~line_reader() = default;
  // The view stays valid until the next call.
  virtual line_status next_line(std::string_view& line) = 0;
};

// One entry of a read list: an integer, a real, or a run of consecutive reals.
struct list_item {
  enum class kind { integer, real } type;
  void* target;
  std::int64_t count;
};
list_item int_item(std::int32_t& v);
list_item real_item(double& v);
list_item reals_item(double* first, std::int64_t count);

enum class list_status {
  ok,
  end_of_file,       // the file ended before the first item or between items
  syntax_error,      // a value that is not a number of its item's kind
  conversion_error,  // a well-formed number out of range for its item
  read_error,        // the line source failed
};

// Fills the items in order from as many lines as needed, starting at the next
// line; the rest of the line holding the last value is skipped. Blanks, tabs
// and commas separate values; a slash ends the read; empty comma fields leave
// their item unchanged; r*c stands for r copies of c; E or D exponents.
// With no items one line is consumed.
list_status read_list(line_reader& in, std::span<const list_item> items);

// Single-token conversions used by read_list (exposed for tests).
list_status parse_integer(std::string_view token, std::int32_t& out);
list_status parse_real(std::string_view token, double& out);

}  // namespace fw
