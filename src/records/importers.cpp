/*
 * Recognises which record layout a file's lines follow and reads each layout into an accelerogram:
 * samples in gal plus the sampling interval. kind_of_record tries the layouts in a fixed order,
 * read_record hands the lines to the matching reader, and detect_format maps the kind onto the
 * public format enum. Every reader reports bad input through import_error with a 1-based line
 * number, which read_record rewraps with the file path. The readers share one sequence: parse the
 * header, list the data lines, run the last-value truncation check, then convert each token with
 * the unit scale and compare the count read with the count stated.
 */
#include "records/importers.hpp"

#include "core/constants.hpp"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <regex>
#include <string_view>

#include "textio/text_file.hpp"
#include "records/fields.hpp"
#include "records/layouts.hpp"
#include "records/last_value.hpp"
#include "textio/freeform.hpp"
#include "textio/layout.hpp"

namespace fitwave {

fitwave::error import_error(int line, const std::string& what) {
  // The place carries no path; read_record adds it.
  return fitwave::error(fitwave::error_kind::io, "line " + std::to_string(line) + ": " + what, fitwave::error_place::in_file({}, line), what);
}

bool parse_unit(const std::string& text, accel_unit& unit) {
  std::string t;
  // Lowercases first, then only exact spellings match. On false, `unit` is left as it was.
  for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "g") unit = accel_unit::g;
  else if (t == "gal" || t == "cm/s2" || t == "cm/s^2" || t == "cm/s/s") unit = accel_unit::gal;
  else if (t == "m/s2" || t == "m/s^2" || t == "m/s/s") unit = accel_unit::mps2;
  else return false;
  return true;
}

double gal_per_unit(accel_unit unit) {
  switch (unit) {
    case accel_unit::g: return fw::gal_per_g;
    case accel_unit::mps2: return 100.0;
    case accel_unit::gal: break;
  }
  // Gal, and any unlisted value, scale by 1.
  return 1.0;
}

namespace {

std::vector<std::string_view> tokens(std::string_view line) { return split_fields(line); }

// The number after "KEY" and "=" on an NPTS line: "NPTS=  3000, DT=   .0100 SEC".
std::string_view value_after(std::string_view line, const std::string& upper_line, const char* key) {
  // upper_line is line in capitals, char for char, so an index found there is valid in line.
  std::size_t k = upper_line.find(key);
  if (k == std::string::npos) return {};
  std::size_t i = k + std::string_view(key).size();
  while (i < line.size() && line[i] == ' ') ++i;
  // Without '=' after the key and optional blanks the key yields nothing, and read_at2 falls back
  // to the token form.
  if (i >= line.size() || line[i] != '=') return {};
  ++i;
  while (i < line.size() && line[i] == ' ') ++i;
  // PEER's own layout may join the unit to the number: "DT=   .00244SEC".
  std::size_t start = i;
  while (i < line.size() && line[i] != ' ' && line[i] != ',' && line[i] != '\t') ++i;
  // The field runs to a blank, comma or tab.
  const std::string_view field = line.substr(start, i - start);
  const std::string_view number = leading_number(field);
  // A 'SEC' joined to the number is dropped: '.00244SEC' gives '.00244'. Any other suffix leaves
  // the whole field, which real_at then refuses.
  if (!number.empty() && upper(field.substr(number.size())) == "SEC") return number;
  return field;
}

// The unit after "UNITS OF" on an AT2 file's third line, and nothing else of
// that line: "IN UNITS OF G,  PGA= .48431 G, PGV= 39.6 CM/SEC" is in g.
bool at2_unit(const std::string& upper_line, accel_unit& unit) {
  const std::size_t k = upper_line.find("UNITS OF");
  if (k == std::string::npos) return false;
  // 8 skips 'UNITS OF'. The unit word ends at a blank, comma or tab, so the PGA and PGV units
  // later on the line are never read.
  std::size_t i = k + 8;
  while (i < upper_line.size() && upper_line[i] == ' ') ++i;
  std::size_t end = i;
  while (end < upper_line.size() && upper_line[end] != ' ' && upper_line[end] != ',' && upper_line[end] != '\t')
    ++end;
  return unit_in_words(upper_line.substr(i, end - i), unit);
}

}  // namespace

