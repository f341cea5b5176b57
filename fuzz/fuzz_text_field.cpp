// Fuzz target: the text read of one line into an 80-character field, through a
// real unit reading a file.
//
// Input: when byte 0 is 128 or more, a prefix of filler lines (of a length
// given by byte 2) goes first, long enough that the fuzzer's own text starts
// within 512 bytes either side of the unit's 64 KiB read buffer boundary, at
// an offset given by bytes 0 and 1; the rest of the input follows. The file is read line by line until the end-of-file stop, and
// every field is checked against the lines of the file: LF ends a line, a CR
// just before the LF or at the very end of the file is dropped, the first 80
// characters are kept and a shorter line is filled with blanks.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "fitwave/fitwave.hpp"
#include "textio/units.hpp"

namespace {

fw::text80 expected_field(std::string_view line) {
  fw::text80 t;
  t.fill(' ');
  for (std::size_t i = 0; i < line.size() && i < t.size(); ++i) t[i] = line[i];
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t filler_bytes =
      data[0] < 128 ? 0 : 65536 - 512 + (((std::size_t{data[0]} << 8) | data[1]) % 1024);
  const std::size_t filler_line = 40 + data[2] % 160;
  std::string file;
  file.reserve(filler_bytes + size);
  while (file.size() < filler_bytes) {
    file.append(std::min(filler_line, filler_bytes - file.size() - 1), 'x');
    file += '\n';
  }
  file.append(reinterpret_cast<const char*>(data) + 3, size - 3);

  static const std::string path = fwfuzz::scratch_dir() + "/text.txt";
  fwfuzz::put_file(path, file);

  fw::unit_table units;
  units.open(1, path, fw::unit_use::read);
  std::size_t pos = 0;
  int status = 0;
  try {
    for (;;) {
      fw::text80 got = units.read_text(1);
      if (pos >= file.size()) std::abort();  // a line after the end of the file
      std::size_t nl = file.find('\n', pos);
      std::size_t end = nl == std::string::npos ? file.size() : nl;
      if (end > pos && file[end - 1] == '\r') --end;
      if (got != expected_field(std::string_view(file).substr(pos, end - pos))) std::abort();
      pos = nl == std::string::npos ? file.size() : nl + 1;
    }
  } catch (const fitwave::error& e) {
    status = e.status();
  }
  // The only way out is the end of the file, after its last line.
  if (status != 24 || pos != file.size()) std::abort();
  return 0;
}
