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

impulse_responses::impulse_responses(const exact_oscillators& osc, std::size_t samples)
    : osc_(osc), samples_(samples), x_(osc.size()), v_(osc.size()) {}

std::size_t impulse_responses::full_length(std::size_t i) const {
  // The envelope exp(-h w t) falls below 1e-10 after 23.03 / (h w) s.
  std::size_t length = samples_ + osc_.tail(i);
  const double h = osc_.damping();
  if (h > 0.0) {
    const double fade = std::ceil(23.03 / (h * omega(osc_, i) * osc_.dt())) + 2.0;
    if (fade < static_cast<double>(length)) length = static_cast<std::size_t>(fade);
  }
  return length;
}

void impulse_responses::prepare(std::span<const std::size_t> periods, std::span<const std::size_t> lags,
                                int threads) {
  // The lags each period needs now; a response is extended by half again
  // at least, so that later peaks seldom need another extension.
  std::vector<std::size_t> need(osc_.size(), 0);
  for (std::size_t r = 0; r < periods.size(); ++r)
    need[periods[r]] = std::max(need[periods[r]], std::min(full_length(periods[r]), lags[r] + 1));
  std::vector<std::size_t> todo, to;
  for (std::size_t i = 0; i < need.size(); ++i)
    if (need[i] > x_[i].size()) {
      todo.push_back(i);
      to.push_back(std::min(full_length(i), std::max(need[i], x_[i].size() * 3 / 2)));
    }
  double work = 0.0;
  for (std::size_t t = 0; t < todo.size(); ++t) work += 8.0 * static_cast<double>(to[t] - x_[todo[t]].size());
  // Four periods a task, stepped together: four independent recurrences
  // keep the processor busy where one would wait on each multiplication.
  constexpr std::size_t B = 4;
  parallel_for((todo.size() + B - 1) / B, threads, work, [&](std::size_t task) {
    const std::size_t from = task * B, count = std::min(B, todo.size() - from);
    std::size_t begin[B] = {}, end[B] = {}, longest = 0;
    step_matrix m[B];
    double xs[B] = {}, vs[B] = {};
    double* px[B];
    double* pv[B];
    for (std::size_t b = 0; b < count; ++b) {
      const std::size_t i = todo[from + b];
      std::vector<double>& x = x_[i];
      std::vector<double>& v = v_[i];
      m[b] = osc_.step(i);
      begin[b] = x.size();
      end[b] = to[from + b];
      x.resize(end[b]);
      v.resize(end[b]);
      if (begin[b] == 0) {
        // The unit sample at lag 0 ends the step into it; the next step starts from it.
        x[0] = m[b].b12;
        v[0] = m[b].b22;
        begin[b] = 1;
      }
      xs[b] = x[begin[b] - 1];
      vs[b] = v[begin[b] - 1];
      px[b] = x.data();
      pv[b] = v.data();
      longest = std::max(longest, end[b] - begin[b]);
    }
    for (std::size_t u = 0; u < longest; ++u)
      for (std::size_t b = 0; b < count; ++b) {
        const std::size_t lag = begin[b] + u;
        if (lag >= end[b]) continue;
        const double g = lag == 1 ? 1.0 : 0.0;
        const double xn = m[b].a11 * xs[b] + m[b].a12 * vs[b] + m[b].b11 * g;
        const double vn = m[b].a21 * xs[b] + m[b].a22 * vs[b] + m[b].b21 * g;
        xs[b] = xn;
        vs[b] = vn;
        px[b][lag] = xn;
        pv[b][lag] = vn;
      }
  });
}

placed_wavelet place_wavelet(const wavelet& w, double dt, std::size_t n) {
  placed_wavelet p;
  p.shape = sample_wavelet(w, dt, n);
  // The record starts at rest whatever its first sample, so a first sample
  // acts differently from the others: the wavelet is kept off it.
  if (p.shape.first == 0 && !p.shape.values.empty()) {
    p.shape.values.erase(p.shape.values.begin());
    p.shape.first = 1;
  }
  const sampled_wavelet& f = p.shape;
  if (f.values.empty() || n < 2) return p;
  // The end of the record, as fitwave integrates it, summed sample by
  // sample: for acceleration linear between samples, sample j (a hat of area
  // dt about j dt) adds dt to the final velocity and dt (D - j dt) to the
  // final displacement, D = (n-1) dt; the last sample (half a hat) adds dt/2
  // and dt^2/6. The wavelet never holds sample 0.
  end_state e;
  double sum = 0.0, moment = 0.0;
  const double last = static_cast<double>(n - 1);
  for (std::size_t i = 0; i < f.values.size(); ++i) {
    sum += f.values[i];
    moment += f.values[i] * (last - static_cast<double>(f.first + i));
  }
  e.velocity = sum * dt;
  e.displacement = moment * dt * dt;
  if (f.first + f.values.size() == n) {
    e.velocity -= 0.5 * f.values.back() * dt;
    e.displacement += f.values.back() * dt * dt / 6.0;
  }
  const end_line l = end_line_of(e, dt, n);
  p.c0 = l.c0;
  p.c1 = l.c1;
  return p;
}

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
