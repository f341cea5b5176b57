/*
 * Draws a one-line progress report on standard error, but only when it is a terminal. update
 * redraws the line with the elapsed time and a linear estimate of the time left; finish ends the
 * line with a newline if anything was drawn.
 */
#include "suite/progress.hpp"

#include <unistd.h>

#include <cstdio>

namespace fwt {

progress_line::progress_line() : shown_(isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now()) {}

void progress_line::update(const fitwave::suite_progress& p) {
  if (!shown_) return;
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  char to_go[48] = "";
  // The time per motion so far, times the motions left: 3.2 s after 4 of 11 gives 3.2/4*7 = 5.6 s.
  // This is left out at 0 done and at the end.
  if (p.done > 0 && p.done < p.total)
    std::snprintf(to_go, sizeof to_go, ", about %.0f s to go", elapsed / p.done * (p.total - p.done));
  // \r and erase-to-end-of-line redraw the line in place.
  std::fprintf(stderr, "\r\033[Kfitwave-suite: %d of %d motions, %d passed, %.1f s%s", p.done, p.total,
               p.passed, elapsed, to_go);
  std::fflush(stderr);
  drawn_ = true;
}

void progress_line::finish() {
  // drawn_ keeps finish from printing an empty line when nothing was drawn.
  if (!drawn_) return;
  std::fputc('\n', stderr);
  drawn_ = false;
}

}  // namespace fwt