namespace {

// fitwave's wave file by its first two lines that are not blank: a whole
// count, then dt, each alone on its line (from_chars, whatever the locale).
bool wave_file_layout(const std::vector<std::string>& lines) {
  // Lines of only spaces and tabs are skipped when collecting the first two.
  std::vector<std::string_view> first;
  for (const std::string& l : lines) {
    if (l.find_first_not_of(" \t") == std::string::npos) continue;
    first.push_back(l);
    if (first.size() == 2) break;
  }
  if (first.size() < 2) return false;
  auto single = [](std::string_view l, bool whole) {
    // Both collected lines hold a non-blank, so the offset is valid.
    const char* p = l.data() + l.find_first_not_of(" \t");
    const char* end = l.data() + l.size();
    long long count = 0;
    double value = 0.0;
    // Parses the count as an integer and dt as a double: '3000' then '0.01' on two lines passes,
    // '3000 0.01' on one line does not.
    const std::from_chars_result r = whole ? std::from_chars(p, end, count) : std::from_chars(p, end, value);
    if (r.ec != std::errc()) return false;
    // Only blanks, tabs or a CR may follow the number.
    return l.find_first_not_of(" \t\r", static_cast<std::size_t>(r.ptr - l.data())) == std::string_view::npos;
  };
  return single(first[0], true) && single(first[1], false);
}

}  // namespace

record_kind kind_of_record(const std::vector<std::string>& lines) {
  if (lines.size() >= 4 && upper(lines[3]).find("NPTS") != std::string::npos) return record_kind::at2;
  if (!lines.empty() && trim(lines[0]).substr(0, 11) == "Origin Time") return record_kind::knet;
  for (std::size_t i = 0; i < lines.size() && i < 20; ++i)
    if (trim(lines[i]).substr(0, 17) == "Sampling Freq(Hz)") return record_kind::knet;
  if (esm_layout(lines)) return record_kind::esm;
  if (cosmos_layout(lines)) return record_kind::cosmos;
  if (smc_layout(lines)) return record_kind::smc;
  if (wave_file_layout(lines)) return record_kind::wave;
  return time_table_layout(lines) ? record_kind::time_table : record_kind::text;
}

record_format detect_format(const std::vector<std::string>& lines) {
  switch (kind_of_record(lines)) {
    case record_kind::at2: return record_format::at2;
    case record_kind::knet: return record_format::knet;
    case record_kind::esm: return record_format::esm;
    case record_kind::cosmos: return record_format::cosmos;
    case record_kind::smc: return record_format::smc;
    case record_kind::time_table: return record_format::time_table;
    // The wave file has no format value of its own and is reported as text.
    case record_kind::wave:
    case record_kind::text: break;
  }
  return record_format::text;
}

accelerogram read_record(const std::string& path, const text_lines& file, record_kind kind,
                         const text_options& text) {
  // A wave file is read again from path, not from the lines, and its result gets no description.
  if (kind == record_kind::wave) {
    motion m = read_wave(path);
    accelerogram a;
    a.dt = m.dt;
    a.gal = std::move(m.acc);
    return a;
  }
  try {
    switch (kind) {
      case record_kind::at2: return read_at2(file.lines, file.last_line_ended);
      case record_kind::knet: return read_knet(file.lines, file.last_line_ended);
      case record_kind::esm: return read_esm(file.lines, file.last_line_ended);
      case record_kind::cosmos: return read_cosmos(file.lines, file.last_line_ended);
      case record_kind::smc: return read_smc(file.lines, file.last_line_ended);
      case record_kind::time_table:
        return read_time_table(file.lines, file.last_line_ended, text.unit_given ? &text.unit : nullptr);
      case record_kind::text:
      case record_kind::wave: break;
    }
    return read_text(file.lines, text, file.last_line_ended);
  } catch (const error& e) {
    // Only io errors are rewrapped with the path, keeping their line; usage errors pass unchanged.
    if (e.kind() != error_kind::io) throw;
    throw error(error_kind::io, path + ", " + e.what(), error_place::in_file(path, e.place().line), e.detail());
  }
}

