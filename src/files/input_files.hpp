// Input files and the parameter echo to out_data.txt.
#pragma once
#include <vector>

#include "core/run_params.hpp"
#include "textio/units.hpp"

namespace fw {

// Opens units 1, 2, 10, 11 and 12 on their fixed names.
void open_run_files(unit_table& u);
// Title, idphs, dampf, itmax and wave_name, echoed as read; opens unit 3.
void read_control(unit_table& u, run_params& p);
// record_name, then ndata, dt and the samples of the recorded wave [gal] into acc.
void read_recorded_wave(unit_table& u, run_params& p, std::vector<double>& acc);
// Echo of the sizes the driver computed for the random-phase modes.
void echo_sizes(unit_table& u, const run_params& p);
// Echo of the transform length.
void echo_transform_length(unit_table& u, std::int32_t nfft);
// Title line, then (period [s], Sa [gal]) rows until the end of the file.
void read_target_table(unit_table& u, run_params& p, std::vector<double>& table_period,
                       std::vector<double>& table_sa);

}  // namespace fw
