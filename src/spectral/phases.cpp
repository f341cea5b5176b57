/*
 * Produces phase angles for synthesis. A phase_stream yields uniform deviates from one of two
 * generators chosen by its seed, and random_phases maps them onto (-pi/2, pi/2). recorded_phases
 * instead takes the angles of a record's scaled transform. Each next call advances the stream's
 * state, so the phases depend on how many values were drawn from the same stream before.
 */
#include "spectral/phases.hpp"

#include <math.h>

#include "core/constants.hpp"
#include "spectral/fft.hpp"

namespace fw {

namespace {

constexpr std::int32_t SLOT_DIVISOR = 67108864;  // 2^26: 32 slots over 2^31
constexpr float OUTPUT_SCALE = 4.656613e-10f;    // 2^-31
constexpr float OUTPUT_CAP = 0.99999988f;        // 1 - 2^-23

// Park-Miller step by Schrage's method: 16807 s mod (2^31 - 1) without overflow.
void step(std::int32_t& s) {
  std::int32_t q = s / 127773;
  s = 16807 * (s - q * 127773) - 2836 * q;
  // For a state strictly between 0 and the modulus, the Schrage result lies within one modulus of
  // zero, so one addition makes it positive.
  if (s < 0) s += 2147483647;
}

std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

constexpr std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

// With seed 1, state_ starts from its initializer of 1. The table is filled back to front, so slot
// 31 gets the ninth step and slot 0 the fortieth, which is also the first pick.
phase_stream::phase_stream(std::uint64_t seed) : minimal_standard_(seed == 1) {
  if (minimal_standard_) {
    // The start from the seed -1: 8 warm-up steps, then 32 values shuffled in.
    for (int v = 1; v <= 40; ++v) {
      step(state_);
      if (v > 8) table_[40 - v] = state_;
    }
    pick_ = table_[0];
    return;
  }
  std::uint64_t x = seed;
  // Any other seed, 0 included, fills the four state words from successive splitmix64 outputs.
  for (std::uint64_t& word : xo_) word = splitmix64(x);
}

float phase_stream::next() {
  if (minimal_standard_) {
    step(state_);
    // The previous output chooses the slot: its old value is returned and the fresh state takes
    // its place.
    const int slot = pick_ / SLOT_DIVISOR;
    pick_ = table_[slot];
    table_[slot] = state_;
    const float u = static_cast<float>(pick_) * OUTPUT_SCALE;
    // A pick near 2^31 can round to 1 in single precision, and the cap keeps the deviate below 1.
    return u < OUTPUT_CAP ? u : OUTPUT_CAP;
  }
  // The output is formed from the state before it is advanced.
  const std::uint64_t result = rotl(xo_[1] * 5, 7) * 9;
  const std::uint64_t t = xo_[1] << 17;
  xo_[2] ^= xo_[0];
  xo_[3] ^= xo_[1];
  xo_[1] ^= xo_[2];
  xo_[0] ^= xo_[3];
  xo_[2] ^= t;
  xo_[3] = rotl(xo_[3], 45);
  // The top 24 bits, made odd: exact in single precision and never 0 or 1.
  return static_cast<float>((result >> 40) | 1u) * 0x1p-24f;
}

void random_phases(phase_stream& stream, double* phase, int count) {
  for (int k = 0; k < count; ++k) {
    double u = stream.next();
    // Example: u = 0.25 gives about -pi/4, in the single-precision value of pi.
    double turned = u * PI_SINGLE;
    phase[k] = turned - HALF_PI_SINGLE;
  }
}

void recorded_phases(const double* acc, cfloat* spec, int nfft, double* phase, int count) {
  for (int k = 0; k < nfft; ++k) spec[k] = {static_cast<float>(acc[k]), 0.0f};
  fft_scaled(spec, nfft);
  // Only the first count bins are read, so count must not exceed nfft.
  for (int k = 0; k < count; ++k) phase[k] = ::atan2f(spec[k].im, spec[k].re);
}

}  // namespace fw
