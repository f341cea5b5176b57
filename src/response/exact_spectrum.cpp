#include "response/exact_spectrum.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "core/parallel.hpp"
#include "core/text_format.hpp"

// The vector helpers below are always inlined into the kernels compiled for
// each instruction set, so no vector ever crosses a call.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace fw {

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

namespace {

// Sample steps cut into parts of at most period/50, and the free vibration
// of one period (and a sample) after the record.
int parts_per_step(double dt, double period) {
  return std::max(1, static_cast<int>(std::ceil(dt * 50.0 / period - 1e-9)));
}
std::size_t tail_samples(double dt, double period) {
  return static_cast<std::size_t>(std::ceil(period / dt)) + 1;
}

}  // namespace

sdof_peaks sdof_peak_response(std::span<const double> acc, double dt, double period, double damping) {
  sdof_peaks peaks;
  const std::size_t n = acc.size();
  if (n == 0) return peaks;
  const double w = 2.0 * std::numbers::pi / period;
  const int sub = parts_per_step(dt, period);
  const double h = dt / sub;
  const step_matrix m = nigam_jennings(w, damping, h);
  const double cv = 2.0 * damping * w, cx = w * w;
  const std::size_t tail = tail_samples(dt, period);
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

// ------------------------------------------------------- the vector kernel
//
// A group's coefficient table holds, lane by lane (coefficient c of lane l at
// c * width + l):
//   0..7    the sample step: a11 a12 a21 a22 b11 b12 b21 b22
//   8, 9    w^2 and 2 h w (the absolute acceleration is -(2 h w x' + w^2 x))
//   10      the free-vibration tail in samples
//   11, 12  1 / wd and h w / wd, wd = w sqrt(1 - h^2): the amplitude of the
//           free vibration from (x, v) is sqrt(x^2 + ((v + h w x) / wd)^2)
//   13      the most a unit ground acceleration over one step can move x
//           from rest: the integral of |impulse response| over dt
//   14 + 8 s + 0..7, for every point s between samples (s = 0 .. slots-1):
//           m11 m12 p q for x and m21 m22 r u for x' at k dt + (s+1) dt / sub:
//             x = m11 x_k + m12 v_k + p a_k + q a_k+1.
// A lane with fewer points than the group's slots gets the identity
// (m11 = 1, the rest 0) in the others: it evaluates to the state at the
// sample, already seen, and so never changes a peak.
namespace {

constexpr int STEP = 0, CX = 8, CV = 9, TAIL = 10, INV_WD = 11, HW_WD = 12, PHI = 13, SLOTS = 14, PER_SLOT = 8;

template <int W>
struct lanes {
  typedef double v __attribute__((vector_size(W * 8)));
  typedef long long m __attribute__((vector_size(W * 8)));
};

template <int W>
[[gnu::always_inline]] inline typename lanes<W>::v load(const double* p) {
  typename lanes<W>::v x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

template <int W>
[[gnu::always_inline]] inline typename lanes<W>::v vabs(const typename lanes<W>::v& x) {
  using M = typename lanes<W>::m;
  return (typename lanes<W>::v)((M)x & (M{} + 0x7fffffffffffffffLL));
}

// The largest lane.
template <int W>
[[gnu::always_inline]] inline double lane_max(const typename lanes<W>::v& lanes_in) {
  using V = typename lanes<W>::v;
  V x = lanes_in;
  if constexpr (W == 8) {
    const V h = __builtin_shufflevector(x, x, 4, 5, 6, 7, 0, 1, 2, 3);
    x = x > h ? x : h;
    const V q = __builtin_shufflevector(x, x, 2, 3, 0, 1, 6, 7, 4, 5);
    x = x > q ? x : q;
  } else if constexpr (W == 4) {
    const V q = __builtin_shufflevector(x, x, 2, 3, 0, 1);
    x = x > q ? x : q;
  }
  const double a = x[0], b = x[1];
  return a > b ? a : b;
}

// Peak |x| with its sign and place, for one group: the state carried from
// step to step.
template <int W>
struct displacement_state {
  using V = typename lanes<W>::v;
  V a11, a12, a21, a22, b11, b12, b21, b22;
  V limit, inv_wd, hw_wd, phi, one;
  const double* c;
  int slots;
  double stride;
  double* xs;  // x at the points of a step, slot by slot
  V x{}, v{}, best{}, sx{}, code{};
};

// Step k, from sample k to k+1, with ground acceleration g0 to g1. In the
// tail (past the record's last step) a lane may have ended: it gets an
// infinite bar, which nothing passes.
template <int W, bool Tail>
[[gnu::always_inline]] inline void displacement_step(displacement_state<W>& st, double kd, double g0,
                                                     double g1) {
  using V = typename lanes<W>::v;
  const double* c = st.c;
  const int slots = st.slots;
  const V x = st.x, v = st.v;
  V bar = st.best;
  if constexpr (Tail) bar = (V{} + kd) < st.limit ? st.best : V{} + HUGE_VAL;
  const V xn = (st.a11 * x + st.a12 * v) + (st.b11 * g0 + st.b12 * g1);
  const V vn = (st.a21 * x + st.a22 * v) + (st.b21 * g0 + st.b22 * g1);
  const V an = vabs<W>(xn);
  if (slots == 0) {
    // Only the samples: a blend a step is cheaper than a test.
    const V up = an > bar ? st.one : V{};
    st.sx = up > 0.0 ? xn : st.sx;
    st.code = up > 0.0 ? V{} + (kd + 1.0) : st.code;
    st.best = up > 0.0 ? an : st.best;
    st.x = xn;
    st.v = vn;
    return;
  }
  if (slots > 1) {
    // Nothing in the step can pass the bar unless its bound does: within
    // the step x stays within the amplitude of the free vibration from
    // (x, v) plus what the ground can add, phi max(|g0|, |g1|). The sample
    // at the step's end is within it too, so a step that cannot pass needs
    // no more work.
    const V b = st.inv_wd * v + st.hw_wd * x;
    const V e2 = x * x + b * b;
    const V room = bar * (1.0 - 1e-12) - st.phi * std::max(std::fabs(g0), std::fabs(g1));
    const V t = room < 0.0 ? st.one : e2 - room * room;
    if (!(lane_max<W>(t) > 0.0)) {
      st.x = xn;
      st.v = vn;
      return;
    }
  }
  V high = an;
  for (int s = 0; s < slots; ++s) {
    const double* q = c + (SLOTS + PER_SLOT * s) * W;
    const V xj = (load<W>(q) * x + load<W>(q + W) * v) + (load<W>(q + 2 * W) * g0 + load<W>(q + 3 * W) * g1);
    std::memcpy(st.xs + static_cast<std::size_t>(s) * W, &xj, sizeof xj);
    const V a = vabs<W>(xj);
    high = a > high ? a : high;
  }
  if (lane_max<W>(high - bar) > 0.0) {
    const V base = V{} + kd * st.stride;
    for (int s = 0; s < slots; ++s) {
      const V xj = load<W>(st.xs + static_cast<std::size_t>(s) * W);
      const V a = vabs<W>(xj);
      const V up = a > bar ? st.one : V{};
      bar = a > bar ? a : bar;
      st.sx = up > 0.0 ? xj : st.sx;
      st.code = up > 0.0 ? base + static_cast<double>(s + 1) : st.code;
    }
    const V up = an > bar ? st.one : V{};
    st.sx = up > 0.0 ? xn : st.sx;
    st.code = up > 0.0 ? base + st.stride : st.code;
    bar = an > bar ? an : bar;
    if constexpr (Tail)
      st.best = (V{} + kd) < st.limit ? bar : st.best;
    else
      st.best = bar;
  }
  st.x = xn;
  st.v = vn;
}

template <int W>
[[gnu::always_inline]] inline void displacement_start(displacement_state<W>& st, const exact_oscillators::group& g,
                                                      std::size_t n, std::vector<double>& xs) {
  const double* c = g.c.data();
  st.c = c;
  st.a11 = load<W>(c + 0 * W), st.a12 = load<W>(c + 1 * W), st.a21 = load<W>(c + 2 * W);
  st.a22 = load<W>(c + 3 * W), st.b11 = load<W>(c + 4 * W), st.b12 = load<W>(c + 5 * W);
  st.b21 = load<W>(c + 6 * W), st.b22 = load<W>(c + 7 * W);
  // Lane l is followed while k < n - 1 + tail_l.
  st.limit = load<W>(c + TAIL * W) + static_cast<double>(n - 1);
  st.inv_wd = load<W>(c + INV_WD * W), st.hw_wd = load<W>(c + HW_WD * W), st.phi = load<W>(c + PHI * W);
  st.one = typename lanes<W>::v{} + 1.0;
  st.slots = g.slots;
  st.stride = g.slots + 1;
  xs.assign(static_cast<std::size_t>(g.slots) * W, 0.0);
  st.xs = xs.data();
}

template <int W>
[[gnu::always_inline]] inline void displacement_tail(displacement_state<W>& st, const exact_oscillators::group& g,
                                                     const double* acc, std::size_t n, double* out) {
  // Past the record's last step: the last sample to zero, then zero.
  double kd = static_cast<double>(n - 1);
  const std::size_t steps = n - 1 + g.tail;
  for (std::size_t k = n - 1; k < steps; ++k, kd += 1.0)
    displacement_step<W, true>(st, kd, k < n ? acc[k] : 0.0, 0.0);
  std::memcpy(out, &st.best, sizeof st.best);
  std::memcpy(out + W, &st.sx, sizeof st.sx);
  std::memcpy(out + 2 * W, &st.code, sizeof st.code);
}

// Peak |x| with its sign and place, for one or two groups stepped together
// (two independent recurrences keep the processor busy where one would wait
// on its own results). `out` receives, per group, W peaks, W signed values
// and W codes: (k + 1) (slots + 1) for a peak at sample k + 1 and
// k (slots + 1) + s + 1 for one at point s of step k.
template <int W>
[[gnu::always_inline]] inline void displacement_groups(const exact_oscillators::group* g0,
                                                       const exact_oscillators::group* g1,
                                                       const double* acc, std::size_t n, double* out) {
  displacement_state<W> a, b;
  std::vector<double> xa, xb;
  displacement_start<W>(a, *g0, n, xa);
  // Every tail is at least two samples: each lane runs through the record.
  double kd = 0.0;
  if (g1) {
    displacement_start<W>(b, *g1, n, xb);
    for (std::size_t k = 0; k + 1 < n; ++k, kd += 1.0) {
      displacement_step<W, false>(a, kd, acc[k], acc[k + 1]);
      displacement_step<W, false>(b, kd, acc[k], acc[k + 1]);
    }
    displacement_tail<W>(b, *g1, acc, n, out + 3 * W);
  } else {
    for (std::size_t k = 0; k + 1 < n; ++k, kd += 1.0) displacement_step<W, false>(a, kd, acc[k], acc[k + 1]);
  }
  displacement_tail<W>(a, *g0, acc, n, out);
}

// Peak |x|, |x'| and |x'' + a|.
template <int W>
[[gnu::always_inline]] inline void peaks_group(const exact_oscillators::group& g, const double* acc,
                                               std::size_t n, double* sd_out, double* sv_out,
                                               double* sa_out) {
  using V = typename lanes<W>::v;
  const double* c = g.c.data();
  const V a11 = load<W>(c + 0 * W), a12 = load<W>(c + 1 * W), a21 = load<W>(c + 2 * W),
          a22 = load<W>(c + 3 * W), b11 = load<W>(c + 4 * W), b12 = load<W>(c + 5 * W),
          b21 = load<W>(c + 6 * W), b22 = load<W>(c + 7 * W);
  const V cx = load<W>(c + CX * W), cv = load<W>(c + CV * W);
  const V limit = load<W>(c + TAIL * W) + static_cast<double>(n - 1);
  const V one = V{} + 1.0;
  const int slots = g.slots;
  V x{}, v{}, sd{}, sv{}, sa{};
  const std::size_t steps = n - 1 + g.tail;
  for (std::size_t k = 0; k < steps; ++k) {
    const double g0 = k < n ? acc[k] : 0.0;
    const double g1 = k + 1 < n ? acc[k + 1] : 0.0;
    V hx{}, hv{}, ha{};
    for (int s = 0; s < slots; ++s) {
      const double* q = c + (SLOTS + PER_SLOT * s) * W;
      const V xj = (load<W>(q) * x + load<W>(q + W) * v) + (load<W>(q + 2 * W) * g0 + load<W>(q + 3 * W) * g1);
      const V vj = (load<W>(q + 4 * W) * x + load<W>(q + 5 * W) * v) +
                   (load<W>(q + 6 * W) * g0 + load<W>(q + 7 * W) * g1);
      const V ax = vabs<W>(xj), av = vabs<W>(vj), aa = vabs<W>(cv * vj + cx * xj);
      hx = ax > hx ? ax : hx;
      hv = av > hv ? av : hv;
      ha = aa > ha ? aa : ha;
    }
    const V xn = (a11 * x + a12 * v) + (b11 * g0 + b12 * g1);
    const V vn = (a21 * x + a22 * v) + (b21 * g0 + b22 * g1);
    const V ax = vabs<W>(xn), av = vabs<W>(vn), aa = vabs<W>(cv * vn + cx * xn);
    hx = ax > hx ? ax : hx;
    hv = av > hv ? av : hv;
    ha = aa > ha ? aa : ha;
    // A lane past its tail keeps its peaks.
    const V live = (V{} + static_cast<double>(k)) < limit ? one : V{};
    hx = live > 0.0 ? hx : V{};
    hv = live > 0.0 ? hv : V{};
    ha = live > 0.0 ? ha : V{};
    sd = hx > sd ? hx : sd;
    sv = hv > sv ? hv : sv;
    sa = ha > sa ? ha : sa;
    x = xn;
    v = vn;
  }
  std::memcpy(sd_out, &sd, sizeof sd);
  std::memcpy(sv_out, &sv, sizeof sv);
  std::memcpy(sa_out, &sa, sizeof sa);
}

// The same kernels compiled for each instruction set; chosen at run time.
__attribute__((target("avx512f"))) void displacement_avx512(const exact_oscillators::group* g0,
                                                            const exact_oscillators::group* g1,
                                                            const double* acc, std::size_t n, double* out) {
  displacement_groups<8>(g0, g1, acc, n, out);
}
__attribute__((target("avx"))) void displacement_avx(const exact_oscillators::group* g0,
                                                     const exact_oscillators::group* g1, const double* acc,
                                                     std::size_t n, double* out) {
  displacement_groups<4>(g0, g1, acc, n, out);
}
void displacement_sse2(const exact_oscillators::group* g0, const exact_oscillators::group* g1,
                       const double* acc, std::size_t n, double* out) {
  displacement_groups<2>(g0, g1, acc, n, out);
}
__attribute__((target("avx512f"))) void peaks_avx512(const exact_oscillators::group& g,
                                                     const double* acc, std::size_t n, double* d,
                                                     double* v, double* a) {
  peaks_group<8>(g, acc, n, d, v, a);
}
__attribute__((target("avx"))) void peaks_avx(const exact_oscillators::group& g, const double* acc,
                                              std::size_t n, double* d, double* v, double* a) {
  peaks_group<4>(g, acc, n, d, v, a);
}
void peaks_sse2(const exact_oscillators::group& g, const double* acc, std::size_t n, double* d,
                double* v, double* a) {
  peaks_group<2>(g, acc, n, d, v, a);
}

// The integral of |exp(-a s) sin(b s)| / b over 0 <= s <= tau, half-wave by
// half-wave from the antiderivative of exp(-a s) sin(b s).
double impulse_reach(double a, double b, double tau) {
  auto prim = [&](double s) { return (b - std::exp(-a * s) * (a * std::sin(b * s) + b * std::cos(b * s))) / (a * a + b * b); };
  const double half = std::numbers::pi / b;
  double sum = 0.0, from = 0.0;
  while (from < tau) {
    const double to = std::min(tau, from + half);
    sum += std::fabs(prim(to) - prim(from));
    from = to;
  }
  return sum / b;
}

constexpr int MAX_WIDTH = 8;

}  // namespace

exact_oscillators::exact_oscillators(double dt, std::span<const double> periods, double damping)
    : dt_(dt), damping_(damping), period_(periods.begin(), periods.end()) {
  if (!(dt > 0.0) || !std::isfinite(dt))
    throw fitwave::error(fitwave::error_kind::bad_input, "the sampling interval must be a number above 0 s");
  if (!(damping >= 0.0 && damping < 1.0))
    throw fitwave::error(fitwave::error_kind::bad_input, "the damping ratio must be from 0 to below 1");
  for (double t : period_) {
    if (!(t > 0.0) || !std::isfinite(t))
      throw fitwave::error(fitwave::error_kind::bad_input, "a period of the spectrum is not a number above 0 s");
    if (dt * 50.0 / t > 1e5)
      throw fitwave::error(fitwave::error_kind::bad_input, "the period " + std::to_string(t) + " s is too short for the sampling interval " +
                                  std::to_string(dt) + " s");
    if (t / dt > 1e9)
      throw fitwave::error(fitwave::error_kind::bad_input, "the period " + std::to_string(t) + " s is too long for the sampling interval " +
                                  std::to_string(dt) + " s");
  }
  isa_ = best_isa_level();
  width_ = isa_ == isa_level::avx512f ? 8 : isa_ == isa_level::avx ? 4 : 2;
  const std::size_t np = period_.size();
  for (std::size_t i = 0; i < np; ++i) {
    const double w = 2.0 * std::numbers::pi / period_[i];
    sub_.push_back(parts_per_step(dt, period_[i]));
    tail_.push_back(tail_samples(dt, period_[i]));
    step_.push_back(nigam_jennings(w, damping, dt));
    reach_.push_back(impulse_reach(damping * w, w * std::sqrt(1.0 - damping * damping), dt) * (1.0 + 1e-9));
  }
  const int W = width_;
  for (std::size_t first = 0; first < np; first += static_cast<std::size_t>(W)) {
    group g;
    g.first = first;
    g.count = static_cast<int>(std::min<std::size_t>(W, np - first));
    for (int l = 0; l < g.count; ++l) {
      g.slots = std::max(g.slots, sub_[first + l] - 1);
      g.tail = std::max(g.tail, tail_[first + l]);
    }
    g.c.assign(static_cast<std::size_t>(SLOTS + PER_SLOT * g.slots) * W, 0.0);
    for (int l = 0; l < W; ++l) {
      const std::size_t i = first + std::min(l, g.count - 1);
      const double w = 2.0 * std::numbers::pi / period_[i];
      auto put = [&](int coef, double value) { g.c[static_cast<std::size_t>(coef) * W + l] = value; };
      const step_matrix& m = step_[i];
      const double st[8] = {m.a11, m.a12, m.a21, m.a22, m.b11, m.b12, m.b21, m.b22};
      for (int q = 0; q < 8; ++q) put(STEP + q, st[q]);
      put(CX, w * w);
      put(CV, 2.0 * damping * w);
      put(TAIL, static_cast<double>(tail_[i]));
      const double wd = w * std::sqrt(1.0 - damping * damping);
      put(INV_WD, 1.0 / wd);
      put(HW_WD, damping * w / wd);
      put(PHI, reach_[i]);
      for (int s = 0; s < g.slots; ++s) {
        const int base = SLOTS + PER_SLOT * s;
        if (s + 1 < sub_[i]) {
          const double f = static_cast<double>(s + 1) / sub_[i];
          const step_matrix p = nigam_jennings(w, damping, dt * (s + 1) / sub_[i]);
          const double coef[8] = {p.a11, p.a12, p.b11 + p.b12 * (1.0 - f), p.b12 * f,
                                  p.a21, p.a22, p.b21 + p.b22 * (1.0 - f), p.b22 * f};
          for (int q = 0; q < 8; ++q) put(base + q, coef[q]);
        } else {
          put(base + 0, 1.0);  // x and x' of the sample: the identity
          put(base + 5, 1.0);
        }
      }
    }
    groups_.push_back(std::move(g));
  }
}

exact_oscillators::point_coefficients exact_oscillators::point(std::size_t i, int part) const {
  const double w = 2.0 * std::numbers::pi / period_[i];
  const double f = static_cast<double>(part) / sub_[i];
  const step_matrix p = nigam_jennings(w, damping_, dt_ * part / sub_[i]);
  return {p.a11, p.a12, p.b11 + p.b12 * (1.0 - f), p.b12 * f};
}

// Runs every group once, the costliest first, each thread taking the next
// group left. A group's result depends only on its periods and the record.
template <class Run>
void exact_oscillators::run_groups(std::size_t n, int threads, bool full, const Run& run) const {
  const std::size_t ng = groups_.size();
  if (ng == 0) return;
  std::vector<std::size_t> order(ng);
  std::vector<double> cost(ng);
  double total = 0.0;
  for (std::size_t i = 0; i < ng; ++i) {
    order[i] = i;
    cost[i] = static_cast<double>(n + groups_[i].tail) * (4.0 + (full ? 3.0 : 1.0) * groups_[i].slots);
    total += cost[i];
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cost[a] > cost[b]; });
  // The displacement kernel takes groups two at a time, neighbours in cost.
  const std::size_t per_task = full ? 1 : 2, tasks = (ng + per_task - 1) / per_task;
  // A helper thread costs some 50 microseconds to start: below some 2e5
  // vector steps (1e6 operations) it does not pay.
  parallel_for(tasks, threads, 5.0 * total, [&](std::size_t j) {
    const std::size_t first = j * per_task;
    run(&groups_[order[first]], first + 1 < ng && per_task == 2 ? &groups_[order[first + 1]] : nullptr);
  });
}

void exact_oscillators::displacement_peaks(std::span<const double> acc,
                                           std::span<displacement_peak> out, int threads) const {
  const std::size_t n = acc.size();
  for (displacement_peak& p : out) p = displacement_peak{};
  if (n == 0) return;
  run_groups(n, threads, false, [&](const group* g0, const group* g1) {
    alignas(64) double res[6 * MAX_WIDTH];
    if (isa_ == isa_level::avx512f)
      displacement_avx512(g0, g1, acc.data(), n, res);
    else if (isa_ == isa_level::avx)
      displacement_avx(g0, g1, acc.data(), n, res);
    else
      displacement_sse2(g0, g1, acc.data(), n, res);
    for (int which = 0; which < (g1 ? 2 : 1); ++which) {
      const group& g = which == 0 ? *g0 : *g1;
      const double* best = res + 3 * width_ * which;
      const double* x = best + width_;
      const double* code = best + 2 * width_;
      const std::size_t stride = static_cast<std::size_t>(g.slots) + 1;
      for (int l = 0; l < g.count; ++l) {
        displacement_peak& p = out[g.first + l];
        const std::size_t at = static_cast<std::size_t>(code[l]);
        p.sd = best[l];
        p.x = x[l];
        p.step = at / stride;
        p.part = static_cast<int>(at % stride);
        p.time = static_cast<double>(p.step) * dt_ + dt_ * p.part / sub_[g.first + l];
      }
    }
  });
}

void exact_oscillators::peaks(std::span<const double> acc, std::span<sdof_peaks> out, int threads) const {
  const std::size_t n = acc.size();
  for (sdof_peaks& p : out) p = sdof_peaks{};
  if (n == 0) return;
  run_groups(n, threads, true, [&](const group* one, const group*) {
    const group& g = *one;
    alignas(64) double sd[MAX_WIDTH], sv[MAX_WIDTH], sa[MAX_WIDTH];
    if (isa_ == isa_level::avx512f)
      peaks_avx512(g, acc.data(), n, sd, sv, sa);
    else if (isa_ == isa_level::avx)
      peaks_avx(g, acc.data(), n, sd, sv, sa);
    else
      peaks_sse2(g, acc.data(), n, sd, sv, sa);
    for (int l = 0; l < g.count; ++l) out[g.first + l] = {sd[l], sv[l], sa[l]};
  });
}

std::string damping_refusal(double damping) {
  using fitwave::largest_damping, fitwave::smallest_damping;
  if (damping >= smallest_damping && damping <= largest_damping) return "";
  const std::string given = "the damping ratio " + format("%g", damping);
  if (damping >= smallest_damping * 100.0 && damping <= largest_damping * 100.0)
    return given + format(" reads as per cent: it is a fraction of critical, %g to %g (0.05 for 5 %%)",
                          smallest_damping, largest_damping);
  return given + format(" is not from %g to %g, a fraction of critical (0.05 for 5 %%)", smallest_damping,
                        largest_damping);
}

}  // namespace fw

namespace fitwave {

std::vector<spectrum_point> exact_spectrum(std::span<const double> acc, double dt,
                                           std::span<const double> periods, double damping) {
  if (const std::string why = fw::damping_refusal(damping); !why.empty()) throw error(error_kind::bad_input, why);
  const fw::exact_oscillators osc(dt, periods, damping);
  std::vector<fw::sdof_peaks> p(periods.size());
  osc.peaks(acc, p, 0);
  std::vector<spectrum_point> out;
  out.reserve(periods.size());
  for (std::size_t i = 0; i < periods.size(); ++i) {
    const double w = 2.0 * std::numbers::pi / periods[i];
    out.push_back({periods[i], p[i].sd, p[i].sv, w * w * p[i].sd, p[i].sa});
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
