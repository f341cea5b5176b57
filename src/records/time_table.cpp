// Time tables: header lines, then "time [s]  acceleration" rows on an even
// time grid, as records are often handed on after conversion.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include "fitwave/records.hpp"
#include "fitwave/text.hpp"
#include "records/fields.hpp"
#include "records/importers.hpp"
#include "records/last_value.hpp"
#include "records/layouts.hpp"
#include "textio/freeform.hpp"

namespace fitwave {

namespace {

// The two numbers of a row; false for any other line.
bool row(std::string_view l, double& t, double& a) {
  // A line counts as a row only when it splits into exactly two fields and both parse as reals, so
  // a third column or a word makes it a header line instead.
  const std::vector<std::string_view> f = split_fields(l);
  return f.size() == 2 && fw::parse_real(f[0], t) == fw::list_status::ok &&
         fw::parse_real(f[1], a) == fw::list_status::ok;
}

// Counts the digits after the point, e.g. "0.005" gives 5 - 1 - 1 = 3. A value in exponent form
// (E, e, D or d) counts as 0, which later sends the tolerance to its relative form.
int decimals_of(std::string_view v) {
  const std::size_t point = v.find('.');
  if (point == std::string_view::npos || v.find_first_of("EeDd") != std::string_view::npos) return 0;
  return static_cast<int>(v.size() - point - 1);
}

// The first row's index, or lines.size() when no header is followed by rows.
std::size_t first_row(const std::vector<std::string>& lines, std::size_t within) {
  double t = 0.0, a = 0.0;
  // Only the first `within` lines are searched, and blank lines are skipped. If no row is found
  // there, the result is lines.size(), even when rows follow further on.
  for (std::size_t i = 0; i < lines.size() && i < within; ++i) {
    if (trim(lines[i]).empty()) continue;
    if (row(lines[i], t, a)) return i;
  }
  return lines.size();
}

}  // namespace

bool time_table_layout(const std::vector<std::string>& lines) {
  // The header must end within 50 lines, and up to ten non-blank rows after it are checked.
  const std::size_t first = first_row(lines, 50);  // a record's header is short
  if (first >= lines.size()) return false;
  std::vector<double> times;
  for (std::size_t i = first; i < lines.size() && times.size() < 10; ++i) {
    double t = 0.0, a = 0.0;
    if (trim(lines[i]).empty()) continue;
    // One line among these rows that is not two reals refuses the layout as a whole.
    if (!row(lines[i], t, a)) return false;
    times.push_back(t);
  }
  if (times.size() < 3) return false;
  const double step = times[1] - times[0];
  // The negated test also refuses a NaN step, not just a zero or falling one.
  if (!(step > 0.0)) return false;
  // Each time is measured from the first, so drift adds up and is caught. For example, 0, 0.01,
  // 0.02 passes with step 0.01.
  for (std::size_t k = 2; k < times.size(); ++k)
    if (std::fabs(times[k] - times[0] - static_cast<double>(k) * step) > 1e-6 * step + 1e-9 * std::fabs(times[k]))
      return false;
  return true;
}

// The step comes from every row but the last, and the last row is then tested against it. For
// example, times 0, 0.01, 0.02, 0.025 give dt = 0.02 / 2 = 0.01, and 0.025 is 0.005 off 0.03,
// which fails.
bool last_time_on_grid(const std::vector<std::string>& lines, const std::vector<std::size_t>& rows) {
  if (rows.size() < 3) return false;
  std::vector<double> times;
  int decimals = 0;
  for (std::size_t i : rows) {
    const std::vector<std::string_view> f = split_fields(lines[i]);
    double t = 0.0;
    if (f.size() < 2 || fw::parse_real(f[0], t) != fw::list_status::ok) return false;
    times.push_back(t);
    decimals = std::max(decimals, decimals_of(f[0]));
  }
  const double n = static_cast<double>(times.size() - 2);
  const double dt = (times[times.size() - 2] - times.front()) / n;
  // The tolerance is half the last written decimal, e.g. 0.0005 for three decimals. A relative
  // term covers large times.
  const double tolerance = (decimals > 0 ? 0.5 * std::pow(10.0, -decimals) : 1e-6 * dt) + 1e-12 * std::fabs(times.back());
  if (!(dt > 0.0)) return false;
  for (std::size_t k = 0; k < times.size(); ++k)
    if (std::fabs(times[k] - times.front() - static_cast<double>(k) * dt) > tolerance) return false;
  return true;
}

accelerogram read_time_table(const std::vector<std::string>& lines, bool last_line_ended, const accel_unit* given) {
  // The scan takes all lines, so any number of header lines may come before the rows.
  const std::size_t first = first_row(lines, lines.size());
  if (first == lines.size()) throw import_error(static_cast<int>(lines.size()), "no rows of time and acceleration");

  // The unit a header line names in brackets; a time unit other than
  // seconds is refused.
  static const std::regex bracket(R"([\[(]\s*([^\])]+?)\s*[\])])");
  // A value of 0 means no unit has been found yet. Otherwise it holds the 1-based line of the
  // unit, which later messages cite.
  int unit_line = 0;
  accel_unit unit = accel_unit::gal;
  std::string unit_text;
  for (std::size_t i = 0; i < first; ++i) {
    const std::string& l = lines[i];
    if (l.size() > 1000) continue;  // a header line names its columns in a few words
    for (auto it = std::sregex_iterator(l.begin(), l.end(), bracket); it != std::sregex_iterator(); ++it) {
      std::string word = upper((*it)[1].str());
      // A bracket that names seconds only describes the time column and is skipped.
      if (word == "S" || word == "SEC" || word == "SECONDS") continue;
      if (word == "MS" || word == "MSEC" || word == "MIN")
        throw import_error(static_cast<int>(i) + 1, "times in " + (*it)[1].str() + ": fitwave takes them in s");
      accel_unit u = accel_unit::gal;
      // A bracket word that is not a known acceleration unit is passed over.
      if (!unit_in_words(word, u)) continue;
      // A repeat of the same unit is accepted and moves unit_line to the later line. A different
      // unit is refused.
      if (unit_line != 0 && u != unit)
        throw import_error(static_cast<int>(i) + 1, "the header names two units of acceleration, " + unit_text +
                                                        " (line " + std::to_string(unit_line) + ") and " +
                                                        (*it)[1].str());
      unit = u;
      unit_line = static_cast<int>(i) + 1;
      unit_text = (*it)[1].str();
    }
  }
  // A unit passed in by the caller must agree with the unit the header names.
  if (unit_line != 0 && given && *given != unit)
    throw import_error(unit_line, std::string("the header states ") + unit_text + ", not the " +
                                      unit_name(*given) + " given");
  if (unit_line == 0) {
    if (!given) {
      const int where = first == 0 ? 1 : static_cast<int>(first);
      throw import_error(where, "no unit of acceleration in the header" +
                                    (first == 0 ? std::string(" (there is none)")
                                                : " ('" + std::string(trim(lines[first - 1])) + "')") +
                                    ": give the unit (g, gal or m/s2)");
    }
    unit = *given;
    unit_text = unit_name(unit);
  }

  std::vector<std::size_t> data;
  std::vector<double> times;
  accelerogram r;
  // Every acceleration is stored in gal, converted as it is read.
  const double scale = gal_per_unit(unit);
  int decimals = 0;
  for (std::size_t i = first; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    if (trim(lines[i]).empty()) continue;
    const std::vector<std::string_view> f = split_fields(lines[i]);
    // A lone value on the very last line is reported as truncation. Elsewhere it falls through to
    // the field-count message.
    if (f.size() == 1 && i + 1 == lines.size())
      throw import_error(line, "the last row holds only '" + std::string(f[0]) + "': the file is truncated");
    if (f.size() != 2)
      throw import_error(line, std::to_string(f.size()) + " values where a row of time and acceleration is expected");
    times.push_back(real_at(f[0], line, "time"));
    r.gal.push_back(real_at(f[1], line, "acceleration") * scale);
    decimals = std::max(decimals, decimals_of(f[0]));
    data.push_back(i);
  }
  // The list of data lines is never empty here, because `first` is a row.
  if (times.size() < 2) throw import_error(static_cast<int>(data.back()) + 1, "one row: no time step");

  // dt from the span of the rows but the last (which may be cut short), to
  // the decimals that span can tell.
  const std::size_t span_end = times.size() > 2 ? times.size() - 2 : 1;
  // With two rows the span is the one step between them. With more rows the last row is left out,
  // e.g. 0, .01, .02, .03, .035 gives dt = 0.03 / 3 = 0.01.
  const double n = static_cast<double>(span_end);
  double dt = (times[span_end] - times.front()) / n;
  if (decimals > 0) {
    // Dividing by n can need about log10(n) more digits than the times show. For three decimals
    // and n = 3, ceil(log10 4) = 1, so dt is rounded to 4 decimals.
    const int digits = std::min(decimals + static_cast<int>(std::ceil(std::log10(n + 1.0))), 17);
    dt = std::strtod(format("%.*f", digits, dt).c_str(), nullptr);
  }
  if (!(dt > 0.0)) throw import_error(static_cast<int>(data[1]) + 1, "the times do not rise");
  // A time is on the grid within half its last written decimal.
  const double tolerance = (decimals > 0 ? 0.5 * std::pow(10.0, -decimals) : 1e-6 * dt) + 1e-12 * std::fabs(times.back());
  // Each step against the first, so that an uneven row is the one named.
  const double first_step = times[1] - times[0];
  // The last row is left out of this check; it is judged as truncation below. Each step may be off
  // by two tolerances, one for each of its ends.
  for (std::size_t k = 2; k + 1 < times.size(); ++k)
    if (std::fabs(times[k] - times[k - 1] - first_step) > 2.0 * tolerance)
      throw import_error(static_cast<int>(data[k]) + 1,
                         "time " + shortest(times[k]) + " s is " + shortest(times[k] - times[k - 1]) +
                             " s after the one before it, where the first step is " + shortest(first_step) +
                             " s: an uneven time table is not read");
  bool last_on_grid = true;
  // Any time off the grid is an uneven table, except the last one, which marks a cut-off file.
  for (std::size_t k = 0; k < times.size(); ++k) {
    const double off = std::fabs(times[k] - times.front() - static_cast<double>(k) * dt);
    if (off <= tolerance) continue;
    if (k + 1 == times.size()) {
      last_on_grid = false;
      break;
    }
    throw import_error(static_cast<int>(data[k]) + 1,
                       "time " + shortest(times[k]) + " s is off the even step of " + shortest(dt) +
                           " s from " + shortest(times.front()) + " s: an uneven time table is not read");
  }
  if (!last_on_grid)
    throw import_error(static_cast<int>(data.back()) + 1, "the last time " + shortest(times.back()) +
                                                              " s is off the step of " + shortest(dt) +
                                                              " s: the file is truncated");
  // A last row whose time lies on the grid is whole unless its value is
  // shorter than the column's layout.
  check_last_value(lines, data, true);
  (void)last_line_ended;
  // The time of the first row is recorded only in the description; it is not returned as a start
  // time.
  r.dt = dt;
  r.description = "time table, " + std::to_string(times.size()) + " rows, dt " + shortest(dt) + " s from " +
                  shortest(times.front()) + " s, " + unit_text;
  return r;
}

}  // namespace fitwave
