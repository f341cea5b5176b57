#include "response/response_spectrum.hpp"

#include <algorithm>

#include "core/parallel.hpp"
#include "response/newmark.hpp"
#include "response/response_kernel.hpp"

namespace fw {

namespace detail {

bool kernel_supported(const response_kernel& k) { return k.isa <= best_isa_level(); }

const response_kernel& best_kernel() {
  switch (best_isa_level()) {
    case isa_level::avx512f: return kernel_avx512f;
    case isa_level::avx: return kernel_avx;
    case isa_level::sse2: break;
  }
  return kernel_sse2;
}

void response_spectrum_using(const response_kernel& kern, int threads, const double* acc,
                             double* sv, double* sa, const double* period, double dt, int n,
                             int nper) {
  if (nper < 1) return;
  if (n < 2) {  // no step: every oscillator stays at rest
    std::fill(sv, sv + nper, 0.0);
    std::fill(sa, sa + nper, 0.0);
    return;
  }
  const newmark_steps coef = newmark_steps_for(dt);
  const int width = kern.width;
  const int groups = (nper + width - 1) / width;

  // Each thread gets a few groups at least; below a million steps (half a
  // millisecond on one core) parallel_for starts no helper. The helpers round
  // in the caller's mode, so their lanes round exactly as the caller's.
  const int most = std::max(1, std::min(thread_count(threads), groups / 4));
  const double steps = static_cast<double>(n - 1) * nper;
  // One group a task. The last group is filled up with copies of its last
  // period; their results are dropped.
  parallel_for(static_cast<std::size_t>(groups), most, steps, [&](std::size_t grp) {
    alignas(64) double c[MAX_GROUP_WIDTH], khat[MAX_GROUP_WIDTH];
    alignas(64) double mv[MAX_GROUP_WIDTH], ma[MAX_GROUP_WIDTH];
    const int j0 = static_cast<int>(grp) * width;
    const int count = std::min(width, nper - j0);
    for (int i = 0; i < width; ++i) {
      const newmark_oscillator o = newmark_oscillator_for(period[j0 + std::min(i, count - 1)], coef);
      c[i] = o.c;
      khat[i] = o.khat;
    }
    kern.run({acc, n, coef.k2, coef.k4, coef.c2, c, khat, mv, ma});
    std::copy(mv, mv + count, sv + j0);
    std::copy(ma, ma + count, sa + j0);
  });
}

}  // namespace detail

void response_spectrum(const double* acc, double* sv, double* sa, const double* period, double dt,
                       int n, int nper, int threads) {
  detail::response_spectrum_using(detail::best_kernel(), threads, acc, sv, sa, period, dt, n, nper);
}

const char* response_spectrum_isa() { return isa_name(detail::best_kernel().isa); }

}  // namespace fw
