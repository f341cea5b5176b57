// The progress line of a running suite, on standard error when it is a terminal.
#pragma once
#include <chrono>

#include "fitwave/fitwave.hpp"

namespace fwt {

class progress_line {
 public:
  // Shown only when standard error is a terminal: a log file or a pipe gets
  // nothing of it.
  progress_line();
  bool shown() const { return shown_; }
  // "7 of 11 motions, 7 passed, 3.2 s, about 1.8 s to go", over the last one.
  void update(const fitwave::suite_progress& p);
  // Ends the line, so that what follows starts on a line of its own.
  void finish();

 private:
  bool shown_ = false;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace fwt
