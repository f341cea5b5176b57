/*
 * Runs independent indexed work on a group of threads. job_threads caps the thread count. In
 * for_each_index every thread, the caller included, claims indices from a shared atomic counter
 * until they run out or a call throws. The first exception is kept under a mutex and rethrown
 * after every helper is joined.
 */
#include "suite/parallel.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace fw {

int job_threads(int jobs, int count) {
  // hardware_concurrency may report 0, so at least one thread is used. Example: jobs 0 on 8 cores
  // with 3 items gives 3.
  if (jobs <= 0) jobs = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
  return std::max(1, std::min(jobs, count));
}

void for_each_index(int count, int jobs, const std::function<void(int)>& work) {
  if (count <= 0) return;
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  std::exception_ptr failure;
  std::mutex failure_lock;
  auto worker = [&] {
    for (;;) {
      if (stop.load()) return;
      const int i = next.fetch_add(1);
      // Indices past count only end the worker, so each index below count is run at most once.
      if (i >= count) return;
      try {
        work(i);
      } catch (...) {
        std::lock_guard<std::mutex> hold(failure_lock);
        if (!failure) failure = std::current_exception();
        stop.store(true);
        return;
      }
    }
  };
  const int threads = job_threads(jobs, count);
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(threads - 1));
  try {
    // If starting a thread fails partway, the helpers already started and the caller still share
    // all the indices.
    for (int t = 1; t < threads; ++t) helpers.emplace_back(worker);
  } catch (const std::system_error&) {
    // No more threads to be had: those started share the work.
  }
  worker();
  // Every helper is joined before the rethrow, so no thread still uses the captured locals when
  // this returns.
  for (std::thread& h : helpers) h.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace fw
