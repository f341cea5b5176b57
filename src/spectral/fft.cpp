#include "spectral/fft.hpp"

#include <cmath>
#include <utility>

namespace fw {

namespace {

constexpr float PI_F = 3.1415927410125732f;

// One transform with direction sign +1 (unscaled) or -1 (scaled by 1/n).
void fft(cfloat* x, int n, int sign) {
  if (n <= 0) return;
  int j = 0;
  for (int i = 0; i < n; ++i) {
    if (i < j) std::swap(x[i], x[j]);
    int m = n / 2;
    while (m >= 1 && j >= m) {
      j -= m;
      m /= 2;
    }
    j += m;
  }
  for (int half = 1; half < n; half *= 2) {
    for (int k = 0; k < half; ++k) {
      // The twiddle of each index is evaluated afresh: double-precision cosine and
      // sine of the single-precision angle, each rounded to single precision.
      float theta = static_cast<float>(sign * k) * PI_F / static_cast<float>(half);
      float wr = static_cast<float>(std::cos(static_cast<double>(theta)));
      float wi = static_cast<float>(std::sin(static_cast<double>(theta)));
      for (int i = k; i < n; i += 2 * half) {
        cfloat& a = x[i];
        cfloat& b = x[i + half];
        float tr = wr * b.re - wi * b.im;
        float ti = wr * b.im + wi * b.re;
        b.re = a.re - tr;
        b.im = a.im - ti;
        a.re = a.re + tr;
        a.im = a.im + ti;
      }
    }
  }
  if (sign < 0) {
    float fn = static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
      x[i].re = x[i].re / fn;
      x[i].im = x[i].im / fn;
    }
  }
}

}  // namespace

void fft_unscaled(cfloat* x, int n) { fft(x, n, +1); }
void fft_scaled(cfloat* x, int n) { fft(x, n, -1); }

}  // namespace fw
