// The writers of the record formats other than the wave file.
#include "fitwave/records.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace fitwave {

// Without a format argument, to_chars writes the shortest text that reads back as the same double.
std::string exact_number(double value) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

namespace {

// Decimals that print dt exactly when it has few of them (0.01, 0.005,
// 0.0025), else 12: times to a picosecond.
int time_decimals(double dt) {
  // Returns the first count of decimals whose printed dt reads back equal: 0.005 fails at 0, 1 and
  // 2 and passes at 3.
  for (int d = 0; d < 12; ++d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*f", d, dt);
    double back = 0.0;
    std::from_chars(buf, buf + std::char_traits<char>::length(buf), back);
    if (back == dt) return d;
  }
  return 12;
}

}  // namespace

std::string at2_text(const motion& m, const std::string& heading, const std::string& title) {
  std::string out = heading + "\n" + title + "\nACCELERATION TIME SERIES IN UNITS OF G\n";
  char line[96];
  std::snprintf(line, sizeof line, "NPTS= %7zu, DT= %s SEC\n", m.acc.size(), exact_number(m.dt).c_str());
  out += line;
  out.reserve(out.size() + m.acc.size() * 16);
  for (std::size_t k = 0; k < m.acc.size(); ++k) {
    // Converted to g, 15 characters wide, five to a line.
    std::snprintf(line, sizeof line, "%15.7E", m.acc[k] / gal_per_g);
    out += line;
    // The break after the last value is skipped when it already fell on a fifth, so no blank line
    // follows a count that is a multiple of five.
    if (k % 5 == 4 || k + 1 == m.acc.size()) out += '\n';
  }
  return out;
}

std::string csv_text(const motion& m) {
  std::string out = "time_s,acc_gal\n";
  out.reserve(out.size() + m.acc.size() * 28);
  const int decimals = time_decimals(m.dt);
  char line[64];
  for (std::size_t k = 0; k < m.acc.size(); ++k) {
    // Each time is k times dt, not a running sum, so rounding does not build up; snprintf's return
    // gives the length to append.
    const int n = std::snprintf(line, sizeof line, "%.*f,", decimals, static_cast<double>(k) * m.dt);
    out.append(line, static_cast<std::size_t>(n));
    out += exact_number(m.acc[k]);
    out += '\n';
  }
  return out;
}

std::string g_column_text(const motion& m) {
  std::string out;
  out.reserve(m.acc.size() * 24);
  for (double a : m.acc) {
    // One value per line, in g, with no header.
    out += exact_number(a / gal_per_g);
    out += '\n';
  }
  return out;
}

}  // namespace fitwave
