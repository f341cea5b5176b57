/*
 * Reads fitwave's target tables, wave files and result files back for reports, and turns every
 * failure into a file_error that names the file and the line or row. The target and wave readers
 * reuse read_target and read_wave, then add the checks a report needs: positive, increasing
 * periods and at least two rows or samples. The out_wave and out_spectrum readers split each line
 * on blanks and tabs and recover dt or df from the last row. target_at and fitwave_sa_at
 * interpolate Sa at a period from the target table and from the written spectrum.
 */
#include "fitwave/files.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "fitwave/fitwave.hpp"
#include "textio/text_file.hpp"
#include "textio/freeform.hpp"

namespace fitwave {

namespace {

// Hands the lines of a file to fitwave's free-form reader and keeps count.
class vector_lines : public fw::line_reader {
 public:
  explicit vector_lines(const std::vector<std::string>& lines, std::size_t first)
      : lines_(lines), next_(first) {}
  fw::line_status next_line(std::string_view& line) override {
    if (next_ >= lines_.size()) return fw::line_status::end_of_file;
    line = lines_[next_++];
    return fw::line_status::ok;
  }
  // After the line at index k has been handed out, next_ is k + 1, which is that line's 1-based
  // number.
  int line_number() const { return static_cast<int>(next_); }

 private:
  const std::vector<std::string>& lines_;
  std::size_t next_;
};

// The numbers of one table row; file_error naming the line when a field is
// not a number (asterisks of a value that did not fit its field, say).
std::vector<double> row_values(const std::string& path, const std::string& line, int number) {
  std::vector<double> v;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Only trailing blanks remain, so a blank line yields an empty vector.
    if (i == start) break;
    double x = 0.0;
    std::string_view token(line.data() + start, i - start);
    // A field that does not parse, such as asterisks, stops the whole read with the line number
    // and the offending text.
    if (fw::parse_real(token, x) != fw::list_status::ok)
      throw file_error(path + ", line " + std::to_string(number) + ": '" + std::string(token) +
                       "' is not a number");
    v.push_back(x);
  }
  return v;
}

}  // namespace

target_table read_target_table(const std::string& path) {
  // fitwave's one reader of target tables, and what a report needs besides.
  target_spectrum read;
  try {
    read = read_target(path);
  } catch (const error& e) {
    // The error's message already names the path and the line, so it is passed through unchanged.
    throw file_error(e.what());
  }
  for (std::size_t i = 0; i < read.period.size(); ++i) {
    // Row labels are 1-based and show the period, for example "path, row 3 (0.2 s)".
    const std::string row = path + ", row " + std::to_string(i + 1) + format(" (%g s)", read.period[i]);
    if (!(read.period[i] > 0.0)) throw file_error(row + ": the period must be above 0 s");
    // Periods must strictly increase; an equal period is refused as well, because target_at
    // divides by the difference of their frequencies.
    if (i > 0 && !(read.period[i] > read.period[i - 1]))
      throw file_error(row + ": the periods must increase from row to row");
  }
  // This check comes after the row checks, so an empty or one-row table reaches it with no row
  // error.
  if (read.period.size() < 2) throw file_error(path + ": the target needs at least two rows");
  target_table t;
  t.title = std::move(read.title);
  t.period = std::move(read.period);
  t.sa = std::move(read.sa);
  return t;
}

double target_at(const target_table& table, double t) {
  const std::size_t n = table.period.size();
  // Periods outside the table, and an empty table, give 0.
  if (n == 0 || t < table.period.front() || t > table.period.back()) return 0.0;
  const double f = 1.0 / t;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (t >= table.period[i] && t <= table.period[i + 1]) {
      const double f0 = 1.0 / table.period[i], f1 = 1.0 / table.period[i + 1];
      // Interpolates linearly in frequency 1/T. For example, rows (0.1 s, 100) and (0.2 s, 200) at
      // t = 0.15 s give f = 6.667, f0 = 10 and f1 = 5, so the fraction is 0.667 and the result is
      // about 166.7 gal. A t that equals a shared period is taken from the earlier interval.
      return table.sa[i] + (table.sa[i + 1] - table.sa[i]) * (f - f0) / (f1 - f0);
    }
  }
  return 0.0;
}

wave_result read_out_wave(const std::string& path) {
  const std::vector<std::string> lines = read_lines(path);
  // The heading line must contain "acc(gal)"; "envelop" in the same heading then decides between 3
  // columns and 2.
  if (lines.empty() || lines[0].find("acc(gal)") == std::string::npos)
    throw file_error(path + ", line 1: not the heading of fitwave's out_wave.txt");
  const bool envelope = lines[0].find("envelop") != std::string::npos;
  const std::size_t columns = envelope ? 3 : 2;
  wave_result w;
  std::vector<double> time;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    std::vector<double> v = row_values(path, lines[i], number);
    // A blank line is tolerated only as the file's last line; a blank line anywhere else fails the
    // column count.
    if (v.empty() && i + 1 == lines.size()) break;
    if (v.size() != columns)
      throw file_error(path + ", line " + std::to_string(number) + ": " + std::to_string(v.size()) +
                       " values where " + std::to_string(columns) + " are expected");
    time.push_back(v[0]);
    w.acc.push_back(v[1]);
    if (envelope) w.envelope.push_back(v[2]);
  }
  if (w.acc.size() < 2) throw file_error(path + ": fewer than two samples");
  // The last time, n dt, carries 5 decimals: the best source of dt.
  w.dt = time.back() / static_cast<double>(time.size());
  if (!(w.dt > 0.0)) throw file_error(path + ": the times do not increase");
  for (std::size_t i = 0; i < time.size(); ++i) {
    const double expected = static_cast<double>(i + 1) * w.dt;
    if (std::fabs(time[i] - expected) > 2e-5 + 1e-6 * expected)
      throw file_error(path + ", line " + std::to_string(i + 2) + ": time " + format("%.5f", time[i]) +
                       " s is not " + std::to_string(i + 1) + " times the sampling interval " +
                       format("%.6f", w.dt) + " s");
  }
  return w;
}

