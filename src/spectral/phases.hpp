// Phase sources: random phases from a seeded stream, or the phases of a
// recorded motion.
#pragma once
#include <cstdint>

#include "spectral/complex.hpp"

namespace fw {

// The stream of uniform deviates behind the random phases; a value each run
// owns. Seed 1 (fitwave's default) is the minimal standard generator (Park &
// Miller 1988, multiplier 16807) with a 32-slot shuffle, started as fitwave
// always started it, so the default phases never change. Any other seed
// drives xoshiro256** (Blackman & Vigna 2018), its 256-bit state filled from
// the seed by splitmix64 as its authors advise: distinct seeds start at
// unrelated points of a 2^256 - 1 cycle, so the streams of any two seeds do
// not overlap or correlate for any practical number of motions, which the
// minimal standard generator's 2^31 - 2 cycle cannot promise.
class phase_stream {
 public:
  explicit phase_stream(std::uint64_t seed = 1);
  // A deviate in (0, 1): [2^-31, 1 - 2^-23] for seed 1, odd multiples of
  // 2^-24 otherwise.
  float next();

 private:
  bool minimal_standard_;
  std::int32_t state_ = 1;
  std::int32_t table_[32] = {};  // the shuffle slots
  std::int32_t pick_ = 0;
  std::uint64_t xo_[4] = {};
};

// phase(0 .. count-1): uniform in (-pi/2, pi/2) from the stream.
void random_phases(phase_stream& stream, double* phase, int count);

// phase(0 .. count-1): angles of the scaled transform of acc(0 .. nfft-1).
void recorded_phases(const double* acc, cfloat* spec, int nfft, double* phase, int count);

}  // namespace fw
