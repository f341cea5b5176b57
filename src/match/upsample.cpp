#include "match/upsample.hpp"

#include <kissfft.hh>

#include <cmath>
#include <complex>
#include <numbers>

namespace fw {

using cplx = std::complex<double>;

std::vector<double> upsample(std::span<const double> acc, int k) {
  const std::size_t n = acc.size();
  if (k <= 1 || n < 2) return std::vector<double>(acc.begin(), acc.end());
  std::size_t m = 2;
  while (m < 2 * n) m *= 2;
  // kissfft in double precision: forward with sign -1, inverse +1, unscaled.
  const kissfft<double> forward(m, false), inverse(m, true);
  std::vector<cplx> padded(m), x(m);
  for (std::size_t i = 0; i < n; ++i) padded[i] = acc[i];
  forward.transform(padded.data(), x.data());
  const std::size_t half = m / 2, count = static_cast<std::size_t>(k) * (n - 1) + 1;
  std::vector<double> out(count);
  const double scale = 1.0 / static_cast<double>(m);
  for (std::size_t i = 0; i < n; ++i) out[static_cast<std::size_t>(k) * i] = acc[i];
  // The samples r/k of a step after the old ones: the transform shifted by
  // that fraction of a sample (each frequency turned by its phase, the
  // Nyquist bin, split evenly between both signs, by the cosine), inverted.
  std::vector<cplx> z(m), shifted(m);
  for (int r = 1; r < k; ++r) {
    const double shift = static_cast<double>(r) / k;
    for (std::size_t j = 1; j < half; ++j) {
      const double angle = 2.0 * std::numbers::pi * static_cast<double>(j) * shift / static_cast<double>(m);
      const cplx turn(std::cos(angle), std::sin(angle));
      z[j] = x[j] * turn;
      z[m - j] = x[m - j] * std::conj(turn);
    }
    z[0] = x[0];
    z[half] = x[half] * std::cos(std::numbers::pi * shift);
    inverse.transform(z.data(), shifted.data());
    for (std::size_t i = 0; i + 1 < n; ++i) out[static_cast<std::size_t>(k) * i + r] = shifted[i].real() * scale;
  }
  return out;
}

}  // namespace fw
