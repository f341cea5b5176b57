#include "suite/records.hpp"

#include "common/library.hpp"

namespace fwt {

fitwave::motion read_record(const std::string& path) {
  // As fitwave-import reads it: a record cut short at its end is refused. A
  // suite has no dt or unit to read plain text with, so anything but a
  // record of a known format is read as a wave file.
  const text_lines file = read_text_lines(path);
  record_kind kind = kind_of_record(file.lines);
  if (kind == record_kind::text) kind = record_kind::wave;
  accelerogram a;
  try {
    a = fitwave::read_record(path, file, kind);
  } catch (const fitwave::error& e) {
    if (kind != record_kind::wave) throw file_error(e.what());
    throw file_error(std::string(e.what()) +
                     " (a record is a PEER NGA .AT2, K-NET/KiK-net, ESM/ITACA, COSMOS, USGS SMC or time-table file, or a wave file: the "
                     "count, dt in s, then the samples in gal; convert other text with fitwave-import)");
  }
  fitwave::motion m;
  m.dt = a.dt;
  m.acc = std::move(a.gal);
  return m;
}

}  // namespace fwt