accelerogram read_at2(const std::vector<std::string>& lines, bool last_line_ended) {
  if (lines.size() < 4)
    throw import_error(static_cast<int>(lines.size()),
                       "the file ends inside the header (three title lines, then NPTS and DT)");
  // The third line names the quantity and the unit; VELOCITY or DISPLACEMENT anywhere on it
  // refuses the file.
  const std::string kind = upper(lines[2]);
  // g is only a starting value: at2_unit must find a unit, or the file is refused.
  accel_unit unit = accel_unit::g;
  if (kind.find("VELOCITY") != std::string::npos || kind.find("DISPLACEMENT") != std::string::npos)
    throw import_error(3, "not an acceleration record: '" + std::string(trim(lines[2])) + "'");
  if (!at2_unit(kind, unit))
    throw import_error(3, "no unit found: expected 'UNITS OF G' (or CM/S/S) in '" + std::string(trim(lines[2])) + "'");

  const std::string& head = lines[3];
  const std::string uhead = upper(head);
  long npts = 0;
  double dt = 0.0;
  // Tries 'NPTS= n, DT= dt SEC' first. If either key has no value, it uses the form 'n dt NPTS,
  // DT', whose third token must begin with NPTS.
  std::string_view n_text = value_after(head, uhead, "NPTS");
  std::string_view dt_text = value_after(head, uhead, "DT");
  if (!n_text.empty() && !dt_text.empty()) {
    npts = integer_at(n_text, 4, "NPTS");
    dt = real_at(dt_text, 4, "DT");
  } else {
    std::vector<std::string_view> t = tokens(head);
    if (t.size() < 3 || upper(t[2]).rfind("NPTS", 0) != 0)
      throw import_error(4, "expected 'NPTS= n, DT= dt SEC' or 'n dt NPTS, DT', found '" +
                                std::string(trim(head)) + "'");
    npts = integer_at(t[0], 4, "NPTS");
    dt = real_at(t[1], 4, "DT");
  }
  if (npts <= 0) throw import_error(4, "NPTS = " + std::to_string(npts) + ": no samples");
  if (!(dt > 0.0)) throw import_error(4, "DT = " + shortest(dt) + ": the sampling interval must be greater than 0 s");

  // check_last_value sees the lines from the fifth on that hold any token; the reading loop below
  // walks the same lines.
  std::vector<std::size_t> data;
  for (std::size_t i = 4; i < lines.size(); ++i)
    if (!tokens(lines[i]).empty()) data.push_back(i);
  check_last_value(lines, data, last_line_ended);

  accelerogram r;
  r.dt = dt;
  const double scale = gal_per_unit(unit);
  int last_line = 4;
  for (std::size_t i = 4; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    for (std::string_view t : tokens(lines[i])) {
      if (static_cast<long>(r.gal.size()) == npts)
        throw import_error(line, "more values than NPTS = " + std::to_string(npts) +
                                     " (line 4): the count and the data disagree");
      r.gal.push_back(real_at(t, line, nullptr) * scale);
      last_line = line;
    }
  }
  if (static_cast<long>(r.gal.size()) < npts)
    throw import_error(last_line, "the file ends after " + std::to_string(r.gal.size()) + " of NPTS = " +
                                      std::to_string(npts) + " values: it is truncated");
  r.description = "PEER NGA record, NPTS " + std::to_string(npts) + ", DT " + shortest(dt) +
                  " s, " + unit_name(unit);
  return r;
}

