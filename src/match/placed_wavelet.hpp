// A wavelet placed in the record, with the end line it brings along.
#pragma once
#include <cstddef>

#include "match/wavelet.hpp"

namespace fw {

// A wavelet as added to the record: sampled over its support, with the line
// c0 + c1 t that the end correction takes off with it.
struct placed_wavelet {
  sampled_wavelet shape;
  double c0 = 0.0, c1 = 0.0;  // [gal], [gal/s] per unit amplitude
};
placed_wavelet place_wavelet(const wavelet& w, double dt, std::size_t n);

}  // namespace fw
