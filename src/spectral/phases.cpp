#include "spectral/phases.hpp"

#include <math.h>

#include "spectral/fft.hpp"

namespace fw {

namespace {

constexpr int TABLE_SLOTS = 32;
constexpr std::int32_t SLOT_DIVISOR = 67108864;  // 2^26: 32 slots over 2^31
constexpr float OUTPUT_SCALE = 4.656613e-10f;    // 2^-31
constexpr float OUTPUT_CAP = 0.99999988f;        // 1 - 2^-23

std::int32_t shuffle_table[TABLE_SLOTS];
std::int32_t shuffle_pick = 0;

// Park-Miller step by Schrage's method: 16807 s mod (2^31 - 1) without overflow.
void step(std::int32_t& s) {
  std::int32_t q = s / 127773;
  s = 16807 * (s - q * 127773) - 2836 * q;
  if (s < 0) s += 2147483647;
}

}  // namespace

float uniform_deviate(std::int32_t& seed) {
  if (seed <= 0 || shuffle_pick == 0) {
    std::int64_t start = -static_cast<std::int64_t>(seed);
    seed = start >= 1 && start <= 2147483647 ? static_cast<std::int32_t>(start) : 1;
    for (int v = 1; v <= 40; ++v) {
      step(seed);
      if (v > 8) shuffle_table[40 - v] = seed;
    }
    shuffle_pick = shuffle_table[0];
  }
  step(seed);
  int slot = shuffle_pick / SLOT_DIVISOR;
  shuffle_pick = shuffle_table[slot];
  shuffle_table[slot] = seed;
  float u = static_cast<float>(shuffle_pick) * OUTPUT_SCALE;
  return u < OUTPUT_CAP ? u : OUTPUT_CAP;
}

void random_phases(double* phase, int count) {
  const double pi = 3.1415927410125732;
  const double half_pi = 1.5707963705062866;
  std::int32_t seed = -1;
  for (int k = 0; k < count; ++k) {
    double u = uniform_deviate(seed);
    double turned = u * pi;
    phase[k] = turned - half_pi;
  }
}

void recorded_phases(const double* acc, cfloat* spec, int nfft, double* phase, int count) {
  for (int k = 0; k < nfft; ++k) spec[k] = {static_cast<float>(acc[k]), 0.0f};
  fft_scaled(spec, nfft);
  for (int k = 0; k < count; ++k) phase[k] = ::atan2f(spec[k].im, spec[k].re);
}

}  // namespace fw
