// fitwave: an accelerogram whose 5 %-damped response spectra fit a target.
// No arguments; the run is configured by data_wave.txt in the current directory.
#include "driver/fpmode.hpp"
#include "driver/run.hpp"

int main() {
  fw::enable_flush_to_zero();
  return fw::run_fitwave();
}
