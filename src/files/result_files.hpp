// Console lines and the result files of a run.
#pragma once
#include "core/run_params.hpp"
#include "core/arrays.hpp"
#include "textio/units.hpp"

namespace fw {

// "iteration no.=" line of a pass.
void report_iteration(unit_table& u, std::int32_t iteration);
// out_wave.txt, the wave file, the peak line (with `console`) and out_spectrum.txt.
void write_results(unit_table& u, const run_params& p, const run_arrays& a, bool console = true);
// Completion lines, then (with `wait`) the wait for one line on standard input.
void finish_run(unit_table& u, bool wait);

}  // namespace fw
