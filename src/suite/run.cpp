// A whole suite: its motions side by side on threads, then gathered.
#include <algorithm>
#include <mutex>

#include "core/parallel.hpp"
#include "suite/plan.hpp"

namespace fitwave {

suite_result suite(const suite_plan& plan, int jobs, const std::function<void(const suite_progress&)>& progress,
                   const std::function<void(const suite_member&)>& made) {
  fw::check_plan(plan);
  const int n = suite_size(plan);
  std::vector<suite_member> members(static_cast<std::size_t>(n));
  std::mutex progress_lock;
  suite_progress p;
  p.total = n;
  // A motion is some 1e9 operations: always worth a thread of its own. The
  // motions side by side each keep to one thread, but those of the last
  // round, which would leave jobs idle, share them out between them.
  const int threads = fw::thread_count(jobs);
  const int last_round = n - n % threads;
  fw::parallel_for(static_cast<std::size_t>(n), jobs, 1e9 * n, [&](std::size_t i) {
    const int index = static_cast<int>(i);
    const int own = index < last_round ? 1 : std::max(1, threads / (n - last_round));
    members[i] = make_suite_member(plan, index, own);
    if (made) made(members[i]);
    if (!progress) return;
    std::lock_guard<std::mutex> hold(progress_lock);
    ++p.done;
    if (members[i].passed) ++p.passed;
    progress(p);
  });
  return gather_suite(plan, std::move(members));
}

}  // namespace fitwave
