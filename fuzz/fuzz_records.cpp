// Fuzz target: every record reader on arbitrary lines. A reader either
// refuses the file with fitwave::error or returns samples at a positive dt;
// the kind told from the lines is read by its own reader as read_record does.
//
// Input: the file's text; byte 0 chooses whether its last line ends (even)
// or not (odd), as a file cut short does not.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fitwave/error.hpp"
#include "fitwave/records.hpp"

namespace {

void must_hold(const fitwave::accelerogram& r) {
  if (!(r.dt > 0.0) || r.gal.empty()) std::abort();
}

template <class Read>
void try_reader(Read read) {
  try {
    must_hold(read());
  } catch (const fitwave::error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool ended = data[0] % 2 == 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  (void)fitwave::kind_of_record(lines);
  const fitwave::accel_unit gal = fitwave::accel_unit::gal;
  try_reader([&] { return fitwave::read_at2(lines, ended); });
  try_reader([&] { return fitwave::read_knet(lines, ended); });
  try_reader([&] { return fitwave::read_esm(lines, ended); });
  try_reader([&] { return fitwave::read_cosmos(lines, ended); });
  try_reader([&] { return fitwave::read_smc(lines, ended); });
  try_reader([&] { return fitwave::read_time_table(lines, ended); });
  try_reader([&] { return fitwave::read_time_table(lines, ended, &gal); });
  return 0;
}
