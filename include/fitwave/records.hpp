// Readers of accelerogram files and the writer of fitwave's recorded wave
// file. A file that cannot be imported throws fitwave::error (io) whose
// message and place name the line.
#pragma once
#include <string>
#include <vector>

#include "fitwave/error.hpp"
#include "fitwave/fitwave.hpp"
#include "fitwave/text.hpp"

namespace fitwave {

// An accelerogram: sample k at k dt.
struct accelerogram {
  double dt = 0.0;                // [s]
  std::vector<double> gal;        // [gal]
  std::string description;  // what the header said, for the summary line
  std::vector<std::string> warnings;  // what the user must hear of, one line each, naming the line
};

enum class accel_unit { g, gal, mps2 };
// "g", "gal" (also "cm/s2"), "m/s2"; false for anything else.
bool parse_unit(const std::string& text, accel_unit& unit);
double gal_per_unit(accel_unit unit);  // [gal] in one unit

// What a record file is. The one judge of it: a PEER NGA record has "NPTS"
// on its fourth line; a K-NET / KiK-net record starts with "Origin Time" or
// holds "Sampling Freq(Hz)" in its first 20 lines; an ESM / ITACA record
// holds "NDATA:" and "SAMPLING_INTERVAL_S:" header lines; a COSMOS V1/V2
// record has an "Integer-header values follow" line; a USGS SMC record starts
// with its type code and "ACCELEROGRAM" (or another SMC series); fitwave's
// wave file has a whole count, then dt, each alone on its first two lines
// that are not blank; a time table has two numbers a line after its header,
// the first rising by an even step; anything else is plain text.
enum class record_kind { at2, knet, esm, cosmos, smc, time_table, wave, text };
record_kind kind_of_record(const std::vector<std::string>& lines);

// The same for a reader that takes a wave file for plain text (fitwave-import
// reads one with the --dt and --unit it is given).
enum class record_format { at2, knet, esm, cosmos, smc, time_table, text };
record_format detect_format(const std::vector<std::string>& lines);

// Each reader refuses a file cut short: values that run out before the count
// its header states, or a last value cut inside it (give `last_line_ended`
// as read_text_lines found it).

// PEER NGA .AT2: three title lines, then either "NPTS=  3000, DT=   .0100 SEC"
// or "4164    0.0100    NPTS, DT", then NPTS values in g (or cm/s/s when the
// third line says so).
accelerogram read_at2(const std::vector<std::string>& lines, bool last_line_ended = true);

// K-NET / KiK-net ASCII: header lines up to "Memo.", integer counts eight to a
// line, scaled by "Scale Factor  7845(gal)/8223790"; the mean is removed.
accelerogram read_knet(const std::vector<std::string>& lines, bool last_line_ended = true);

// ESM / ITACA ASCII: "KEY: value" header lines (NDATA, SAMPLING_INTERVAL_S,
// UNITS, DATA_TYPE among them), then NDATA values, one or more to a line.
accelerogram read_esm(const std::vector<std::string>& lines, bool last_line_ended = true);

// COSMOS V1/V2: text header lines, "N Integer-header values follow on M
// lines", "N Real-header values follow on M lines" (value 62: the sampling
// interval [ms]), "N Comment line(s) follow", then "NPTS acceleration pts,
// ..., units=cm/sec2(04), Format=(8F10.5)" and the values in that format.
// Only the acceleration block is read (a V2 file goes on with velocity and
// displacement).
accelerogram read_cosmos(const std::vector<std::string>& lines, bool last_line_ended = true);

// USGS SMC: 11 text header lines (the first "2 CORRECTED ACCELEROGRAM"), 48
// integers (8I10; the 16th the comment lines, the 17th the samples), 50 reals
// (5E15.7; the 2nd the sampling rate [1/s]), the comment lines, then the
// samples [cm/s/s] in fixed-width fields that may run together
// ("1.1365572E-02-5.7981615E-03").
accelerogram read_smc(const std::vector<std::string>& lines, bool last_line_ended = true);

// A time table: header lines, then "time [s]  acceleration" rows, the times
// on an even grid (dt is its step, the first time the origin). The unit is
// the one a header line names in brackets ("Acceleration [g]", "acc (cm/s2)"),
// else `given`; neither is refused. A last row without a line end is whole
// when its time lies on the grid and its value fits the column.
accelerogram read_time_table(const std::vector<std::string>& lines, bool last_line_ended = true,
                             const accel_unit* given = nullptr);

// Plain text: values separated by blanks, tabs or commas, any number to a
// line, in the given unit at the given interval. Without a count given, a
// count stated in the header lines ("1559 points", "NPTS = 1559") is held
// against the values read: fewer is a truncated file, more is warned of.
struct text_options {
  double dt = 0.0;              // [s]
  accel_unit unit = accel_unit::gal;
  int skip = 0;                 // header lines skipped at the start
  std::string comment = "#";    // lines starting with one of these are skipped
  long count = -1;              // samples to take (the rest is ignored); -1: all
  int column = 0;               // take only this column (1-based) of each line; 0: every value
  bool unit_given = false;      // `unit` was given: a time table without one in its header takes it
};
accelerogram read_text(const std::vector<std::string>& lines, const text_options& options,
                       bool last_line_ended = true);

// The one reader of records: `file` as read_text_lines read `path`, of the
// kind given (kind_of_record, or what the caller insists on); `text` for
// plain text. A wave file is read by read_wave. Throws fitwave::error naming
// the file and the line.
accelerogram read_record(const std::string& path, const text_lines& file, record_kind kind,
                         const text_options& text = {});

// ------------------------------------------------------------ writers

// The layouts of fitwave's wave file: the sample count (I12), dt [s], then
// one sample [gal] a line.
enum class wave_layout {
  fitwave,   // dt and samples F12.3, CR LF (the console program's result)
  exact_dt,  // dt in the fewest digits that read back to the same double, samples F12.3, CR LF
  imported,  // dt F12.8, samples F14.6, LF (fitwave-import's output)
};
// The one writer of wave files; write_wave writes it to a file.
std::string wave_file_text(const motion& m, wave_layout layout);
// What fitwave-import writes: the imported layout.
std::string wave_file_text(const accelerogram& record);

// PEER NGA .AT2, as read_at2 reads it: three title lines (`heading`, `title`,
// the unit), "NPTS= n, DT= dt SEC" with dt [s] in the shortest digits that
// read back to the same number, then the samples in g, five to a line (E15.7,
// eight significant digits).
std::string at2_text(const motion& m, const std::string& heading, const std::string& title);

// CSV with a header row: time [s], acceleration [gal]. Times have as many
// decimals as dt needs (up to 12); accelerations the shortest digits that
// read back to the same number. read_text reads it with skip 1, column 2.
std::string csv_text(const motion& m);

// One sample a line in g (shortest round-trip digits), for an OpenSees
// `timeSeries Path -dt DT -filePath FILE -factor g`; read_text reads it with
// the unit g.
std::string g_column_text(const motion& m);

// A number (dt [s], a sample [gal]) in the shortest digits that read back to
// the same double.
std::string exact_number(double value);

}  // namespace fitwave
