// The matching step of a suite motion, run on the calling thread alone.
#pragma once
#include <string>

#include "fitwave/fitwave.hpp"

namespace fw {

struct suite_match {
  fitwave::motion wave;      // samples [gal], dt [s]
  int iterations = 0;
  double scale_factor = 1.0; // [-]
  bool converged = false;
  std::string message;       // why it gave up, empty when it converged
};

// fitwave-match's algorithm on `start` for `target`, single-threaded.
suite_match match_for_suite(const fitwave::motion& start, const fitwave::target_spectrum& target);

}  // namespace fw
