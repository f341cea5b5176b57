#include "textio/layout.hpp"

#include <charconv>
#include <cmath>

namespace fw {

text80 blank_text() {
  text80 t;
  t.fill(' ');
  return t;
}

text80 to_text80(std::string_view s) {
  text80 t = blank_text();
  // Longer text is cut at 80 characters; shorter text is padded with blanks.
  for (std::size_t i = 0; i < s.size() && i < t.size(); ++i) t[i] = s[i];
  return t;
}

std::string_view view(const text80& t) { return std::string_view(t.data(), t.size()); }

std::string trimmed(const text80& t) {
  std::string_view v = view(t);
  std::size_t b = v.find_first_not_of(' ');
  // A field of blanks only gives an empty string.
  if (b == std::string_view::npos) return {};
  std::size_t e = v.find_last_not_of(' ');
  return std::string(v.substr(b, e - b + 1));
}

void put_blanks(std::string& line, int n) {
  if (n > 0) line.append(static_cast<std::size_t>(n), ' ');
}

void put_int(std::string& line, long long value, int w) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  int len = static_cast<int>(r.ptr - buf);
  // The sign counts toward the width: -123 with w = 3 gives "***".
  if (len > w) {
    line.append(static_cast<std::size_t>(w), '*');
    return;
  }
  put_blanks(line, w - len);
  line.append(buf, static_cast<std::size_t>(len));
}

void put_fixed(std::string& line, double value, int w, int d) {
  if (!std::isfinite(value)) {
    line.append(static_cast<std::size_t>(w), '*');
    return;
  }
  // to_chars with a precision rounds the exact binary value, ties to even.
  char buf[400];
  // Only the magnitude is formatted here; the sign is added separately below.
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, d);
  // A point is written even with no decimals: 3.0 with d = 0 gives "3.".
  if (d == 0) *r.ptr++ = '.';
  std::string_view digits(buf, static_cast<std::size_t>(r.ptr - buf));
  // A zero of either sign has no sign; a negative value that rounds to zero keeps it.
  bool minus = value < 0.0;
  int len = static_cast<int>(digits.size()) + (minus ? 1 : 0);
  // With w = 4 and d = 3, 0.5 formats as "0.500", five characters, and drops its leading zero to
  // ".500" instead of turning into asterisks.
  if (len > w && digits.size() >= 2 && digits[0] == '0' && digits[1] == '.') {
    digits.remove_prefix(1);  // the leading 0 is optional
    --len;
  }
  if (len > w) {
    line.append(static_cast<std::size_t>(w), '*');
    return;
  }
  put_blanks(line, w - len);
  if (minus) line += '-';
  line += digits;
}

void put_text(std::string& line, std::string_view text) { line += text; }

}  // namespace fw
