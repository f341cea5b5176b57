#include "response/response_spectrum.hpp"

#include <xmmintrin.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include "response/newmark.hpp"
#include "response/response_kernel.hpp"

namespace fw {

namespace detail {

namespace {
constexpr int MAX_THREADS = 16;  // the caller and at most 15 helpers
}

bool kernel_supported(const response_kernel& k) {
  __builtin_cpu_init();
  if (&k == &kernel_avx512f) return __builtin_cpu_supports("avx512f");
  if (&k == &kernel_avx) return __builtin_cpu_supports("avx");
  return true;  // SSE2 is part of x86-64
}

const response_kernel& best_kernel() {
  static const response_kernel& best = kernel_supported(kernel_avx512f) ? kernel_avx512f
                                       : kernel_supported(kernel_avx)   ? kernel_avx
                                                                        : kernel_sse2;
  return best;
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
  std::atomic<int> next_group{0};

  // Each thread takes the next group until none is left. The last group is
  // filled up with copies of its last period; their results are dropped.
  auto work = [&] {
    alignas(64) double c[MAX_GROUP_WIDTH], khat[MAX_GROUP_WIDTH];
    alignas(64) double mv[MAX_GROUP_WIDTH], ma[MAX_GROUP_WIDTH];
    const oscillator_group g{acc, n, coef.k2, coef.k4, coef.c2, c, khat, mv, ma};
    for (;;) {
      const int grp = next_group.fetch_add(1, std::memory_order_relaxed);
      if (grp >= groups) break;
      const int j0 = grp * width;
      const int count = std::min(width, nper - j0);
      for (int i = 0; i < width; ++i) {
        const newmark_oscillator o = newmark_oscillator_for(period[j0 + std::min(i, count - 1)], coef);
        c[i] = o.c;
        khat[i] = o.khat;
      }
      kern.run(g);
      std::copy(mv, mv + count, sv + j0);
      std::copy(ma, ma + count, sa + j0);
    }
  };

  // Below a million steps (half a millisecond on one core) starting a helper
  // thread costs more than it saves; each thread gets a few groups at least.
  const long long steps = static_cast<long long>(n - 1) * nper;
  int helpers = std::min({threads, MAX_THREADS, groups / 4}) - 1;
  if (steps < 1'000'000) helpers = 0;
  // The helpers work in the caller's floating-point mode (flush-to-zero and
  // denormals-are-zero in fitwave), so their lanes round exactly as the caller's.
  const unsigned csr = _mm_getcsr();
  std::thread pool[MAX_THREADS];
  int started = 0;
  for (; started < helpers; ++started) {
    try {
      pool[started] = std::thread([&work, csr] {
        _mm_setcsr(csr);
        work();
      });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those running share the work
    }
  }
  work();
  for (int t = 0; t < started; ++t) pool[t].join();
}

}  // namespace detail

void response_spectrum(const double* acc, double* sv, double* sa, const double* period, double dt,
                       int n, int nper, int threads) {
  if (threads <= 0) threads = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
  detail::response_spectrum_using(detail::best_kernel(), threads, acc, sv, sa, period, dt, n, nper);
}

const char* response_spectrum_isa() { return detail::best_kernel().isa; }

}  // namespace fw