// Reads header lines up to the 'Memo.' line, which ends the header. It takes the sampling
// frequency with its 'Hz' suffix stripped, an optional duration, and the scale factor written as
// numerator(gal)/denominator. Samples are integer counts times numerator / denominator.
accelerogram read_knet(const std::vector<std::string>& lines, bool last_line_ended) {
  // duration stays -1 when absent, which skips the length check; freq and denominator stay 0 to
  // mark their lines as missing.
  double freq = 0.0, duration = -1.0, numerator = 0.0, denominator = 0.0;
  std::string scale_text;
  int memo = -1;
  for (std::size_t i = 0; i < lines.size() && memo < 0; ++i) {
    const int line = static_cast<int>(i) + 1;
    std::string_view l = trim(lines[i]);
    auto value_of = [&](std::string_view key) { return trim(l.substr(key.size())); };
    if (l.substr(0, 5) == "Memo.") {
      memo = static_cast<int>(i);
    } else if (l.substr(0, 17) == "Sampling Freq(Hz)") {
      std::string_view v = value_of("Sampling Freq(Hz)");
      std::size_t hz = upper(v).find("HZ");
      freq = real_at(trim(v.substr(0, hz)), line, "sampling frequency");
      if (!(freq > 0.0)) throw import_error(line, "the sampling frequency must be greater than 0 Hz");
    } else if (l.substr(0, 16) == "Duration Time(s)") {
      duration = real_at(value_of("Duration Time(s)"), line, "duration");
    } else if (l.substr(0, 12) == "Scale Factor") {
      std::string_view v = value_of("Scale Factor");
      scale_text = std::string(v);
      std::size_t unit = v.find("(gal)/");
      if (unit == std::string_view::npos)
        throw import_error(line, "expected a scale factor like '7845(gal)/8223790', found '" +
                                     scale_text + "'");
      numerator = real_at(trim(v.substr(0, unit)), line, "scale factor");
      // 6 skips '(gal)/'.
      denominator = real_at(trim(v.substr(unit + 6)), line, "scale factor");
      if (!(denominator != 0.0)) throw import_error(line, "the scale factor divides by zero");
    }
  }
  // If none of the three lines was seen, the file is another format entirely; otherwise each
  // missing line is named.
  if (memo < 0 && freq == 0.0 && denominator == 0.0)
    throw import_error(1, "not a K-NET/KiK-net ASCII file: no 'Sampling Freq(Hz)', 'Scale Factor' or 'Memo.' "
                          "header line (line 1 is '" + std::string(trim(lines.empty() ? "" : lines[0])) + "')");
  if (memo < 0)
    throw import_error(static_cast<int>(lines.size()), "the header has no closing 'Memo.' line");
  if (freq == 0.0) throw import_error(memo + 1, "the header has no 'Sampling Freq(Hz)' line");
  if (denominator == 0.0) throw import_error(memo + 1, "the header has no 'Scale Factor' line");

  std::vector<std::size_t> data;
  for (std::size_t i = static_cast<std::size_t>(memo) + 1; i < lines.size(); ++i)
    if (!tokens(lines[i]).empty()) data.push_back(i);
  check_last_value(lines, data, last_line_ended);

  accelerogram r;
  r.dt = 1.0 / freq;
  const double scale = numerator / denominator;
  // short_line marks the first line with fewer than 8 values, or a blank line. Any non-blank line
  // after it is refused, since only the last line may be short.
  int short_line = 0, short_count = 0, last_line = memo + 1;
  for (std::size_t i = static_cast<std::size_t>(memo) + 1; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    std::vector<std::string_view> t = tokens(lines[i]);
    if (t.empty()) {
      if (short_line == 0) short_line = line, short_count = 0;
      continue;
    }
    if (short_line != 0)
      throw import_error(short_line, std::to_string(short_count) +
                                         " values where a full line of 8 is expected, and the data "
                                         "go on at line " + std::to_string(line));
    if (t.size() > 8) throw import_error(line, std::to_string(t.size()) + " values: at most 8 to a line");
    // Each value must be a whole count, which is then scaled to gal.
    for (std::string_view v : t) r.gal.push_back(static_cast<double>(integer_at(v, line, nullptr)) * scale);
    if (t.size() < 8) short_line = line, short_count = static_cast<int>(t.size());
    last_line = line;
  }
  if (r.gal.empty()) throw import_error(last_line, "no samples after the header");
  // The count must lie within one second's worth of samples of duration times freq: 60 s at 100 Hz
  // expects 6000 and accepts 5900 to 6100.
  if (duration > 0.0) {
    const double expected = duration * freq;
    const double n = static_cast<double>(r.gal.size());
    if (n < expected - freq || n > expected + freq)
      throw import_error(last_line, "the data end after " + std::to_string(r.gal.size()) +
                                        " samples, but 'Duration Time(s)' " + shortest(duration) +
                                        " at " + shortest(freq) + " Hz means about " +
                                        shortest(expected) +
                                        (n < expected ? ": the file is truncated" : ""));
  }
  // The mean of the scaled samples is subtracted, removing the record's zero offset; its size is
  // kept in the description.
  double mean = 0.0;
  for (double a : r.gal) mean += a;
  mean /= static_cast<double>(r.gal.size());
  for (double& a : r.gal) a -= mean;
  r.description = "K-NET/KiK-net record, " + shortest(freq) + " Hz, scale " + scale_text +
                  ", mean " + format("%.4f", mean) + " gal removed";
  return r;
}

namespace {

// A sample count stated in a header line: "1559 points at equal spacing",
// "NPTS = 1559", "samples: 1559".
struct stated_count {
  long count = 0;
  int line = 0;  // from 1
  std::string text;
};

std::optional<stated_count> header_count(const std::vector<std::string>& lines, std::size_t end) {
  // Two forms: a count before a word ('1559 points'), or a key, '=' or ':' and a count ('NPTS =
  // 1559'). The first form is tried first on each line.
  static const std::regex before(R"((\d+)\s*(points|samples|values|pts)\b)", std::regex::icase);
  static const std::regex after(R"(\b(npts|points|samples|values)\s*[=:]\s*(\d+))", std::regex::icase);
  for (std::size_t i = 0; i < end; ++i) {
    std::smatch m;
    std::string digits;
    if (std::regex_search(lines[i], m, before)) digits = m[1];
    else if (std::regex_search(lines[i], m, after)) digits = m[2];
    else continue;
    // Counts of more than 9 digits are passed over, keeping std::stol in range.
    if (digits.size() > 9) continue;
    // The first matching line before end wins.
    return stated_count{std::stol(digits), static_cast<int>(i) + 1, std::string(trim(lines[i]))};
  }
  return std::nullopt;
}

}  // namespace

