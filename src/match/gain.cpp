#include "match/gain.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "fitwave/fitwave.hpp"
#include "match/end_correction.hpp"
#include "core/parallel.hpp"
#include "core/dot_product.hpp"

namespace fw {

namespace {

double omega(const exact_oscillators& osc, std::size_t i) { return 2.0 * std::numbers::pi / osc.period(i); }

// The state after a step of length tau from rest under ground acceleration
// linear from a0 to a1 [gal].
void from_rest(double w, double h, double tau, double a0, double a1, double& x, double& v) {
  x = v = 0.0;
  if (tau <= 0.0) return;
  const step_matrix m = nigam_jennings(w, h, tau);
  x = m.b11 * a0 + m.b12 * a1;
  v = m.b21 * a0 + m.b22 * a1;
}

// x [cm] of oscillator i at a peak (step k, part j) under the ground motion
// c0 + c1 t over the record of n samples (zero after it, linear in between):
// both excitations are linear over the record, so one exact step of the
// record's length gives the state, to rounding as the recurrence would.
struct line_x {
  double constant = 0.0;  // per gal
  double ramp = 0.0;      // per gal/s
};
line_x line_response(const exact_oscillators& osc, std::size_t i, std::size_t n, std::size_t k, int part) {
  const double w = omega(osc, i), h = osc.damping(), dt = osc.dt();
  const double t_end = static_cast<double>(n - 1) * dt;
  line_x out;
  for (int which = 0; which < 2; ++which) {
    auto a = [&](double t) { return which == 0 ? 1.0 : t; };
    double x = 0.0, v = 0.0, ak = 0.0, ak1 = 0.0;
    if (k + 1 <= n) {
      const double tk = static_cast<double>(k) * dt;
      from_rest(w, h, tk, a(0.0), a(tk), x, v);
      ak = a(tk);
      ak1 = k + 1 <= n - 1 ? a(static_cast<double>(k + 1) * dt) : 0.0;
    } else {
      from_rest(w, h, t_end, a(0.0), a(t_end), x, v);
      const step_matrix& s = osc.step(i);  // the last sample to the first of the tail
      const double xn = s.a11 * x + s.a12 * v + s.b11 * a(t_end);
      const double vn = s.a21 * x + s.a22 * v + s.b21 * a(t_end);
      x = xn;
      v = vn;
      if (k > n) {  // free vibration to sample k
        const step_matrix f = nigam_jennings(w, h, static_cast<double>(k - n) * dt);
        const double xf = f.a11 * x + f.a12 * v, vf = f.a21 * x + f.a22 * v;
        x = xf;
        v = vf;
      }
    }
    if (part > 0) {
      const exact_oscillators::point_coefficients p = osc.point(i, part);
      x = p.m11 * x + p.m12 * v + p.p * ak + p.q * ak1;
    }
    (which == 0 ? out.constant : out.ramp) = x;
  }
  return out;
}

// The wavelet's value at sample m, zero outside its support.
double value_at(const sampled_wavelet& f, std::size_t m) {
  return m >= f.first && m - f.first < f.values.size() ? f.values[m - f.first] : 0.0;
}

}  // namespace

std::vector<double> gain_matrix(const exact_oscillators& osc, const impulse_responses& impulses,
                                std::span<const std::size_t> rows,
                                std::span<const displacement_peak> points,
                                std::span<const placed_wavelet> columns, std::size_t n, int threads) {
  const std::size_t m = rows.size(), cols = columns.size();
  std::vector<double> c(m * cols, 0.0);
  double support = 0.0;
  for (const placed_wavelet& p : columns) support += static_cast<double>(p.shape.values.size());
  parallel_for(m, threads, 2.0 * support * static_cast<double>(m), [&](std::size_t r) {
    const std::size_t i = rows[r];
    const displacement_peak& pk = points[r];
    const std::size_t k = pk.step;
    const int part = pk.part;
    const std::span<const double> kx = impulses.x(i), kv = impulses.v(i);
    const std::size_t length = kx.size();  // all lags to k, or all that matter
    // The response at sample k to a unit at sample q is kx[k - q]; laid out
    // by q over the samples that reach k, so each column is one dot product.
    const std::size_t q0 = k + 1 > length ? k + 1 - length : 0;
    const std::size_t q1 = std::min(k, n - 1);  // last sample that acts (inclusive)
    std::vector<double> row;
    exact_oscillators::point_coefficients pc{1.0, 0.0, 0.0, 0.0};
    if (part > 0) pc = osc.point(i, part);
    if (q1 >= q0) {
      row.resize(q1 - q0 + 1);
      for (std::size_t q = q0; q <= q1; ++q)
        row[q - q0] = part > 0 ? pc.m11 * kx[k - q] + pc.m12 * kv[k - q] : kx[k - q];
    }
    const line_x line = line_response(osc, i, n, k, part);
    const double w2 = omega(osc, i) * omega(osc, i);
    for (std::size_t j = 0; j < cols; ++j) {
      const sampled_wavelet& f = columns[j].shape;
      double x = 0.0;
      if (!f.values.empty() && q1 >= q0) {
        const std::size_t lo = std::max(q0, f.first), hi = std::min(q1, f.first + f.values.size() - 1);
        if (hi >= lo) x = dot(&row[lo - q0], &f.values[lo - f.first], hi - lo + 1);
      }
      if (part > 0) x += pc.p * value_at(f, k) + (k + 1 < n ? pc.q * value_at(f, k + 1) : 0.0);
      x -= columns[j].c0 * line.constant + columns[j].c1 * line.ramp;
      c[r * cols + j] = w2 * x;
    }
  });
  return c;
}

std::vector<double> regularised_solve(std::span<const double> c, std::span<const double> r,
                                      std::size_t m, double lambda) {
  std::vector<double> s(m, 0.0);
  for (std::size_t j = 0; j < m; ++j) {
    double q = 0.0;
    for (std::size_t i = 0; i < m; ++i) q += c[i * m + j] * c[i * m + j];
    s[j] = q > 0.0 ? std::sqrt(q) : 1.0;
  }
  // Normal equations of the scaled system, (Cs' Cs + lambda I) y = Cs' r,
  // from the columns of C laid out as rows.
  std::vector<double> ct(m * m);
  for (std::size_t i = 0; i < m; ++i)
    for (std::size_t j = 0; j < m; ++j) ct[j * m + i] = c[i * m + j];
  std::vector<double> a(m * m), y(m, 0.0);
  for (std::size_t p = 0; p < m; ++p) {
    const double* cp = &ct[p * m];
    for (std::size_t q = 0; q <= p; ++q) {
      const double sum = dot(cp, &ct[q * m], m);
      a[p * m + q] = a[q * m + p] = sum / (s[p] * s[q]) + (p == q ? lambda : 0.0);
    }
    y[p] = dot(cp, r.data(), m) / s[p];
  }
  // Cholesky: the matrix is symmetric and at least lambda on the diagonal.
  for (std::size_t j = 0; j < m; ++j) {
    double d = a[j * m + j];
    for (std::size_t k = 0; k < j; ++k) d -= a[j * m + k] * a[j * m + k];
    d = std::sqrt(std::max(d, lambda * 1e-12));
    a[j * m + j] = d;
    for (std::size_t i = j + 1; i < m; ++i) {
      double e = a[i * m + j];
      for (std::size_t k = 0; k < j; ++k) e -= a[i * m + k] * a[j * m + k];
      a[i * m + j] = e / d;
    }
  }
  for (std::size_t i = 0; i < m; ++i) {
    double e = y[i];
    for (std::size_t k = 0; k < i; ++k) e -= a[i * m + k] * y[k];
    y[i] = e / a[i * m + i];
  }
  for (std::size_t i = m; i-- > 0;) {
    double e = y[i];
    for (std::size_t k = i + 1; k < m; ++k) e -= a[k * m + i] * y[k];
    y[i] = e / a[i * m + i];
  }
  for (std::size_t j = 0; j < m; ++j) y[j] /= s[j];
  return y;
}

}  // namespace fw
