// A whole suite: its motions side by side on threads, then gathered.
#include <mutex>

#include "suite/parallel.hpp"
#include "suite/plan.hpp"

namespace fitwave {

suite_result suite(const suite_plan& plan, int jobs, const std::function<void(const suite_progress&)>& progress) {
  fw::check_plan(plan);
  const int n = suite_size(plan);
  std::vector<suite_member> members(static_cast<std::size_t>(n));
  std::mutex progress_lock;
  suite_progress p;
  p.total = n;
  fw::for_each_index(n, jobs, [&](int i) {
    members[static_cast<std::size_t>(i)] = make_suite_member(plan, i);
    if (!progress) return;
    std::lock_guard<std::mutex> hold(progress_lock);
    ++p.done;
    if (members[static_cast<std::size_t>(i)].passed) ++p.passed;
    progress(p);
  });
  return gather_suite(plan, std::move(members));
}

}  // namespace fitwave
