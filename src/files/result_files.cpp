/*
 * Writes the console lines and the three result files of a run from the run parameters and the
 * result arrays. write_results writes out_wave.txt, then the wave file, then the optional peak
 * line, then out_spectrum.txt. The wave file is written with the plain count, dt and samples
 * layout that read_wave reads back. Headings are built from blank counts, so each label ends at
 * the right edge of its number column.
 */
#include "files/result_files.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/constants.hpp"
#include "spectral/grid.hpp"

namespace fw {

void report_iteration(unit_table& u, std::int32_t iteration) {
  std::string line = "iteration no.=";
  put_int(line, iteration, 10);
  u.write_line(UNIT_CONSOLE, line);
}

namespace {

struct heading_label {
  int blanks;  // blanks before the label
  const char* label;
};

// A heading whose labels end where the numbers of their columns end.
void put_heading(std::string& line, std::initializer_list<heading_label> labels) {
  for (const heading_label& h : labels) {
    put_blanks(line, h.blanks);
    line += h.label;
  }
}

void write_out_wave(unit_table& u, const run_params& p, const run_arrays& a, std::int32_t rows) {
  // The envelope column appears only in the random-phase modes, idphs 0 and 1.
  const bool with_envelope = p.idphs < 2;
  std::string line;
  // The blanks and labels add up to the column widths: 3 + 7 = 10 for the time column, and 7 + 8 =
  // 15 for the 3 blanks plus the 12-wide acceleration column.
  put_heading(line, {{3, "time(s)"}, {7, "acc(gal)"}});
  if (with_envelope) put_heading(line, {{5, "envelop"}});
  u.write_line(UNIT_OUT_WAVE, line);
  for (std::int32_t i = 1; i <= rows; ++i) {
    line.clear();
    // Row i carries time i·dt, so the first row is at dt rather than at 0. read_out_wave relies on
    // this to recover dt.
    put_fixed(line, widen(i) * p.dt, 10, 5);
    put_blanks(line, 3);
    put_fixed(line, a.acc[i - 1], 12, 3);
    // The stored envelope is scaled by the peak acceleration, so this column is in gal.
    if (with_envelope) put_fixed(line, p.peak_acc * a.envelope[i - 1], 12, 3);
    u.write_line(UNIT_OUT_WAVE, line);
  }
}

void write_wave_file(unit_table& u, const run_params& p, const run_arrays& a, std::int32_t rows) {
  std::string line;
  // The count is written in 12 columns, then dt with 3 decimals, then one sample per line with 3
  // decimals.
  put_int(line, rows, 12);
  u.write_line(UNIT_WAVE, line);
  line.clear();
  put_fixed(line, p.dt, 12, 3);
  u.write_line(UNIT_WAVE, line);
  for (std::int32_t i = 1; i <= rows; ++i) {
    line.clear();
    put_fixed(line, a.acc[i - 1], 12, 3);
    u.write_line(UNIT_WAVE, line);
  }
}

void write_out_spectrum(unit_table& u, const run_params& p, const run_arrays& a) {
  std::string line;
  // Each blank count plus its label length is 12 (for example 7 + "F(Hz)" and 2 + "Spec(cm/s)"),
  // which matches the 12-wide data columns.
  put_heading(line, {{7, "F(Hz)"}, {8, "T(s)"}, {7, "Phase"}, {2, "Spec(cm/s)"}, {4, "Sv(cm/s)"},
                     {2, "Sv(target)"}, {2, "Sa(cm/s/s)"}, {2, "Sa(target)"}});
  u.write_line(UNIT_OUT_SPEC, line);
  // There are nfft/2 rows, from frequency df up to nfft/2·df. read_out_spectrum expects these
  // eight columns in this order.
  for (std::int32_t j = 1; j <= p.nfft / 2; ++j) {
    line.clear();
    for (double v : {grid_frequency(j, p.df), a.period[j], a.final_phase[j], a.fourier_amp[j],
                     a.sv[j], a.target_sv[j], a.sa[j], a.target_sa[j]})
      put_fixed(line, v, 12, 4);
    u.write_line(UNIT_OUT_SPEC, line);
  }
}

}  // namespace

void write_results(unit_table& u, const run_params& p, const run_arrays& a, bool console) {
  const std::int32_t rows = written_samples(p);
  write_out_wave(u, p, a, rows);
  write_wave_file(u, p, a, rows);
  if (console) {
    std::string line = "maximum acc. =";
    put_fixed(line, p.peak_acc, 10, 2);
    u.write_line(UNIT_CONSOLE, line);
  }
  write_out_spectrum(u, p, a);
}

void finish_run(unit_table& u, bool wait) {
  u.write_free_text(UNIT_CONSOLE, ">>>> Calculation is completed");
  if (!wait) return;
  u.write_free_text(UNIT_CONSOLE, "press any key to continue .... ");
  u.flush();
  // An empty item list consumes one line of standard input and stores nothing, which makes the
  // program wait for Enter.
  u.read_items(UNIT_STDIN, {});
}

}  // namespace fw
