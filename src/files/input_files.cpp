/*
 * Reads the run's control file, the recorded wave and the target table through the numbered units,
 * and echoes each value to out_data.txt as it is read. open_run_files must come first, because
 * read_control reads unit 1 and writes to the echo unit. read_control opens the result wave unit,
 * and read_recorded_wave opens the record unit. A value out of range is refused on the unit it
 * came from. The echo lines come out in the order title, idphs, dampf, itmax, wave name and record
 * name, and read_out_data reads them back in that order.
 */
#include "files/input_files.hpp"

#include <string>

#include "core/constants.hpp"

namespace fw {

namespace {

void echo_text(unit_table& u, const text80& t) { u.write_line(UNIT_ECHO, view(t)); }

// The value is right-justified in 6 columns, then 6 blanks and the note follow. For example, idphs
// 2 gives "idphs  =     2      (0: random phase ...". A null note leaves just the label and the
// number.
void echo_int(unit_table& u, const char* label, std::int64_t value, const char* note) {
  std::string line = label;
  put_int(line, value, 6);
  if (note) {
    put_blanks(line, 6);
    line += note;
  }
  u.write_line(UNIT_ECHO, line);
}

// Same layout as echo_int, but the value is printed with width w and d decimals. dampf uses w 6
// and d 2, so 0.05 prints as "  0.05".
void echo_fixed(unit_table& u, const char* label, double value, int w, int d, const char* note) {
  std::string line = label;
  put_fixed(line, value, w, d);
  if (note) {
    put_blanks(line, 6);
    line += note;
  }
  u.write_line(UNIT_ECHO, line);
}

// A result wave file must be a file of its own: writing it would otherwise
// overwrite an input or mix two result files.
void check_wave_file_apart(unit_table& u, int other) {
  if (u.same_file(UNIT_WAVE, other))
    u.refuse(UNIT_WAVE, "the wave file name names another file of the run (" + u.path(other) +
                          "); choose a name of its own");
}

}  // namespace

void open_run_files(unit_table& u) {
  u.open(UNIT_CONTROL, "data_wave.txt", unit_use::read);
  u.open(UNIT_TARGET, "target_spectrum.txt", unit_use::read);
  u.open(UNIT_ECHO, "out_data.txt", unit_use::write);
  u.open(UNIT_OUT_WAVE, "out_wave.txt", unit_use::write);
  u.open(UNIT_OUT_SPEC, "out_spectrum.txt", unit_use::write);
}

void read_control(unit_table& u, run_params& p) {
  p.title = u.read_text(UNIT_CONTROL);
  echo_text(u, p.title);

  list_item idphs[] = {int_item(p.idphs)};
  u.read_items(UNIT_CONTROL, idphs);
  echo_int(u, "idphs  =", p.idphs,
           "(0: random phase (60sec), 1:random phase (120sec),  2: real earthquake phase)");
  // Only 0, 1 and 2 are accepted; any other number is refused after it has been echoed.
  if (p.idphs < 0 || p.idphs > 2)
    u.refuse(UNIT_CONTROL, "idphs = " + std::to_string(p.idphs) +
                             " is not a phase mode; use 0 (random phase, 60 s), 1 (random "
                             "phase, 120 s) or 2 (phases of a recorded earthquake)");

  list_item dampf[] = {real_item(p.dampf)};
  u.read_items(UNIT_CONTROL, dampf);
  echo_fixed(u, "dampf  =", p.dampf, 6, 2, "(damping factor)");

  list_item itmax[] = {int_item(p.itmax)};
  u.read_items(UNIT_CONTROL, itmax);
  echo_int(u, "itmax  =", p.itmax, "(iteration number)");

  p.wave_name = u.read_text(UNIT_CONTROL);
  echo_text(u, p.wave_name);
  u.open(UNIT_WAVE, view(p.wave_name), unit_use::write);
  // The result wave name is compared with each of the five other units already open, so it cannot
  // name the control, target, echo or either out file.
  for (int other : {UNIT_CONTROL, UNIT_TARGET, UNIT_ECHO, UNIT_OUT_WAVE, UNIT_OUT_SPEC})
    check_wave_file_apart(u, other);
}

void read_recorded_wave(unit_table& u, run_params& p, std::vector<double>& acc) {
  p.record_name = u.read_text(UNIT_CONTROL);
  echo_text(u, p.record_name);
  u.open(UNIT_RECORD, view(p.record_name), unit_use::read);
  check_wave_file_apart(u, UNIT_RECORD);

  list_item ndata[] = {int_item(p.ndata)};
  u.read_items(UNIT_RECORD, ndata);
  echo_int(u, "ndata  =", p.ndata, nullptr);
  // Only the upper bound is checked here; a zero or negative ndata leads to an empty sample array
  // below.
  if (p.ndata > ARRAY_CAPACITY)
    u.refuse(UNIT_RECORD, "ndata = " + std::to_string(p.ndata) +
                            " samples exceed the capacity of " + std::to_string(ARRAY_CAPACITY));

  list_item dt[] = {real_item(p.dt)};
  u.read_items(UNIT_RECORD, dt);
  echo_fixed(u, "dt     =", p.dt, 6, 3, nullptr);
  // Written as a negation so that a NaN dt is refused as well as zero and negative values.
  if (!(p.dt > 0.0))
    u.refuse(UNIT_RECORD, "the sampling interval dt must be greater than 0 s");

  // A negative ndata is treated as 0 samples, which gives an empty acc and no sample reads.
  acc.assign(p.ndata > 0 ? static_cast<std::size_t>(p.ndata) : 0, 0.0);
  list_item samples[] = {reals_item(acc.data(), p.ndata > 0 ? p.ndata : 0)};
  u.read_items(UNIT_RECORD, samples);
}

void echo_sizes(unit_table& u, const run_params& p) {
  echo_int(u, "ndata  =", p.ndata, nullptr);
  echo_fixed(u, "dt     =", p.dt, 6, 3, nullptr);
}

void echo_transform_length(unit_table& u, std::int32_t nfft) {
  u.write_line(UNIT_ECHO, "");
  u.write_line(UNIT_ECHO, "correct number of data to be a power of 2");
  echo_int(u, "ndata  =", nfft, nullptr);
}

void read_target_table(unit_table& u, run_params& p, std::vector<double>& table_period,
                       std::vector<double>& table_sa) {
  // The first line of the target file goes into p.title, replacing the title that read_control
  // stored.
  p.title = u.read_text(UNIT_TARGET);
  // The vectors are cleared, so a second call replaces the table rather than appending to it.
  table_period.clear();
  table_sa.clear();
  std::int64_t i = 0;
  for (;;) {
    // Once ARRAY_CAPACITY rows are stored, one more read is tried. If it meets the end of the
    // file, the table is complete; if a row is found, the table is refused.
    if (i == ARRAY_CAPACITY) {
      // One row more would not fit: refuse it rather than write past the arrays.
      double period = 0.0, sa = 0.0;
      list_item extra[] = {real_item(period), real_item(sa)};
      if (!u.read_items_or_eof(UNIT_TARGET, extra)) break;
      u.refuse(UNIT_TARGET, "the target table has more than " + std::to_string(ARRAY_CAPACITY) +
                              " rows");
    }
    double period = 0.0, sa = 0.0;
    list_item row[] = {real_item(period), real_item(sa)};
    if (!u.read_items_or_eof(UNIT_TARGET, row)) break;
    table_period.push_back(period);
    table_sa.push_back(sa);
    ++i;
  }
  // This counts the rows stored; the title line is not included.
  p.table_count = static_cast<std::int32_t>(i);
}

}  // namespace fw
