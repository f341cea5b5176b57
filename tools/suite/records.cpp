#include "suite/records.hpp"

#include "common/library.hpp"

namespace fwt {

fitwave::motion read_record(const std::string& path) {
  // As fitwave-import reads it: a record cut short at its end is refused.
  const text_lines file = read_text_lines(path);
  const std::vector<std::string>& lines = file.lines;
  const record_format kind = detect_format(lines);
  if (kind == record_format::text) {
    try {
      return fitwave::read_wave(path);
    } catch (const fitwave::error& e) {
      throw file_error(std::string(e.what()) +
                       " (a record is a PEER NGA .AT2 file, a K-NET/KiK-net file, or a wave file: the "
                       "count, dt in s, then the samples in gal; convert other text with fitwave-import)");
    }
  }
  try {
    const accelerogram a = kind == record_format::at2 ? read_at2(lines, file.last_line_ended)
                                                      : read_knet(lines, file.last_line_ended);
    fitwave::motion m;
    m.dt = a.dt;
    m.acc = a.gal;
    return m;
  } catch (const fitwave::error& e) {
    throw file_error(path + ", " + e.what());
  }
}

}  // namespace fwt
