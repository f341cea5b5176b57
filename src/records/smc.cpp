// USGS SMC records: 11 text lines, 48 integers, 50 reals, comments, samples.
#include <string>
#include <string_view>

#include "fitwave/records.hpp"
#include "records/fields.hpp"
#include "records/importers.hpp"
#include "records/layouts.hpp"

namespace fitwave {

namespace {

// Header line counts: 6 integer lines of 8 fields hold 48 integers, and 10 real lines of 5 hold 50
// reals.
constexpr std::size_t text_lines_count = 11, integer_lines = 6, real_lines = 10;
constexpr long integer_null = -32768;  // SMC's "no value"

// "2 CORRECTED ACCELEROGRAM": a type code, then the series it holds.
bool smc_first_line(std::string_view l, std::string& series) {
  l = trim(l);
  // Needs a digit, a blank, and at least one more character.
  if (l.size() < 3 || l[0] < '0' || l[0] > '9' || l[1] != ' ') return false;
  series = upper(trim(l.substr(1)));
  for (const char* s : {"ACCELEROGRAM", "VELOCITY", "DISPLACEMENT", "RESPONSE SPECTRA", "FOURIER AMPLITUDE"})
    if (series.rfind(s) != std::string::npos && series.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos)
      return true;
  return false;
}

}  // namespace

// Looks only at the first line.
bool smc_layout(const std::vector<std::string>& lines) {
  std::string series;
  return !lines.empty() && smc_first_line(lines[0], series);
}

accelerogram read_smc(const std::vector<std::string>& lines, bool last_line_ended) {
  std::string series;
  if (lines.empty() || !smc_first_line(lines[0], series))
    throw import_error(1, "not a USGS SMC file: expected a type code and the series, as in '2 CORRECTED "
                          "ACCELEROGRAM'");
  // Refuses series that lack ACCELEROGRAM or contain RAW.
  if (series.find("ACCELEROGRAM") == std::string::npos || series.find("RAW") != std::string::npos)
    throw import_error(1, "not an acceleration record: '" + std::string(trim(lines[0])) + "'");
  // Indices from 0: reals start at 17 and comments at 27.
  const std::size_t reals_at = text_lines_count + integer_lines, comments_at = reals_at + real_lines;
  if (lines.size() < comments_at)
    throw import_error(static_cast<int>(lines.size()),
                       "the file ends inside the header (11 text lines, 6 of integers, 10 of reals)");

  std::vector<long> integers;
  for (std::size_t i = text_lines_count; i < reals_at; ++i) {
    const int line = static_cast<int>(i) + 1;
    // Integers are read in fixed fields of 10 characters, 8 to a line; reals below use 15 and 5.
    for (std::string_view f : fixed_fields(lines[i], 10, 8, line)) integers.push_back(integer_at(f, line, nullptr));
  }
  std::vector<double> reals;
  for (std::size_t i = reals_at; i < comments_at; ++i) {
    const int line = static_cast<int>(i) + 1;
    for (std::string_view f : fixed_fields(lines[i], 15, 5, line)) reals.push_back(real_at(f, line, nullptr));
  }
  if (integers.size() < 17)
    throw import_error(static_cast<int>(reals_at), "the integer header holds " + std::to_string(integers.size()) +
                                                       " values, fewer than the 17 that state the comments and samples");
  if (reals.size() < 2)
    throw import_error(static_cast<int>(comments_at), "the real header has no sampling rate (its second value)");
  // Line numbers from 1: the 16th integer (index 15) sits on the second integer line, 11 + 1 + 1 =
  // 13, and the 17th on the third, 14.
  const int comments_line = static_cast<int>(text_lines_count) + 15 / 8 + 1;  // the 16th integer's line
  const int samples_line = static_cast<int>(text_lines_count) + 16 / 8 + 1;   // the 17th's
  const long comments = integers[15], npts = integers[16];
  const double rate = reals[1];
  if (comments == integer_null || comments < 0)
    throw import_error(comments_line, "the integer header states no count of comment lines (its 16th value)");
  if (npts == integer_null || npts <= 0)
    throw import_error(samples_line, "the integer header states no samples (its 17th value is " +
                                          std::to_string(npts) + ")");
  if (!(rate > 0.0) || rate > 1e6)
    throw import_error(static_cast<int>(reals_at) + 1,
                       "the sampling rate (the real header's 2nd value) is " + shortest(rate) + " per s");

  // Samples start after the stated number of comment lines; zero comments puts them right after
  // the header.
  const std::size_t first_data = comments_at + static_cast<std::size_t>(comments);
  if (first_data > lines.size())
    throw import_error(static_cast<int>(lines.size()), "the file ends inside its " + std::to_string(comments) +
                                                           " comment lines");
  std::vector<std::size_t> data;
  // Blank lines are skipped, so they neither hold samples nor count as the last line.
  for (std::size_t i = first_data; i < lines.size(); ++i)
    if (!trim(lines[i]).empty()) data.push_back(i);

  // Fields that run together defeat a judgement by blanks: the last value is
  // held against the one before it instead, and so a missing final line end
  // is no fault when it is whole.
  (void)last_line_ended;
  std::string_view before, last;
  accelerogram r;
  // 200 per s gives dt = 0.005 s.
  r.dt = 1.0 / rate;
  // Starts at the line just before the first data line, which is named in the error below when no
  // samples are found.
  int last_line = static_cast<int>(first_data);
  for (std::size_t i : data) {
    const int line = static_cast<int>(i) + 1;
    for (std::string_view t : numbers_of(lines[i], line)) {
      // Throws at the first value beyond npts instead of reading on.
      if (static_cast<long>(r.gal.size()) == npts)
        throw import_error(line, "more values than the " + std::to_string(npts) +
                                     " samples the integer header states: the count and the data disagree");
      r.gal.push_back(real_at(t, line, nullptr));  // SMC accelerograms are in cm/s/s
      last_line = line;
      before = last;
      last = t;
    }
  }
  // Runs only when at least two values were read, so a one-sample record skips the comparison.
  if (!before.empty()) check_last_alike(last, before, last_line);
  // Fewer values than stated means the file stops early; the error names the line of the last
  // value read.
  if (static_cast<long>(r.gal.size()) < npts)
    throw import_error(last_line, "the file ends after " + std::to_string(r.gal.size()) + " of the " +
                                      std::to_string(npts) + " samples the header states: it is truncated");
  r.description = "USGS SMC " + upper(series) + ", " + std::to_string(npts) + " samples at " + shortest(rate) +
                  " per s, cm/s/s";
  return r;
}

}  // namespace fitwave
