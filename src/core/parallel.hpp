// Independent tasks shared among threads.
#pragma once
#include <cstddef>
#include <functional>

namespace fw {

// Calls task(i) once for every i in [0, count), on the calling thread and up
// to threads-1 helpers (threads 0: one per core), each taking the next index
// left. The helpers round as the caller does (flush-to-zero or not), so a
// task's result depends only on its index. `work` is a rough cost of all the
// tasks in arithmetic operations: below some 1e6 no helper is started.
void parallel_for(std::size_t count, int threads, double work, const std::function<void(std::size_t)>& task);

// The thread count `threads` stands for (0: one per core).
int thread_count(int threads);

}  // namespace fw