wave_result read_wave_file(const std::string& path) {
  // fitwave's one reader of wave files; a report needs two samples at least.
  motion m;
  try {
    m = read_wave(path);
  } catch (const error& e) {
    throw file_error(e.what());
  }
  // read_wave accepts 0 or 1 samples, but a report needs at least two.
  if (m.acc.size() < 2)
    throw file_error(path + ", line 1: " + std::to_string(m.acc.size()) + " samples: a motion needs at least two");
  wave_result w;
  w.dt = m.dt;
  w.acc = std::move(m.acc);
  return w;
}

run_parameters read_out_data(const std::string& path) {
  const std::vector<std::string> lines = read_lines(path);
  auto trimmed = [](std::string s) {
    const std::size_t b = s.find_first_not_of(" \t");
    const std::size_t e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
  };
  // "idphs  =     2      (0: random phase ...)": the whole number after '='.
  auto value = [&](std::size_t i, const char* name) {
    const std::string& l = i < lines.size() ? lines[i] : std::string();
    const std::size_t eq = l.find('=');
    std::int32_t v = 0;
    const std::vector<std::string_view> f =
        eq == std::string::npos ? std::vector<std::string_view>{} : split_fields(std::string_view(l).substr(eq + 1));
    // The name must start the line, and the first field after '=' must be a whole number. A line
    // missing from the file is treated as empty and fails here.
    if (l.find(name) != 0 || f.empty() || fw::parse_integer(f[0], v) != fw::list_status::ok)
      throw file_error(path + ", line " + std::to_string(i + 1) + ": not the '" + name +
                       "  =' line of fitwave's out_data.txt");
    return v;
  };
  run_parameters r;
  // The lines are the title, idphs, dampf, itmax and the wave name, in the order read_control
  // echoes them. dampf (index 2) is not read back.
  if (lines.size() < 5) throw file_error(path + ": fewer than the five lines fitwave writes first");
  r.title = trimmed(lines[0]);
  r.mode = value(1, "idphs");
  r.itmax = value(3, "itmax");
  r.result_wave = trimmed(lines[4]);
  // Only mode 2 echoes a recorded-wave name on the sixth line.
  if (r.mode == 2 && lines.size() > 5) r.recorded_wave = trimmed(lines[5]);
  return r;
}

spectrum_result read_out_spectrum(const std::string& path) {
  const std::vector<std::string> lines = read_lines(path);
  // The heading must contain "Sa(target)"; each data row must then hold the eight columns that
  // write_out_spectrum writes.
  if (lines.empty() || lines[0].find("Sa(target)") == std::string::npos)
    throw file_error(path + ", line 1: not the heading of fitwave's out_spectrum.txt");
  spectrum_result s;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    std::vector<double> v = row_values(path, lines[i], number);
    if (v.empty() && i + 1 == lines.size()) break;
    if (v.size() != 8)
      throw file_error(path + ", line " + std::to_string(number) + ": " + std::to_string(v.size()) +
                       " values where 8 are expected");
    s.freq.push_back(v[0]);
    s.period.push_back(v[1]);
    s.phase.push_back(v[2]);
    s.fourier.push_back(v[3]);
    s.sv.push_back(v[4]);
    s.sv_target.push_back(v[5]);
    s.sa.push_back(v[6]);
    s.sa_target.push_back(v[7]);
  }
  if (s.freq.size() < 2) throw file_error(path + ": fewer than two rows");
  return s;
}

double fitwave_sa_at(const spectrum_result& s, double t) {
  // The grid is f(j) = j df, row r holding f(r + 1). The last frequency (the
  // Nyquist frequency, 50.0000 for dt = 0.01 s) gives df to six digits and
  // more, where the first would give it to three.
  const double f = 1.0 / t;
  // Row r holds (r + 1)·df, so the last frequency divided by the row count gives df.
  const double df = s.freq.back() / static_cast<double>(s.freq.size());
  const double j = f / df;  // index into rows: row r holds f((r+1) df)
  const double r = j - 1.0;
  // Negated comparisons also reject NaN. t = 0 gives an infinite r and also returns NaN.
  if (!(r >= 0.0) || r > static_cast<double>(s.freq.size() - 1)) return std::numeric_limits<double>::quiet_NaN();
  const std::size_t k = static_cast<std::size_t>(r);
  if (k + 1 >= s.freq.size()) return s.sa[k];
  const double frac = r - static_cast<double>(k);
  // Interpolates linearly between rows. For example, with df = 50 / 2048 = 0.024414 and t = 1 s, r
  // = 39.96, so the result lies 0.96 of the way from row 39 to row 40. The last row is returned as
  // it stands.
  return s.sa[k] + (s.sa[k + 1] - s.sa[k]) * frac;
}

}  // namespace fitwave
