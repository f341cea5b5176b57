// The 1940 El Centro NS record shipped with the examples, read directly: in g,
// 0.02 s apart, 1559 samples (the last line holds one value more).
#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include "fitwave/fitwave.hpp"

namespace fwtest {

inline fitwave::motion el_centro(const std::string& source_dir) {
  std::ifstream in(source_dir + "/examples/elcentro_ns_1940.dat");
  fitwave::motion m;
  m.dt = 0.02;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;  // the header
    std::istringstream values(line);
    for (double v; values >> v;) m.acc.push_back(v * fitwave::gal_per_g);
  }
  m.acc.resize(1559);
  return m;
}

}  // namespace fwtest
