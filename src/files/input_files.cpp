#include "files/input_files.hpp"

#include <string>

#include "driver/arrays.hpp"
#include "records/units.hpp"

namespace fw {

namespace {

void echo_text(const text80& t) { write_line(UNIT_ECHO, view(t)); }

void echo_int(const char* label, std::int64_t value, const char* note) {
  std::string line = label;
  put_int(line, value, 6);
  if (note) {
    put_blanks(line, 6);
    line += note;
  }
  write_line(UNIT_ECHO, line);
}

void echo_fixed(const char* label, double value, int w, int d, const char* note) {
  std::string line = label;
  put_fixed(line, value, w, d);
  if (note) {
    put_blanks(line, 6);
    line += note;
  }
  write_line(UNIT_ECHO, line);
}

// A result wave file must be a file of its own: writing it would otherwise
// overwrite an input or mix two result files.
void check_wave_file_apart(int other) {
  if (same_file(UNIT_WAVE, other))
    refuse(UNIT_WAVE, "the wave file name names another file of the run (" + unit_path(other) +
                          "); choose a name of its own");
}

}  // namespace

void open_run_files() {
  open_unit(UNIT_CONTROL, "data_wave.txt", unit_use::read);
  open_unit(UNIT_TARGET, "target_spectrum.txt", unit_use::read);
  open_unit(UNIT_ECHO, "out_data.txt", unit_use::write);
  open_unit(UNIT_OUT_WAVE, "out_wave.txt", unit_use::write);
  open_unit(UNIT_OUT_SPEC, "out_spectrum.txt", unit_use::write);
}

void read_control(run_params& p) {
  p.title = read_text(UNIT_CONTROL);
  echo_text(p.title);

  list_item idphs[] = {int_item(p.idphs)};
  read_items(UNIT_CONTROL, idphs);
  echo_int("idphs  =", p.idphs,
           "(0: random phase (60sec), 1:random phase (120sec),  2: real earthquake phase)");
  if (p.idphs < 0 || p.idphs > 2)
    refuse(UNIT_CONTROL, "idphs = " + std::to_string(p.idphs) +
                             " is not a phase mode; use 0 (random phase, 60 s), 1 (random "
                             "phase, 120 s) or 2 (phases of a recorded earthquake)");

  list_item dampf[] = {real_item(p.dampf)};
  read_items(UNIT_CONTROL, dampf);
  echo_fixed("dampf  =", p.dampf, 6, 2, "(damping factor)");

  list_item itmax[] = {int_item(p.itmax)};
  read_items(UNIT_CONTROL, itmax);
  echo_int("itmax  =", p.itmax, "(iteration number)");

  p.wave_name = read_text(UNIT_CONTROL);
  echo_text(p.wave_name);
  open_unit(UNIT_WAVE, view(p.wave_name), unit_use::write);
  for (int other : {UNIT_CONTROL, UNIT_TARGET, UNIT_ECHO, UNIT_OUT_WAVE, UNIT_OUT_SPEC})
    check_wave_file_apart(other);
}

void read_recorded_wave(run_params& p, double* acc) {
  p.record_name = read_text(UNIT_CONTROL);
  echo_text(p.record_name);
  open_unit(UNIT_RECORD, view(p.record_name), unit_use::read);
  check_wave_file_apart(UNIT_RECORD);

  list_item ndata[] = {int_item(p.ndata)};
  read_items(UNIT_RECORD, ndata);
  echo_int("ndata  =", p.ndata, nullptr);
  if (p.ndata > ARRAY_CAPACITY)
    refuse(UNIT_RECORD, "ndata = " + std::to_string(p.ndata) +
                            " samples exceed the capacity of " + std::to_string(ARRAY_CAPACITY));

  list_item dt[] = {real_item(p.dt)};
  read_items(UNIT_RECORD, dt);
  echo_fixed("dt     =", p.dt, 6, 3, nullptr);
  if (!(p.dt > 0.0))
    refuse(UNIT_RECORD, "the sampling interval dt must be greater than 0 s");

  list_item samples[] = {reals_item(acc, p.ndata > 0 ? p.ndata : 0)};
  read_items(UNIT_RECORD, samples);
}

void echo_sizes(const run_params& p) {
  echo_int("ndata  =", p.ndata, nullptr);
  echo_fixed("dt     =", p.dt, 6, 3, nullptr);
}

void echo_transform_length(std::int32_t nfft) {
  write_line(UNIT_ECHO, "");
  write_line(UNIT_ECHO, "correct number of data to be a power of 2");
  echo_int("ndata  =", nfft, nullptr);
}

void read_target_table(run_params& p, double* table_period, double* table_sa) {
  p.title = read_text(UNIT_TARGET);
  std::int64_t i = 0;
  for (;;) {
    if (i == ARRAY_CAPACITY) {
      // One row more would not fit: refuse it rather than write past the arrays.
      double period = 0.0, sa = 0.0;
      list_item extra[] = {real_item(period), real_item(sa)};
      if (!read_items_or_eof(UNIT_TARGET, extra)) break;
      refuse(UNIT_TARGET, "the target table has more than " + std::to_string(ARRAY_CAPACITY) +
                              " rows");
    }
    list_item row[] = {real_item(table_period[i]), real_item(table_sa[i])};
    if (!read_items_or_eof(UNIT_TARGET, row)) break;
    ++i;
  }
  p.table_count = static_cast<std::int32_t>(i);
}

}  // namespace fw
