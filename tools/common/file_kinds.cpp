/*
 * Judges whether an existing output file is a target table or a wave file, so that check_overwrite
 * can refuse to replace a file of another kind. Only the file's first 200 lines are checked
 * against the layout that kind must have. not_of_kind lets empty or blank files pass and sends the
 * rest to not_target or not_wave. Each of these returns a message naming the first line that
 * breaks the layout.
 */
#include "common/file_kinds.hpp"

#include <filesystem>
#include <fstream>
#include <string_view>

#include "common/cli.hpp"
#include "common/library.hpp"

namespace fwt {

namespace {

// Enough lines to tell the kinds apart without reading a long record whole.
constexpr std::size_t lines_judged = 200;

std::optional<double> number(std::string_view field) {
  double v = 0.0;
  if (!parse_real(field, v)) return std::nullopt;
  return v;
}

bool whole_number(std::string_view field) {
  std::int32_t v = 0;
  return parse_integer(field, v) && v >= 0;
}

// Only the first field is a number: "6000", "0.01  sampling interval".
bool single_value(const std::vector<std::string_view>& f) {
  // Whether the first field is itself a number is left to the caller. "0.01 sampling interval"
  // passes; "0.01 0.02" does not.
  return !f.empty() && (f.size() == 1 || !number(f[1]));
}

std::string at_line(std::size_t i, const std::string& line, const std::string& what) {
  // Lines are shown numbered from 1. A line over 60 characters is cut to 57 plus "...".
  std::string shown = line.size() > 60 ? line.substr(0, 57) + "..." : line;
  return "line " + std::to_string(i + 1) + " '" + shown + "' " + what;
}

std::optional<std::string> not_target(const std::vector<std::string>& lines) {
  // The title line is skipped and blank rows are passed over. Because last_period starts at 0, the
  // first period must be above 0. If it is still 0 after the loop, no row was found. Writing the
  // tests as !(a > b) also refuses NaN. Rows 0.1 then 0.1 fail at the second row, since the
  // periods do not increase.
  double last_period = 0.0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> f = split_fields(lines[i]);
    if (f.empty()) continue;
    const std::optional<double> period = number(f[0]);
    const std::optional<double> sa = f.size() >= 2 ? number(f[1]) : std::nullopt;
    if (!period || !sa || (f.size() > 2 && number(f[2])))
      return at_line(i, lines[i], "is not a row \"period Sa\"");
    if (!(*period > last_period) || !(*sa >= 0.0))
      return at_line(i, lines[i], "is not a row of a target (periods above 0 s increasing, Sa not below 0)");
    last_period = *period;
  }
  if (last_period == 0.0) return at_line(0, lines[0], "is followed by no row \"period Sa\"");
  return std::nullopt;
}

std::optional<std::string> not_wave(const std::vector<std::string>& lines) {
  // lines[0] exists because not_of_kind has already let an empty vector pass. A file holding only
  // the count line is accepted.
  const std::vector<std::string_view> count = split_fields(lines[0]);
  if (!single_value(count) || !whole_number(count[0]))
    return at_line(0, lines[0], "is not a sample count");
  if (lines.size() < 2) return std::nullopt;
  const std::vector<std::string_view> dt = split_fields(lines[1]);
  const std::optional<double> step = dt.empty() ? std::nullopt : number(dt[0]);
  if (!single_value(dt) || !step || !(*step > 0.0))
    return at_line(1, lines[1], "is not a sampling interval in s");
  // From the third line on, a line may hold any number of samples, or none.
  for (std::size_t i = 2; i < lines.size(); ++i)
    for (std::string_view v : split_fields(lines[i]))
      if (!number(v)) return at_line(i, lines[i], "holds '" + std::string(v) + "', not a sample");
  return std::nullopt;
}

}  // namespace

std::optional<std::string> not_of_kind(const std::vector<std::string>& lines, file_kind kind) {
  // An empty vector also counts as blank, which keeps lines[0] valid in not_target and not_wave.
  bool blank = true;
  for (const std::string& l : lines) blank = blank && split_fields(l).empty();
  if (blank) return std::nullopt;
  return kind == file_kind::target_table ? not_target(lines) : not_wave(lines);
}

void check_overwrite(const std::string& path, file_kind kind, bool force) {
  std::error_code ec;
  // The error_code overloads do not throw. If exists fails it returns false, and the path is then
  // treated as absent.
  if (force || !std::filesystem::exists(path, ec)) return;
  const char* name = kind == file_kind::target_table ? "a target table" : "a wave file";
  if (std::filesystem::is_directory(path, ec)) throw usage_error(path + " is a directory, not " + std::string(name));
  std::ifstream in(path, std::ios::binary);
  if (!in) return;  // the write itself will say why it cannot open the file
  std::vector<std::string> lines;
  std::string line;
  // At most lines_judged lines are read. A trailing CR is dropped so that CRLF files judge like LF
  // ones.
  while (lines.size() < lines_judged && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (std::optional<std::string> why = not_of_kind(lines, kind))
    throw usage_error(path + " exists and is not " + name + " (" + *why +
                      "): not overwritten; give another output name, or --force to replace it");
}

}  // namespace fwt
