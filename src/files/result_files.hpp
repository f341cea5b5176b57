// Console lines and the result files of a run.
#pragma once
#include "driver/arrays.hpp"
#include "driver/run.hpp"

namespace fw {

// "iteration no.=" line of a pass.
void report_iteration(std::int32_t iteration);
// Rows written to out_wave.txt and the wave file: the fitted samples of the record.
std::int32_t written_samples(const run_params& p);
// out_wave.txt, the wave file, the peak line and out_spectrum.txt.
void write_results(const run_params& p, const run_arrays& a);
// Completion lines, then the wait for one line on standard input.
void finish_run();

}  // namespace fw
