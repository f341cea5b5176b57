/*
 * Reads list-directed numbers: parse_integer and parse_real check and convert single tokens, and
 * read_list cuts lines from a line_reader into tokens, expands r*c repeats and passes each value
 * to store, which walks the items and the element offset within a run. Items with count zero or
 * less are skipped. The first failed conversion ends the read with its status; values stored
 * before it stay.
 */
#include "textio/freeform.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace fw {

// The item points at the caller's variable, which must outlive the read_list call.
list_item int_item(std::int32_t& v) { return {list_item::kind::integer, &v, 1}; }
list_item real_item(double& v) { return {list_item::kind::real, &v, 1}; }
list_item reals_item(double* first, std::int64_t count) {
  return {list_item::kind::real, first, count};
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool ends_token(char c) { return is_blank(c) || c == ',' || c == '/'; }

}  // namespace

list_status parse_integer(std::string_view t, std::int32_t& out) {
  std::size_t i = 0;
  bool neg = false;
  // Every character after the sign must be a digit before anything converts, so "12a" is a syntax
  // error rather than a partial value.
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  if (i == t.size()) return list_status::syntax_error;
  for (std::size_t k = i; k < t.size(); ++k)
    if (!is_digit(t[k])) return list_status::syntax_error;
  std::int64_t v = 0;
  for (; i < t.size(); ++i) {
    v = v * 10 + (t[i] - '0');
    // Capping at 2^31 inside the loop keeps long digit strings from overflowing the 64-bit sum;
    // 2147483648 itself passes so that "-2147483648" converts, while its positive form fails the
    // check below.
    if (v > 2147483648LL) return list_status::conversion_error;
  }
  if (neg) v = -v;
  if (v > 2147483647LL) return list_status::conversion_error;
  out = static_cast<std::int32_t>(v);
  return list_status::ok;
}

list_status parse_real(std::string_view t, double& out) {
  // [sign] digits [. digits] [(E|D) [sign] digits], at least one mantissa digit.
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t mantissa_digits = 0;
  while (i < t.size() && is_digit(t[i])) ++i, ++mantissa_digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && is_digit(t[i])) ++i, ++mantissa_digits;
  }
  // So "+", "." or "e5" are refused, while ".5" and "5." pass.
  if (mantissa_digits == 0) return list_status::syntax_error;
  std::string s(t.substr(0, i));
  if (i < t.size()) {
    char e = t[i];
    if (e != 'e' && e != 'E' && e != 'd' && e != 'D') return list_status::syntax_error;
    ++i;
    std::size_t start = i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < t.size() && is_digit(t[i])) ++i, ++exp_digits;
    // Trailing text after the exponent digits, as in "1e5x", is a syntax error.
    if (exp_digits == 0 || i != t.size()) return list_status::syntax_error;
    s += 'e';
    // start is just past the letter, so the exponent keeps its own sign; a D exponent has become
    // 'e' for the converters.
    s.append(t.substr(start));
  }
  // from_chars does not take a leading '+'.
  const char* first = s.data();
  if (*first == '+') ++first;
  double v = 0.0;
  auto r = std::from_chars(first, s.data() + s.size(), v);
  // strtod tells the out-of-range cases apart: "1e400" gives infinity and is a conversion error,
  // while "1e-400" reads as 0 or a tiny value and is accepted.
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow does not convert; underflow reads as the nearest tiny value or zero.
    errno = 0;
    v = std::strtod(s.c_str(), nullptr);
    if (std::isinf(v)) return list_status::conversion_error;
  } else if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
    return list_status::syntax_error;
  }
  out = v;
  return list_status::ok;
}

list_status read_list(line_reader& in, std::span<const list_item> items) {
  std::string_view line;
  switch (in.next_line(line)) {
    case line_status::ok: break;
    case line_status::end_of_file: return list_status::end_of_file;
    case line_status::error: return list_status::read_error;
  }
  std::size_t item = 0;      // current list entry
  std::int64_t offset = 0;   // element within a run of reals
  while (item < items.size() && items[item].count <= 0) ++item;
  if (item == items.size()) return list_status::ok;

  // Stores one value (or a null when value is empty) into the next element.
  // Returns true when the list is complete.
  auto store = [&](std::string_view value, list_status& st) -> bool {
    const list_item& it = items[item];
    if (!value.empty()) {
      if (it.type == list_item::kind::integer) {
        st = parse_integer(value, static_cast<std::int32_t*>(it.target)[offset]);
      } else {
        st = parse_real(value, static_cast<double*>(it.target)[offset]);
      }
      if (st != list_status::ok) return true;
    }
    // Once a run is full, the next item with elements becomes current; the list is complete when
    // none remains.
    if (++offset >= it.count) {
      offset = 0;
      do ++item; while (item < items.size() && items[item].count <= 0);
    }
    return item == items.size();
  };

  bool after_value = false;  // a comma right after a value only separates
  std::size_t pos = 0;
  for (;;) {
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    // A list still unfilled at the end of a line goes on to the next; the file ending here is
    // end_of_file even part way through the list.
    if (pos == line.size()) {
      switch (in.next_line(line)) {
        case line_status::ok: break;
        case line_status::end_of_file: return list_status::end_of_file;
        case line_status::error: return list_status::read_error;
      }
      pos = 0;
      continue;
    }
    char c = line[pos];
    // A slash ends the read at once, leaving the remaining items unchanged and discarding the rest
    // of the line.
    if (c == '/') return list_status::ok;
    if (c == ',') {
      ++pos;
      // In "1,2" the comma only separates, but a leading comma or the second of ",," is a null:
      // "1,,3" into three items leaves the second unchanged.
      if (after_value) {
        after_value = false;
        continue;
      }
      list_status st = list_status::ok;
      if (store({}, st)) return st;
      continue;
    }
    std::size_t end = pos;
    while (end < line.size() && !ends_token(line[end])) ++end;
    std::string_view token = line.substr(pos, end - pos);
    pos = end;
    after_value = true;

    std::int64_t repeat = 1;
    std::string_view value = token;
    std::size_t star = token.find('*');
    if (star != std::string_view::npos) {
      std::int32_t r = 0;
      list_status st = parse_integer(token.substr(0, star), r);
      // The repeat count must be an unsigned positive integer: "3*1.5" stores 1.5 three times,
      // "0*1", "+2*1" and "*1" are syntax errors, and "3*" gives three nulls.
      if (st != list_status::ok || r <= 0 || token[0] == '+' || token[0] == '-')
        return list_status::syntax_error;
      repeat = r;
      value = token.substr(star + 1);
    }
    // Each copy goes through store, so a repeat may run on into later items; copies beyond the
    // last element are dropped when store reports the list complete.
    for (std::int64_t k = 0; k < repeat; ++k) {
      list_status st = list_status::ok;
      if (store(value, st)) return st;
    }
  }
}

}  // namespace fw