accelerogram read_text(const std::vector<std::string>& lines, const text_options& o, bool last_line_ended) {
  // Option errors are usage errors, raised before the file is examined.
  if (!(o.dt > 0.0)) throw fitwave::error(fitwave::error_kind::usage, "the sampling interval must be greater than 0 s");
  if (o.skip < 0 || o.column < 0) throw fitwave::error(fitwave::error_kind::usage, "negative line skip or column");
  if (static_cast<std::size_t>(o.skip) > lines.size())
    throw import_error(static_cast<int>(lines.size()),
                       "the file has only " + std::to_string(lines.size()) + " lines, fewer than the " +
                           std::to_string(o.skip) + " header lines to skip");
  std::vector<std::size_t> data;
  for (std::size_t i = static_cast<std::size_t>(o.skip); i < lines.size(); ++i) {
    std::string_view l = trim(lines[i]);
    // Skips blank lines, lines starting with a comment character and lines with no tokens.
    if (l.empty() || o.comment.find(l.front()) != std::string::npos || tokens(l).empty()) continue;
    data.push_back(i);
  }
  // A column taken from a time table: a last row whose time lies on the
  // table's grid is whole in time, and its value is judged by the column.
  check_last_value(lines, data, last_line_ended || (o.column >= 2 && last_time_on_grid(lines, data)));

  accelerogram r;
  r.dt = o.dt;
  const double scale = gal_per_unit(o.unit);
  int last_line = o.skip;
  for (std::size_t i : data) {
    // A negative count means no limit; otherwise reading stops at exactly count values.
    if (o.count >= 0 && static_cast<long>(r.gal.size()) == o.count) break;
    const int line = static_cast<int>(i) + 1;
    std::vector<std::string_view> t = tokens(lines[i]);
    last_line = line;
    // column is 1-based and takes one value from each line; 0 takes every value of each line.
    if (o.column > 0) {
      if (static_cast<int>(t.size()) < o.column)
        throw import_error(line, "no value in column " + std::to_string(o.column) + " (the line has " +
                                     std::to_string(t.size()) + ")");
      r.gal.push_back(real_at(t[o.column - 1], line, nullptr) * scale);
      continue;
    }
    for (std::string_view v : t) {
      if (o.count >= 0 && static_cast<long>(r.gal.size()) == o.count) break;
      r.gal.push_back(real_at(v, line, nullptr) * scale);
    }
  }
  if (o.count >= 0 && static_cast<long>(r.gal.size()) < o.count)
    throw import_error(last_line, "the file ends after " + std::to_string(r.gal.size()) + " of the " +
                                      std::to_string(o.count) + " samples asked for");
  if (r.gal.empty()) throw import_error(static_cast<int>(lines.size()), "no samples found");
  // The header is checked only when no count was given. Fewer values than it states is truncation;
  // more gives a warning, and all values are kept.
  if (o.count < 0) {
    // The header is every line before the first data line.
    const std::size_t header_end = data.empty() ? lines.size() : data.front();
    if (std::optional<stated_count> h = header_count(lines, header_end)) {
      const long n = static_cast<long>(r.gal.size());
      const std::string says = "line " + std::to_string(h->line) + " says " + std::to_string(h->count) +
                               " ('" + h->text + "')";
      if (n < h->count)
        throw import_error(last_line, "the file ends after " + std::to_string(n) + " values, but " + says +
                                          ": it is truncated (give --count " + std::to_string(n) +
                                          " if the header is wrong)");
      if (n > h->count)
        r.warnings.push_back(std::to_string(n) + " values read, but " + says + "; all " + std::to_string(n) +
                             " are taken: give --count " + std::to_string(h->count) +
                             " to take only the first " + std::to_string(h->count) +
                             " (the others may pad the last line)");
    }
  }
  r.description = "text, dt " + shortest(o.dt) + " s, " + unit_name(o.unit);
  return r;
}

std::string wave_file_text(const accelerogram& record) {
  // Written in the wave file's imported layout.
  return wave_file_text(motion{record.dt, record.gal}, wave_layout::imported);
}

}  // namespace fitwave
