// Input files and the parameter echo to out_data.txt.
#pragma once
#include "driver/run.hpp"

namespace fw {

// Opens units 1, 2, 10, 11 and 12 on their fixed names.
void open_run_files();
// Title, idphs, dampf, itmax and wave_name, echoed as read; opens unit 3.
void read_control(run_params& p);
// record_name, then ndata, dt and the samples of the recorded wave into acc.
void read_recorded_wave(run_params& p, double* acc);
// Echo of the sizes the driver computed for the random-phase modes.
void echo_sizes(const run_params& p);
// Echo of the transform length.
void echo_transform_length(std::int32_t nfft);
// Title line, then (period, Sa) rows until the end of the file.
void read_target_table(run_params& p, double* table_period, double* table_sa);

}  // namespace fw
