// ESM / ITACA ASCII records: "KEY: value" header lines, then the samples.
#include <map>
#include <string>
#include <string_view>

#include "fitwave/records.hpp"
#include "records/fields.hpp"
#include "records/importers.hpp"
#include "records/last_value.hpp"
#include "records/layouts.hpp"

namespace fitwave {

namespace {

// "SAMPLING_INTERVAL_S: 0.005000", "PGA_CM/S^2: 12.3": a key of capitals,
// digits and _ / - ^ ., then a colon.
bool header_line(std::string_view l, std::string& key, std::string_view& value) {
  // Leading and trailing blanks, tabs and CRs are dropped before the key is tested.
  l = trim(l);
  const std::size_t colon = l.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  // Any other character before the colon, lower case or a blank included, makes the line not a
  // header line, so data lines fall through.
  for (char c : l.substr(0, colon))
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '/' || c == '-' || c == '^' || c == '.')) return false;
  key = std::string(l.substr(0, colon));
  // The value may be empty; read_esm treats an empty value of a needed key as missing.
  value = trim(l.substr(colon + 1));
  return true;
}

struct field {
  std::string value;
  int line = 0;  // from 1
};

}  // namespace

// Scans at most the first 100 lines and needs both NDATA and SAMPLING_INTERVAL_S among them, in
// either order.
bool esm_layout(const std::vector<std::string>& lines) {
  bool ndata = false, interval = false;
  std::string key;
  std::string_view value;
  for (std::size_t i = 0; i < lines.size() && i < 100; ++i) {
    if (!header_line(lines[i], key, value)) continue;
    ndata = ndata || key == "NDATA";
    interval = interval || key == "SAMPLING_INTERVAL_S";
  }
  return ndata && interval;
}

// The header ends at the first non-blank line that is not a KEY: value line. Every non-blank line
// from there on is read as data.
accelerogram read_esm(const std::vector<std::string>& lines, bool last_line_ended) {
  std::map<std::string, field> header;
  std::size_t first_data = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string key;
    std::string_view value;
    if (header_line(lines[i], key, value)) {
      // emplace keeps the first of a repeated key; later duplicates are ignored.
      header.emplace(key, field{std::string(value), static_cast<int>(i) + 1});
      continue;
    }
    if (trim(lines[i]).empty()) continue;
    first_data = i;
    break;
  }
  // The 0-based index of the first data line is the 1-based number of the line before it, the
  // header's last line. With no data it is the file's length.
  const int header_end = static_cast<int>(std::min(first_data, lines.size()));
  auto need = [&](const char* key) -> const field& {
    auto it = header.find(key);
    if (it == header.end() || it->second.value.empty())
      throw import_error(header_end, std::string("the header has no '") + key + ":' value");
    return it->second;
  };
  // DATA_TYPE is optional: when it is absent, the record is taken as acceleration.
  if (auto it = header.find("DATA_TYPE"); it != header.end() && upper(it->second.value) != "ACCELERATION")
    throw import_error(it->second.line, "not an acceleration record: 'DATA_TYPE: " + it->second.value + "'");
  const field& n_field = need("NDATA");
  const field& dt_field = need("SAMPLING_INTERVAL_S");
  const field& unit_field = need("UNITS");
  const long npts = integer_at(n_field.value, n_field.line, "NDATA");
  const double dt = real_at(dt_field.value, dt_field.line, "SAMPLING_INTERVAL_S");
  accel_unit unit = accel_unit::gal;
  if (!unit_in_words(unit_field.value, unit))
    throw import_error(unit_field.line, "unknown unit '" + unit_field.value + "': g, cm/s^2 or m/s^2");
  if (npts <= 0) throw import_error(n_field.line, "NDATA = " + std::to_string(npts) + ": no samples");
  if (!(dt > 0.0))
    throw import_error(dt_field.line, "SAMPLING_INTERVAL_S = " + shortest(dt) +
                                          ": the sampling interval must be greater than 0 s");

  // Any later KEY: line among the data is read as numbers and refused by numbers_of.
  std::vector<std::size_t> data;
  for (std::size_t i = first_data; i < lines.size(); ++i)
    if (!trim(lines[i]).empty()) data.push_back(i);
  // The truncation check runs on the listed lines before any value is converted.
  check_last_value(lines, data, last_line_ended);

  accelerogram r;
  r.dt = dt;
  const double scale = gal_per_unit(unit);
  int last_line = header_end;
  for (std::size_t i : data) {
    const int line = static_cast<int>(i) + 1;
    for (std::string_view t : numbers_of(lines[i], line)) {
      // Values beyond NDATA are an error, not silently dropped.
      if (static_cast<long>(r.gal.size()) == npts)
        throw import_error(line, "more values than NDATA = " + std::to_string(npts) + " (line " +
                                     std::to_string(n_field.line) + "): the count and the data disagree");
      r.gal.push_back(real_at(t, line, nullptr) * scale);
      last_line = line;
    }
  }
  if (static_cast<long>(r.gal.size()) < npts)
    throw import_error(last_line, "the file ends after " + std::to_string(r.gal.size()) + " of NDATA = " +
                                      std::to_string(npts) + " values: it is truncated");
  r.description = "ESM/ITACA record, NDATA " + std::to_string(npts) + ", dt " + shortest(dt) + " s, " +
                  unit_field.value;
  return r;
}

}  // namespace fitwave
