/*
 * Provides the text helpers the record readers share: case and blank handling, number scanning,
 * fixed-width field splitting and the check on a last value written short. number_length does all
 * number scanning, and numbers_of, leading_number and fixed_fields build on it. real_at and
 * integer_at then convert the tokens with the freeform parsers and turn any failure into an
 * import_error naming the line. Nothing here keeps state between calls, and the returned
 * string_views point into the caller's text.
 */
#include "records/fields.hpp"

#include <cctype>
#include <cstdint>
#include <utility>

#include "fitwave/text.hpp"
#include "records/importers.hpp"
#include "textio/freeform.hpp"

namespace fitwave {

std::string upper(std::string_view s) {
  std::string u(s);
  // The unsigned char cast keeps toupper defined for bytes above 127.
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Only space, tab and CR count as blanks; CR so that lines from CRLF files trim cleanly.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string shortest(double v) { return format("%g", v); }

const char* unit_name(accel_unit unit) {
  switch (unit) {
    case accel_unit::g: return "g";
    case accel_unit::mps2: return "m/s2";
    case accel_unit::gal: break;
  }
  // A value outside the listed cases also falls back to 'gal'.
  return "gal";
}

double real_at(std::string_view token, int line, const char* what) {
  double v = 0.0;
  // A failure of fw::parse_real throws, with `what` appended in parentheses when given.
  if (fw::parse_real(token, v) != fw::list_status::ok)
    throw import_error(line, "'" + std::string(token) + "' is not a number" +
                                 (what ? std::string(" (") + what + ")" : std::string()));
  return v;
}

long integer_at(std::string_view token, int line, const char* what) {
  // Parsed into 32 bits and widened to long, so the result always fits an int32.
  std::int32_t v = 0;
  if (fw::parse_integer(token, v) != fw::list_status::ok)
    throw import_error(line, "'" + std::string(token) + "' is not a whole number" +
                                 (what ? std::string(" (") + what + ")" : std::string()));
  return v;
}

bool unit_in_words(std::string_view word, accel_unit& unit) {
  std::string w = upper(trim(word));
  // Normalises spellings before matching: SEC to S, ** to ^, blanks removed. 'CM/SEC**2' becomes
  // 'CM/S^2', which parse_unit lowercases to cm/s^2, that is gal.
  for (const auto& [from, to] : {std::pair<const char*, const char*>{"SEC", "S"}, {"**", "^"}, {" ", ""}})
    for (std::size_t k = w.find(from); k != std::string::npos; k = w.find(from, k))
      w.replace(k, std::string_view(from).size(), to);
  // An empty word is refused before parse_unit is asked.
  return !w.empty() && parse_unit(w, unit);
}

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// The length of the number starting at s[i] (0 when none starts there).
std::size_t number_length(std::string_view s, std::size_t i) {
  // Takes an optional sign, then digits with an optional fraction, at least one digit in all. An
  // exponent marked E or D is taken only when digits follow it: '-.5D+03' gives 7, and '1.5E'
  // gives 3, stopping before the E.
  const std::size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && digit(s[i])) ++i, ++digits;
  }
  // A lone sign or point starts no number.
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && digit(s[j])) {
      while (j < s.size() && digit(s[j])) ++j;
      i = j;
    }
  }
  return i - start;
}

bool separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; }

}  // namespace

std::string_view leading_number(std::string_view text) { return text.substr(0, number_length(text, 0)); }

// A number must end at the line's end, at a separator or at a sign that starts the next one. In
// '1.1E-02-5.7E-03' the exponent takes '-02', so the next '-' begins the second value. '12abc' is
// refused, quoting the text up to the next separator.
std::vector<std::string_view> numbers_of(std::string_view line, int line_number) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (separator(line[i])) {
      ++i;
      continue;
    }
    const std::size_t n = number_length(line, i);
    const bool ends_well = n > 0 && (i + n == line.size() || separator(line[i + n]) || line[i + n] == '+' ||
                                     line[i + n] == '-');
    if (!ends_well) {
      std::size_t end = i;
      while (end < line.size() && !separator(line[end])) ++end;
      throw import_error(line_number, "'" + std::string(line.substr(i, end - i)) + "' is not a number");
    }
    out.push_back(line.substr(i, n));
    i += n;
  }
  return out;
}

std::vector<std::string_view> fixed_fields(std::string_view line, int width, int per_line, int line_number) {
  std::vector<std::string_view> out;
  for (int k = 0; k < per_line; ++k) {
    // Field k starts at k times width; a line that stops early simply has fewer fields.
    const std::size_t at = static_cast<std::size_t>(k) * static_cast<std::size_t>(width);
    if (at >= line.size()) break;
    const std::string_view field = trim(line.substr(at, static_cast<std::size_t>(width)));
    // A blank field is skipped but still uses its width, so later fields keep their columns.
    if (field.empty()) continue;
    // The number must fill the trimmed field: '1.0 2' inside one field is refused.
    if (leading_number(field).size() != field.size())
      throw import_error(line_number, "'" + std::string(field) + "' is not a number (characters " +
                                          std::to_string(at + 1) + " to " + std::to_string(at + width) + ")");
    out.push_back(field);
  }
  // Non-blank text beyond per_line fields is refused.
  if (static_cast<std::size_t>(per_line) * static_cast<std::size_t>(width) < line.size() &&
      !trim(line.substr(static_cast<std::size_t>(per_line) * static_cast<std::size_t>(width))).empty())
    throw import_error(line_number, "text after the " + std::to_string(per_line) + " fields of " +
                                        std::to_string(width) + " characters: '" +
                                        std::string(trim(line.substr(static_cast<std::size_t>(per_line * width)))) + "'");
  return out;
}

namespace {

// Digits after the point and in the exponent, as written.
std::pair<int, int> written_digits(std::string_view v) {
  // Counts digits as written: decimals after the point (-1 without one) and exponent digits (-1
  // without an exponent letter). '6.2500000E-0' gives 7 and 1; '-1.5000000E+00' gives 7 and 2.
  const std::size_t e = v.find_first_of("EeDd");
  const std::string_view mantissa = v.substr(0, e);
  const std::size_t point = mantissa.find('.');
  const int decimals = point == std::string_view::npos ? -1 : static_cast<int>(mantissa.size() - point - 1);
  int exponent = -1;
  if (e != std::string_view::npos) {
    exponent = 0;
    for (char c : v.substr(e + 1)) exponent += digit(c);
  }
  return {decimals, exponent};
}

}  // namespace

void check_last_alike(std::string_view last, std::string_view before, int line) {
  const auto [d, e] = written_digits(last);
  const auto [bd, be] = written_digits(before);
  // Either count falling below the one before refuses the last value; the example above fails on
  // its exponent, 1 against 2.
  if (d < bd || e < be)
    throw import_error(line, "the last value '" + std::string(last) + "' is cut short (it is written with fewer "
                             "digits than '" + std::string(before) + "' before it): the file is truncated");
}

}  // namespace fitwave
