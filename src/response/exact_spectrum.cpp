#include "response/exact_spectrum.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fw {

namespace {

// One step of length h: [x, v](t+h) = A [x, v](t) + B [a(t), a(t+h)].
struct step_matrix {
  double a11, a12, a21, a22, b11, b12, b21, b22;
};

step_matrix nigam_jennings(double w, double h, double dt) {
  const double root = std::sqrt(1.0 - h * h);
  const double wd = w * root;
  const double e = std::exp(-h * w * dt);
  const double s = std::sin(wd * dt);
  const double c = std::cos(wd * dt);
  const double r = h / root;
  const double w2 = w * w;
  const double w3 = w2 * w;
  const double p = (2.0 * h * h - 1.0) / (w2 * dt);
  const double q = 2.0 * h / (w3 * dt);
  step_matrix m;
  m.a11 = e * (r * s + c);
  m.a12 = e * s / wd;
  m.a21 = -w / root * e * s;
  m.a22 = e * (c - r * s);
  m.b11 = e * ((p + h / w) * s / wd + (q + 1.0 / w2) * c) - q;
  m.b12 = -e * (p * s / wd + q * c) - 1.0 / w2 + q;
  m.b21 = e * ((p + h / w) * (c - r * s) - (q + 1.0 / w2) * (wd * s + h * w * c)) + 1.0 / (w2 * dt);
  m.b22 = -e * (p * (c - r * s) - q * (wd * s + h * w * c)) - 1.0 / (w2 * dt);
  return m;
}

}  // namespace

void sdof_history(std::span<const double> acc, double dt, double period, double damping,
                  std::vector<double>& x, std::vector<double>& v) {
  const std::size_t n = acc.size();
  x.assign(n, 0.0);
  v.assign(n, 0.0);
  if (n == 0) return;
  const double w = 2.0 * std::numbers::pi / period;
  const step_matrix m = nigam_jennings(w, damping, dt);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    x[k + 1] = m.a11 * x[k] + m.a12 * v[k] + m.b11 * acc[k] + m.b12 * acc[k + 1];
    v[k + 1] = m.a21 * x[k] + m.a22 * v[k] + m.b21 * acc[k] + m.b22 * acc[k + 1];
  }
}

sdof_peaks sdof_peak_response(std::span<const double> acc, double dt, double period, double damping) {
  sdof_peaks peaks;
  const std::size_t n = acc.size();
  if (n == 0) return peaks;
  const double w = 2.0 * std::numbers::pi / period;
  const int sub = std::max(1, static_cast<int>(std::ceil(dt * 50.0 / period - 1e-9)));
  const double h = dt / sub;
  const step_matrix m = nigam_jennings(w, damping, h);
  const double cv = 2.0 * damping * w, cx = w * w;
  const std::size_t tail = static_cast<std::size_t>(std::ceil(period / dt)) + 1;
  double x = 0.0, v = 0.0;
  // The absolute acceleration x'' + a is -(2 h w x' + w^2 x).
  auto note = [&] {
    peaks.sd = std::max(peaks.sd, std::fabs(x));
    peaks.sv = std::max(peaks.sv, std::fabs(v));
    peaks.sa = std::max(peaks.sa, std::fabs(cv * v + cx * x));
  };
  for (std::size_t k = 0; k + 1 < n + tail; ++k) {
    const double a0 = k < n ? acc[k] : 0.0;
    const double a1 = k + 1 < n ? acc[k + 1] : 0.0;
    for (int j = 0; j < sub; ++j) {
      // The excitation at the ends of the sub-step, on the line from a0 to a1.
      const double f0 = static_cast<double>(j) / sub, f1 = static_cast<double>(j + 1) / sub;
      const double g0 = a0 + (a1 - a0) * f0, g1 = a0 + (a1 - a0) * f1;
      const double xn = m.a11 * x + m.a12 * v + m.b11 * g0 + m.b12 * g1;
      const double vn = m.a21 * x + m.a22 * v + m.b21 * g0 + m.b22 * g1;
      x = xn;
      v = vn;
      note();
    }
  }
  return peaks;
}

}  // namespace fw

namespace fitwave {

std::vector<spectrum_point> exact_spectrum(std::span<const double> acc, double dt,
                                           std::span<const double> periods, double damping) {
  std::vector<spectrum_point> out;
  out.reserve(periods.size());
  for (double t : periods) {
    const fw::sdof_peaks p = fw::sdof_peak_response(acc, dt, t, damping);
    const double w = 2.0 * std::numbers::pi / t;
    out.push_back({t, p.sd, p.sv, w * w * p.sd, p.sa});
  }
  return out;
}

std::vector<double> log_periods(double tmin, double tmax, int per_decade) {
  const double decades = std::log10(tmax / tmin);
  const int steps = std::max(1, static_cast<int>(std::ceil(decades * per_decade - 1e-9)));
  std::vector<double> t(static_cast<std::size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) t[i] = tmin * std::pow(10.0, decades * i / steps);
  t.front() = tmin;
  t.back() = tmax;
  return t;
}

}  // namespace fitwave
