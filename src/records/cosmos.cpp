// COSMOS V1/V2 records: text header, integer and real headers, comments,
// then the acceleration block in the format its own line states.
#include <regex>
#include <string>
#include <string_view>

#include "fitwave/records.hpp"
#include "records/fields.hpp"
#include "records/importers.hpp"
#include "records/last_value.hpp"
#include "records/layouts.hpp"

namespace fitwave {

namespace {

constexpr double null_value = -999.0;  // COSMOS's "no value" in the real header
// Indexes the flat list of real-header values, read line by line in file order, so value 62 is
// found however many values each line carries.
constexpr std::size_t interval_index = 61;  // real header value 62: the sampling interval [ms]
// Header lines are 80 characters; longer lines are not searched (a data line
// of a plain text file may be very long).
constexpr std::size_t header_width = 200;

// "100 Integer-header values follow on 10 lines, Format= (10I8)": the count
// and the lines.
bool block_line(std::string_view l, const char* what, long& count, long& lines) {
  // Case-insensitive: a count, one word naming the block, 'values follow on', then a line count.
  // Both counts are capped at six digits, so std::stol cannot overflow.
  static const std::regex layout(R"(^\s*(\d{1,6})\s+(\S+)\s+values\s+follow\s+on\s+(\d{1,6})\s+lines)", std::regex::icase);
  // Tested before the regex, so a long data line is turned down without being searched.
  if (l.size() > header_width) return false;
  std::match_results<std::string_view::const_iterator> m;
  // The block word is compared in capitals, so 'REAL-HEADER' matches 'Real-header'. A line naming
  // another block returns false with count and lines untouched.
  if (!std::regex_search(l.begin(), l.end(), m, layout) || upper(m[2].str()) != upper(what)) return false;
  // From here on, count and lines are written even when the limit test below then returns false.
  count = std::stol(m[1].str());
  lines = std::stol(m[3].str());
  return count < 100000 && lines < 100000;
}

// "Format=(8F10.5)": values a line and their width; false without one.
bool data_format(const std::string& l, int& per_line, int& width) {
  // Case-insensitive: 'format=(' then the count, an optional inner '(' and an F, E or G descriptor
  // whose width is captured. '(8F10.5)' gives 8 and 10, and so does '(8(F10.5))'. Integer
  // descriptors such as I8 do not match, so their data are read as free layout.
  static const std::regex layout(R"(format\s*=\s*\(\s*(\d{1,3})\s*\(?\s*[FEG](\d{1,3})\.\d+)", std::regex::icase);
  std::smatch m;
  if (!std::regex_search(l, m, layout)) return false;
  per_line = std::stoi(m[1].str());
  width = std::stoi(m[2].str());
  // Both must lie in 1 to 99. The three-digit captures keep std::stoi in range.
  return per_line > 0 && width > 0 && per_line < 100 && width < 100;
}

}  // namespace

bool cosmos_layout(const std::vector<std::string>& lines) {
  // The counts found are discarded; only whether such a line exists matters.
  long count = 0, n = 0;
  // Only the first 60 lines are searched, unlike read_cosmos, which searches the whole file.
  for (std::size_t i = 0; i < lines.size() && i < 60; ++i)
    if (block_line(lines[i], "Integer-header", count, n)) return true;
  return false;
}

// Finds the blocks in order: the integer-header line anywhere, its lines skipped unread, the
// real-header line right after them, an optional comment block, then the acceleration line whose
// count, unit and format govern the data.
accelerogram read_cosmos(const std::vector<std::string>& lines, bool last_line_ended) {
  const auto end_of_header = [&](const char* what) {
    // A missing part is reported at the file's last line, since no line holds the fault.
    return import_error(static_cast<int>(lines.size()), std::string("the file ends before its ") + what);
  };
  std::size_t i = 0;
  long count = 0, n = 0;
  while (i < lines.size() && !block_line(lines[i], "Integer-header", count, n)) ++i;
  if (i == lines.size()) throw end_of_header("'Integer-header values follow' line");
  // Skips the block line and its n lines; the integer values are never parsed.
  i += 1 + static_cast<std::size_t>(n);
  if (i >= lines.size() || !block_line(lines[i], "Real-header", count, n))
    throw import_error(static_cast<int>(std::min(i, lines.size())),
                       "expected 'N Real-header values follow on M lines' after the integer header");
  const std::size_t reals_at = i + 1;
  // n is now the real header's line count, which block_line has just overwritten.
  if (reals_at + static_cast<std::size_t>(n) > lines.size()) throw end_of_header("real header");
  std::vector<double> reals;
  std::vector<int> real_line;
  // Each value keeps its 1-based line, so a bad interval is reported where it stands.
  for (std::size_t k = reals_at; k < reals_at + static_cast<std::size_t>(n); ++k)
    for (std::string_view v : numbers_of(lines[k], static_cast<int>(k) + 1)) {
      reals.push_back(real_at(v, static_cast<int>(k) + 1, nullptr));
      real_line.push_back(static_cast<int>(k) + 1);
    }
  if (reals.size() <= interval_index)
    throw import_error(static_cast<int>(reals_at + static_cast<std::size_t>(n)),
                       "the real header holds " + std::to_string(reals.size()) +
                           " values, without the sampling interval (value 62)");
  const double interval_ms = reals[interval_index];
  // The negated comparison also refuses NaN. The interval is still in milliseconds here.
  if (interval_ms == null_value || !(interval_ms > 0.0))
    throw import_error(real_line[interval_index], "the sampling interval (real header value 62) is " +
                                                      shortest(interval_ms) + " ms");

  // The comments, then the acceleration block's own line.
  i = reals_at + static_cast<std::size_t>(n);
  static const std::regex comments(R"(^\s*(\d{1,6})\s+Comment\s+line)", std::regex::icase);
  std::smatch m;
  // 'N Comment line(s)' is optional. When present, its line and its N lines are skipped; otherwise
  // the acceleration line must come next.
  if (i < lines.size() && lines[i].size() <= header_width && std::regex_search(lines[i], m, comments)) i += 1 + std::stoul(m[1].str());
  if (i >= lines.size()) throw end_of_header("acceleration block ('NPTS acceleration pts, ...')");
  // A count, one word naming the quantity, then 'pts'. The word is checked next, so velocity or
  // displacement blocks are refused by name.
  static const std::regex block(R"(^\s*(\d+)\s+(\w+)\s+pts)", std::regex::icase);
  const int block_line_number = static_cast<int>(i) + 1;
  if (lines[i].size() > header_width || !std::regex_search(lines[i], m, block))
    throw import_error(block_line_number, "expected 'NPTS acceleration pts, ..., units=..., Format=(...)', found '" +
                                              std::string(trim(lines[i])) + "'");
  if (upper(m[2].str()) != "ACCELERATION")
    throw import_error(block_line_number, "not an acceleration record: '" + std::string(trim(lines[i])) + "'");
  const long npts = integer_at(m[1].str(), block_line_number, "points");
  if (npts <= 0) throw import_error(block_line_number, "no samples");
  static const std::regex units(R"(units\s*=\s*([^,(]*))", std::regex::icase);
  std::smatch u;
  // The text after 'units=' up to a comma or parenthesis. It is empty when the line has none,
  // which unit_in_words refuses.
  std::string unit_text = std::regex_search(lines[i], u, units) ? std::string(trim(u[1].str())) : std::string();
  accel_unit unit = accel_unit::gal;
  if (!unit_in_words(unit_text, unit))
    throw import_error(block_line_number, "no unit known from '" + std::string(trim(lines[i])) +
                                              "': expected units=cm/sec2, g or m/sec2");
  int per_line = 0, width = 0;
  // Without a recognised Format= the values are read as free numbers.
  const bool fixed = data_format(lines[i], per_line, width);

  accelerogram r;
  r.dt = interval_ms / 1000.0;
  const double scale = gal_per_unit(unit);
  std::vector<std::size_t> data;
  int last_line = block_line_number;
  // Stops once npts values are read, so lines after the data are never examined. Blank lines are
  // passed over.
  for (std::size_t k = i + 1; k < lines.size() && static_cast<long>(r.gal.size()) < npts; ++k) {
    const int line = static_cast<int>(k) + 1;
    if (trim(lines[k]).empty()) continue;
    const std::vector<std::string_view> values =
        fixed ? fixed_fields(lines[k], width, per_line, line) : numbers_of(lines[k], line);
    for (std::string_view v : values) {
      // Only a line carrying more values than remain can trip this.
      if (static_cast<long>(r.gal.size()) == npts)
        throw import_error(line, "more values than the " + std::to_string(npts) + " points line " +
                                     std::to_string(block_line_number) + " states");
      r.gal.push_back(real_at(v, line, nullptr) * scale);
    }
    // Indices of the non-blank lines read; the truncation checks below inspect the last of them.
    data.push_back(k);
    last_line = line;
  }
  // Right-aligned fixed fields show a value whole when it fills its field;
  // free layouts are judged as every other record's.
  if (fixed && !data.empty()) {
    // Re-splits the last data line. A right-aligned value ends at its field's boundary, so ending
    // short of it means it was cut. With width 10, a value starting at offset 22 lies in field 20
    // to 29 and must end at 30; if it ends at 28 it is refused.
    const std::string& l = lines[data.back()];
    const std::vector<std::string_view> values = fixed_fields(l, width, per_line, static_cast<int>(data.back()) + 1);
    const std::size_t w = static_cast<std::size_t>(width);
    // The field views point into l, so their offset from l.data() is their column.
    const std::size_t start = static_cast<std::size_t>(values.back().data() - l.data());
    if (start + values.back().size() < (start / w + 1) * w)
      throw import_error(static_cast<int>(data.back()) + 1,
                         "the last value '" + std::string(values.back()) + "' is cut short (it ends before its field "
                         "of " + std::to_string(width) + " characters): the file is truncated");
  }
  // A free layout counts its last line as ended when the file's last line ended or any line
  // follows the last data line.
  if (!fixed) check_last_value(lines, data, last_line_ended || (!data.empty() && data.back() + 1 < lines.size()));
  // Fewer values than npts means the file stopped inside the data.
  if (static_cast<long>(r.gal.size()) < npts)
    throw import_error(last_line, "the file ends after " + std::to_string(r.gal.size()) + " of the " +
                                      std::to_string(npts) + " points line " + std::to_string(block_line_number) +
                                      " states: it is truncated");
  r.description = "COSMOS record, " + std::to_string(npts) + " points, dt " + shortest(r.dt) + " s, " + unit_text;
  return r;
}

}  // namespace fitwave
