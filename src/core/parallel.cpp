/*
 * Runs independent tasks on the calling thread and on helper threads, all pulling indices from one
 * shared atomic counter, so each index below count is taken exactly once. The first exception any
 * task throws is kept and rethrown after every helper has joined. Helpers start with the caller's
 * MXCSR, so their rounding and flush-to-zero match.
 */
#include "core/parallel.hpp"

#include <xmmintrin.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace fw {

// A positive request is used as is; otherwise the hardware count, or 1 when the library reports 0.
int thread_count(int threads) {
  if (threads > 0) return threads;
  return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

void parallel_for(std::size_t count, int threads, double work, const std::function<void(std::size_t)>& task) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failure_lock;
  auto run = [&] {
    for (;;) {
      const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= count) break;
      // A throwing task does not stop its thread: the remaining indices still run, and only the
      // first exception is kept.
      try {
        task(i);
      } catch (...) {
        std::lock_guard<std::mutex> hold(failure_lock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  // Never more threads than tasks: 8 threads and 3 tasks give 2 helpers; a count of 0 gives -1 and
  // no helper.
  int helpers = std::min<long long>(thread_count(threads), static_cast<long long>(count)) - 1;
  if (work < 1e6) helpers = 0;
  const unsigned csr = _mm_getcsr();
  std::vector<std::thread> pool;
  for (int t = 0; t < helpers; ++t) {
    try {
      pool.emplace_back([&run, csr] {
        _mm_setcsr(csr);
        run();
      });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those running share the work
    }
  }
  run();
  // Joining before the rethrow keeps `next`, `failure` and `run`, which the helpers reference,
  // alive until they finish.
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace fw
