// fitwave: an accelerogram whose 5 %-damped response spectra fit a target.
// The run is configured by data_wave.txt in the current directory.
#include <cstdio>
#include <cstring>

#include "driver/diagnostic.hpp"
#include "driver/fpmode.hpp"
#include "driver/run.hpp"
#include "fitwave/fitwave.hpp"

namespace {

const char* const usage_text =
    "usage: fitwave [--no-wait | --help | --version]\n"
    "\n"
    "Fits an acceleration time history [gal] to the target response spectrum in\n"
    "target_spectrum.txt, as data_wave.txt in the current directory says, and\n"
    "writes out_data.txt, out_wave.txt, out_spectrum.txt and the wave file named\n"
    "in data_wave.txt there.\n"
    "\n"
    "  --no-wait   end without waiting for Enter (for scripts and batch jobs)\n"
    "  --help      print this text and end\n"
    "  --version   print the version and end\n";

}  // namespace

// Takes at most one option, then does the file-based run; usage errors return 2 before any file is
// opened, and a fitwave::error becomes one diagnostic line and the error's own status.
int main(int argc, char** argv) {
  bool wait = true;
  if (argc > 2) {
    std::fputs("fitwave: error: one option at most; see fitwave --help\n", stderr);
    return 2;
  }
  if (argc == 2) {
    // -h is accepted as well, though the usage text lists only --help.
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
      std::fputs(usage_text, stdout);
      return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
      std::printf("fitwave %s\n", FITWAVE_VERSION);
      return 0;
    }
    // Anything other than the four accepted spellings is refused with status 2.
    if (std::strcmp(argv[1], "--no-wait") != 0) {
      std::fprintf(stderr, "fitwave: error: unknown argument '%s'; see fitwave --help\n", argv[1]);
      return 2;
    }
    wait = false;
  }
  // Set on the main thread before the run; parallel_for helpers copy it, so every thread computes
  // in the mode results are defined in.
  fw::enable_flush_to_zero();
  try {
    fw::run_settings settings;
    settings.wait = wait;
    // run_fitwave returns 0; every failure arrives as an exception.
    return fw::run_fitwave(settings);
  } catch (const fitwave::error& e) {
    std::fprintf(stderr, "%s\n", fw::console_diagnostic(e).c_str());
    return e.status();
  }
}
