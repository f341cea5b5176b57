// The files of a finished fitwave run, as fitwave wrote them.
#pragma once
#include <string>
#include <vector>

namespace fwt {

// target_spectrum.txt: the title line, then (period, Sa) rows read the way
// fitwave reads them (free form, a row may run over lines, up to the end).
struct target_table {
  std::string title;
  std::vector<double> period;  // s, increasing
  std::vector<double> sa;      // gal
};
target_table read_target_table(const std::string& path);

// The target at period t, interpolated linearly in frequency between the rows
// as fitwave resamples it; 0 outside the table.
double target_at(const target_table& table, double t);

// out_wave.txt: heading, then rows "time acc [envelope]". The row with time
// i dt holds sample i-1, which lies at (i-1) dt.
struct wave_result {
  double dt = 0.0;
  std::vector<double> acc;       // gal, sample k at k dt
  std::vector<double> envelope;  // gal (the envelope scaled to the peak); empty for recorded phases
};
wave_result read_out_wave(const std::string& path);

// out_spectrum.txt: heading, then one row per frequency of fitwave's grid.
struct spectrum_result {
  std::vector<double> freq, period, phase, fourier, sv, sv_target, sa, sa_target;
};
spectrum_result read_out_spectrum(const std::string& path);

// fitwave's Sa (peak absolute acceleration) at period t, interpolated linearly
// in frequency on its grid; NaN outside the grid.
double fitwave_sa_at(const spectrum_result& s, double t);

}  // namespace fwt
