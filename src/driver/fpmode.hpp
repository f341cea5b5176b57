#pragma once

namespace fw {

// Results that would be subnormal are flushed to zero, and subnormal inputs
// read as zero, on the calling thread (flush-to-zero and denormals-are-zero).
// fitwave's results are defined in this mode.
void enable_flush_to_zero();

// Flush-to-zero and denormals-are-zero on the calling thread for the scope's
// lifetime; the caller's mode comes back at its end. For library calls, which
// run in whatever thread and mode their caller has.
class flush_to_zero_scope {
 public:
  flush_to_zero_scope();
  ~flush_to_zero_scope();
  flush_to_zero_scope(const flush_to_zero_scope&) = delete;
  flush_to_zero_scope& operator=(const flush_to_zero_scope&) = delete;

 private:
  unsigned saved_;
};

}  // namespace fw
