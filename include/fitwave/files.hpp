// The files of a finished fitwave run, as fitwave wrote them. Each reader
// throws fitwave::error (io) naming the file and, where there is one, the line.
#pragma once
#include <string>
#include <vector>

#include "fitwave/error.hpp"

namespace fitwave {

// target_spectrum.txt: the title line, then (period, Sa) rows read the way
// fitwave reads them (free form, a row may run over lines, up to the end).
struct target_table {
  std::string title;
  std::vector<double> period;  // [s], increasing
  std::vector<double> sa;      // [gal]
};
target_table read_target_table(const std::string& path);

// The target [gal] at period t [s], interpolated linearly in frequency between the rows
// as fitwave resamples it; 0 outside the table.
double target_at(const target_table& table, double t);

// out_wave.txt: heading, then rows "time acc [envelope]". The row with time
// i dt holds sample i-1, which lies at (i-1) dt.
struct wave_result {
  double dt = 0.0;               // [s]
  std::vector<double> acc;       // [gal], sample k at k dt
  std::vector<double> envelope;  // [gal] (the envelope scaled to the peak); empty for recorded phases
};
wave_result read_out_wave(const std::string& path);

// A wave file: the sample count, dt [s], then the samples [gal], free form
// (fitwave's result wave file, what fitwave-import writes, a matched motion).
// Refused, naming the line, when the samples run out before the count, when
// dt is not above 0 s or when fewer than two samples are given.
wave_result read_wave_file(const std::string& path);

// out_data.txt: the parameters of the run as fitwave echoed them.
struct run_parameters {
  std::string title;
  int mode = 0;                // idphs: 0 random phases (60 s), 1 random phases (120 s), 2 recorded phases
  int itmax = 0;               // the most fitting passes
  std::string result_wave;     // the result wave file's name
  std::string recorded_wave;   // mode 2: the recorded wave file that gave the phases
};
run_parameters read_out_data(const std::string& path);

// out_spectrum.txt: heading, then one row per frequency of fitwave's grid.
struct spectrum_result {
  std::vector<double> freq, period, phase;  // [Hz], [s], [rad]
  std::vector<double> fourier;              // Fourier amplitude [cm/s]
  std::vector<double> sv, sv_target;        // [cm/s]
  std::vector<double> sa, sa_target;        // [gal]
};
spectrum_result read_out_spectrum(const std::string& path);

// fitwave's Sa [gal] (peak absolute acceleration) at period t [s], interpolated linearly
// in frequency on its grid; NaN outside the grid.
double fitwave_sa_at(const spectrum_result& s, double t);

}  // namespace fitwave
