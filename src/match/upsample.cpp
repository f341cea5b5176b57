#include "match/upsample.hpp"

#include <cmath>
#include <complex>
#include <numbers>

namespace fw {

namespace {

using cplx = std::complex<double>;

// In-place radix-2 transform, sign -1 forward, +1 inverse (unscaled); the
// length is a power of two.
void fft(std::vector<cplx>& a, int sign) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Twiddles from the cosine and sine of each angle, not from repeated
  // products, so their error does not grow with the length.
  std::vector<cplx> w(n / 2);
  for (std::size_t k = 0; k < n / 2; ++k) {
    const double angle = sign * 2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
    w[k] = {std::cos(angle), std::sin(angle)};
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::size_t step = n / len;
    for (std::size_t i = 0; i < n; i += len)
      for (std::size_t j = 0; j < len / 2; ++j) {
        const cplx u = a[i + j], v = a[i + j + len / 2] * w[j * step];
        a[i + j] = u + v;
        a[i + j + len / 2] = u - v;
      }
  }
}

}  // namespace

std::vector<double> upsample(std::span<const double> acc, int k) {
  const std::size_t n = acc.size();
  if (k <= 1 || n < 2) return std::vector<double>(acc.begin(), acc.end());
  std::size_t m = 2;
  while (m < 2 * n) m *= 2;
  std::vector<cplx> x(m);
  for (std::size_t i = 0; i < n; ++i) x[i] = acc[i];
  fft(x, -1);
  const std::size_t half = m / 2, count = static_cast<std::size_t>(k) * (n - 1) + 1;
  std::vector<double> out(count);
  const double scale = 1.0 / static_cast<double>(m);
  for (std::size_t i = 0; i < n; ++i) out[static_cast<std::size_t>(k) * i] = acc[i];
  // The samples r/k of a step after the old ones: the transform shifted by
  // that fraction of a sample (each frequency turned by its phase, the
  // Nyquist bin, split evenly between both signs, by the cosine), inverted.
  std::vector<cplx> z(m);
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
    fft(z, +1);
    for (std::size_t i = 0; i + 1 < n; ++i) out[static_cast<std::size_t>(k) * i + r] = z[i].real() * scale;
  }
  return out;
}

}  // namespace fw
