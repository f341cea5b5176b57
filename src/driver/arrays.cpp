/*
 * Creates the run's working arrays once, each as its own anonymous private mapping of
 * ARRAY_CAPACITY elements, and hands the same set to every caller. A failed mapping ends the
 * program with status 1 after a line on standard error.
 */
#include "driver/arrays.hpp"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace fw {

namespace {

template <class T>
T* reserve() {
  // Anonymous pages read as zero, and MAP_NORESERVE lets the large reservation succeed though only
  // touched pages take memory.
  void* p = ::mmap(nullptr, sizeof(T) * ARRAY_CAPACITY, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) {
    std::fputs("fitwave: cannot reserve the working arrays\n", stderr);
    std::exit(1);
  }
  return static_cast<T*>(p);
}

run_arrays make_arrays() {
  run_arrays a;
  for (double** p : {&a.acc, &a.envelope, &a.period, &a.phase, &a.table_period, &a.table_sa,
                     &a.table_freq, &a.table_freq_sa, &a.target_sa, &a.target_sv, &a.amp,
                     &a.vel, &a.disp, &a.sv, &a.sa, &a.ratio, &a.fourier_amp, &a.final_phase})
    *p = reserve<double>();
  a.spec = reserve<cfloat>();
  a.spec_final = reserve<cfloat>();
  return a;
}

}  // namespace

run_arrays& working_arrays() {
  // A function-local static: made on the first call, its initialisation thread-safe, never
  // unmapped.
  static run_arrays arrays = make_arrays();
  return arrays;
}

}  // namespace fw
