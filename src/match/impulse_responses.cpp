#include "match/impulse_responses.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/parallel.hpp"

namespace fw {

namespace {

double omega(const exact_oscillators& osc, std::size_t i) { return 2.0 * std::numbers::pi / osc.period(i); }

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

}  // namespace fw
