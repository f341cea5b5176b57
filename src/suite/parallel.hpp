// Independent pieces of work shared out to threads.
#pragma once
#include <functional>

namespace fw {

// Threads for `jobs` (0: one per core), never more than `count`.
int job_threads(int jobs, int count);

// Calls work(i) once for every i from 0 to count - 1 on up to `jobs` threads
// (0: one per core); each thread takes the next index when it is free. The
// calling thread is one of them. The first exception work throws stops the
// handing out of indices and is thrown again here once every thread is done.
void for_each_index(int count, int jobs, const std::function<void(int)>& work);

}  // namespace fw
