// Vector kernels of the response spectrum: one group of oscillators (a few
// vector registers' worth of periods) integrated through the whole record in
// step, lane by lane the same IEEE operations in the same order as the serial
// recurrence.
#pragma once
#include "core/cpu_features.hpp"

namespace fw::detail {

// One group: the record, the per-call constants, and for each lane the
// oscillator's damping term c and effective stiffness khat; the kernel writes
// each lane's peak |relative velocity| to mv and peak |absolute acceleration|
// to ma. All lane arrays hold exactly the kernel's width; n >= 2.
struct oscillator_group {
  const double* acc;
  int n;
  double k2, k4, c2;
  const double* c;
  const double* khat;
  double* mv;
  double* ma;
};

struct response_kernel {
  isa_level isa;    // the instruction set the kernel is compiled for
  int width;        // oscillators per group
  void (*run)(const oscillator_group&);
};

// Widest lanes first. Each is compiled for its own instruction set and must
// only be called when the running processor supports it.
extern const response_kernel kernel_avx512f;
extern const response_kernel kernel_avx;
extern const response_kernel kernel_sse2;

constexpr int MAX_GROUP_WIDTH = 64;

// Whether the running processor (and operating system) can run the kernel.
bool kernel_supported(const response_kernel& k);

// The widest kernel this processor supports.
const response_kernel& best_kernel();

// response_spectrum with a given kernel on at most `threads` threads (the
// caller's included; 0: one per core).
void response_spectrum_using(const response_kernel& k, int threads, const double* acc, double* sv,
                             double* sa, const double* period, double dt, int n, int nper);

}  // namespace fw::detail
