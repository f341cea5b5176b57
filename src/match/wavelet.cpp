#include "match/wavelet.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fw {

namespace {

// Envelope exp(-(s/gamma)^2) below 1e-8 beyond |s| = sqrt(ln 1e8) gamma.
const double reach = std::sqrt(std::log(1e8));

double shift(const wavelet& w) {
  const double root = std::sqrt(1.0 - w.damping * w.damping);
  return std::atan2(root, w.damping) / (2.0 * std::numbers::pi * w.frequency * root);
}

}  // namespace

double wavelet_width(double frequency) { return 1.178 * std::pow(frequency, -0.93); }

double wavelet_value(const wavelet& w, double t) {
  const double wd = 2.0 * std::numbers::pi * w.frequency * std::sqrt(1.0 - w.damping * w.damping);
  const double s = t - w.peak_time + shift(w);
  const double q = s / wavelet_width(w.frequency);
  return std::cos(wd * s) * std::exp(-q * q);
}

sampled_wavelet sample_wavelet(const wavelet& w, double dt, std::size_t n) {
  sampled_wavelet out;
  if (n == 0) return out;
  const double centre = w.peak_time - shift(w);  // where s = 0
  const double half = reach * wavelet_width(w.frequency);
  const double lo = std::ceil((centre - half) / dt), hi = std::floor((centre + half) / dt);
  const double last = static_cast<double>(n - 1);
  const double from = std::clamp(lo, 0.0, last), to = std::clamp(hi, 0.0, last);
  if (hi < 0.0 || lo > last || to < from) return out;
  out.first = static_cast<std::size_t>(from);
  const std::size_t count = static_cast<std::size_t>(to) - out.first + 1;
  out.values.resize(count);
  const double wd = 2.0 * std::numbers::pi * w.frequency * std::sqrt(1.0 - w.damping * w.damping);
  const double gamma = wavelet_width(w.frequency);
  // Cosine and envelope by recurrence from the first sample: a rotation by
  // wd dt, and exp(-q^2) whose ratio from sample to sample falls by
  // exp(-2 (dt / gamma)^2) each step. Over the support (at most some 10^4
  // samples) they drift from the closed form by about 1e-12.
  const double s0 = static_cast<double>(out.first) * dt - centre, q0 = s0 / gamma, d = dt / gamma;
  double c = std::cos(wd * s0), sn = std::sin(wd * s0);
  const double rc = std::cos(wd * dt), rs = std::sin(wd * dt);
  double envelope = std::exp(-q0 * q0), ratio = std::exp(-(2.0 * q0 * d + d * d));
  const double shrink = std::exp(-2.0 * d * d);
  for (std::size_t i = 0; i < count; ++i) {
    out.values[i] = c * envelope;
    const double cn = c * rc - sn * rs;
    sn = sn * rc + c * rs;
    c = cn;
    envelope *= ratio;
    ratio *= shrink;
  }
  return out;
}

}  // namespace fw
