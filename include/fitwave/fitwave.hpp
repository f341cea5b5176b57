// fitwave: spectrum-compatible acceleration time histories.
//
// The library behind the console program `fitwave` and its companion commands.
// Every quantity carries its unit in brackets: [gal] = cm/s², [cm/s], [cm],
// [s], [Hz]. A damping ratio is a fraction of critical (0.05 for 5 %).
//
// Thread safety: every entry point works only on its arguments and on state
// it creates itself (a run owns its files, arrays and random stream), so any
// number of calls may run at the same time in different threads. Objects are
// not locked: share one between threads only for reading.
//
// Beside this header: fitwave/codes.hpp (code design spectra as target
// tables), fitwave/records.hpp (accelerogram readers), fitwave/files.hpp (a
// finished run's files), fitwave/text.hpp (whole text files, fitwave's number
// layouts), fitwave/units.hpp (values in the wrong unit), fitwave/fourier.hpp
// (the Fourier amplitude of a motion), fitwave/error.hpp.
//
// Threads: an entry point given a thread count (`threads`, or `jobs` for a
// suite) works on the calling thread and at most that many minus one helper
// threads, all joined before it returns; 0 means one per core (as
// std::thread::hardware_concurrency reports them). There is no other cap: a
// count above the cores is taken as given. Work too small to share (below
// some million operations, or fewer than four groups of periods per thread in
// generate's response spectrum) stays on fewer threads. The count never
// changes a result, to the bit. run_directory and exact_spectrum, which take
// no count, use one thread per core.
//
// Failures: every entry point reports a failure by throwing fitwave::error
// (fitwave/error.hpp): its kind, a plain message and where the fault lies.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fitwave/checks.hpp"
#include "fitwave/error.hpp"
#include "fitwave/units.hpp"

namespace fitwave {

// ---------------------------------------------------------------- constants

constexpr double gal_per_g = 980.665;  // standard gravity [gal]

// ------------------------------------------------------------------ failures
//
// fitwave::error (fitwave/error.hpp): a kind (usage, bad_input, io), a plain
// message without a program's name, the file, line or record at fault, and
// the exit status the programs end with.

// ---------------------------------------------------------------- data types

// A target spectrum: (period [s], Sa [gal]) rows in increasing period order,
// read as linear in frequency between rows and zero outside them.
struct target_spectrum {
  std::string title;
  std::vector<double> period;  // [s]
  std::vector<double> sa;      // [gal]
};

// Reads fitwave's target table: a title line, then (period [s], Sa [gal])
// pairs, free-form, to the end of the file. Throws fitwave::error naming the
// file and line. Safe to call from many threads at once.
target_spectrum read_target(const std::string& path);
// The same from a target table's text; `name` names it in messages.
target_spectrum read_target_text(const std::string& text, const std::string& name);

// A ground motion: samples at 0, dt, 2 dt, ...
struct motion {
  double dt = 0.0;           // [s]
  std::vector<double> acc;   // [gal]
};

// Reads a wave file: the sample count, dt [s], then the samples [gal],
// free-form. Throws fitwave::error naming the file and line. Safe to call from
// many threads at once.
motion read_wave(const std::string& path);

// Writes a wave file in fitwave's layout: the count (I12), dt and one sample a
// line (F12.3), CR LF line ends. `exact_dt` writes dt with the fewest digits
// that read back to the same double, instead of F12.3, for motions whose dt is
// not a round number (wave_file_text in fitwave/records.hpp gives the text). Throws fitwave::error (status 38) when the file cannot
// be written.
void write_wave(const std::string& path, const motion& m, bool exact_dt = false);

// ------------------------------------------------------------ the generation

// The random streams: the default seed gives fitwave's own phases; any other
// seed gives a stream of its own (see random_phases in the engine).
constexpr std::uint64_t default_seed = 1;

// The length and strong-motion duration of a motion from random phases
// (modes 0 and 1); unset, the mode's own: 60 or 120 s with a level part of
// 20 or 30 s. The envelope keeps the shape and proportions of fitwave's 60 s
// one: a quadratic rise over 5 s (a tenth of a shorter motion), the level
// part, then an exponential decay to a tenth in 1.75 times the level part
// (or by the end, if sooner) and on below it. Given a length alone, the level
// part is the mode's share of it (a third, a quarter).
struct motion_duration {
  std::optional<double> length;           // the motion [s], 10 to 1000 s
  std::optional<double> strong_duration;  // the envelope's level part [s], from 0.5 s to 1 s before the end
  std::optional<double> d5_95;            // instead: the significant duration D5-95 to aim at [s]; the level part
                                          // is the one whose envelope has it (the fitted motion comes close)
  bool empty() const { return !length && !strong_duration && !d5_95; }
};

// Refuses, with fitwave::error (status 1) naming the value at fault, a
// duration that mode `mode` (0 or 1) cannot be made with: what generate and
// suite refuse of it.
void check_duration(const motion_duration& duration, int mode = 0);

struct generate_options {
  int mode = 0;                     // 0: random phases, 60 s; 1: random phases, 120 s;
                                    // 2: the phases of `record`
  int itmax = 10;                   // passes at most (at least one pass runs)
  std::uint64_t seed = default_seed;  // random stream of modes 0 and 1
  std::optional<motion> record;     // mode 2: the recorded motion whose phases are kept
  int threads = 0;                  // threads of the response spectrum; 0: one per core
  motion_duration duration;         // modes 0 and 1: length and strong-motion duration; unset, the
                                    // console program's motion
};

// What a run gives: the motion written to the wave file and the spectra
// written to out_spectrum.txt, at grid indices 1 .. nfft/2.
struct generated_motion {
  motion wave;                    // the written samples [gal], and dt [s] as the decimal it was made at
                                  // (random phases: 0.01, not single precision's 0.00999999977...)
  double peak_acc = 0.0;          // peak |acc| of the last pass [gal]
  int iterations = 0;             // passes run
  std::vector<double> fit_error;  // rms deviation of the correction ratios from 1, one per pass
  std::vector<double> frequency;  // [Hz]
  std::vector<double> period;     // [s]
  std::vector<double> phase;      // Fourier phase of the motion [rad]
  std::vector<double> fourier;    // Fourier amplitude of the motion [cm/s]
  std::vector<double> sv, target_sv;  // relative velocity response and its target [cm/s]
  std::vector<double> sa, target_sa;  // absolute acceleration response and its target [gal]
  std::vector<std::string> warnings;  // what the console program warns of, one line each
};

// The fitting run of the console program on in-memory inputs. With the
// default seed, the motion is the console program's to the bit for the same
// target, mode, itmax and record, and no duration. Throws fitwave::error
// (status 1) for a mode other than 0, 1 or 2, a mode 2 run without a record,
// a record with dt <= 0 or more than 10,000,000 samples, a target of more
// than 10,000,000 rows, and a duration for mode 2, outside its bounds, with
// both strong_duration and d5_95, or with a D5-95 the length cannot hold.
// Safe to call from many threads at once: each call owns its arrays and random
// stream, and sets flush-to-zero on its own thread for its duration only.
generated_motion generate(const target_spectrum& target, const generate_options& options);

// The console program's whole run on the files in `directory` (data_wave.txt,
// target_spectrum.txt and the files they name, relative names taken from
// `directory`): the same result files, byte for byte, without the console
// lines and the final wait. Throws fitwave::error with the console program's
// exit status: io with the run-time error number, unit and file, or bad_input
// for a value refused, naming its unit and file. Returns the warnings the console program prints.
// Runs in different directories may go on at the same time in different
// threads; two runs on the same files would write over each other's results.
std::vector<std::string> run_directory(const std::string& directory);

// ----------------------------------------------------- spectra and measures

struct spectrum_point {
  double period = 0.0;  // [s]
  double sd = 0.0;      // peak relative displacement [cm]
  double sv = 0.0;      // peak relative velocity [cm/s]
  double psa = 0.0;     // pseudo-acceleration (2 pi / period)^2 sd [gal]
  double sa = 0.0;      // peak absolute acceleration [gal]
};

// The damping ratios the entry points take: smallest_damping to
// largest_damping (fitwave/units.hpp), a fraction of critical.

// Exact response spectrum of a motion (Nigam & Jennings: the excitation
// linear between samples; sub-steps of at most period/50; one period of free
// vibration after the record). `damping` is a fraction, 0.005 to 0.30;
// fitwave::error (status 1) outside it.
// Safe to call from many threads at once; each call uses one thread per core.
std::vector<spectrum_point> exact_spectrum(std::span<const double> acc, double dt,
                                           std::span<const double> periods, double damping = 0.05);

// Periods from tmin to tmax [s], both included, evenly spaced in log T with at
// least `per_decade` of them in every decade.
std::vector<double> log_periods(double tmin, double tmax, int per_decade);

struct motion_measures {
  double pga = 0.0, pga_time = 0.0;  // [gal], [s]
  double pgv = 0.0, pgv_time = 0.0;  // [cm/s], [s]
  double pgd = 0.0, pgd_time = 0.0;  // [cm], [s]
  double arias = 0.0;                // Arias intensity [m/s]
  double t5 = 0.0, t75 = 0.0, t95 = 0.0;  // times at 5, 75, 95 % of it [s]
  double d5_75 = 0.0, d5_95 = 0.0;   // significant durations [s]
  // At the end of the motion as it stands, and after the baseline correction.
  double raw_final_velocity = 0.0, raw_final_displacement = 0.0;  // [cm/s], [cm]
  double final_velocity = 0.0, final_displacement = 0.0;          // [cm/s], [cm]
};

// PGA of the motion as it stands; PGV and PGD after fitwave's baseline
// correction (zero end velocity, peak kept), velocity by the trapezoid rule
// and displacement for acceleration linear between samples, from rest; Arias
// intensity pi/(2g) ∫a² dt and its 5, 75 and 95 % times. `vel` [cm/s] and
// `disp` [cm], when given, receive the corrected histories.
motion_measures measure_motion(std::span<const double> acc, double dt,
                               std::vector<double>* vel = nullptr,
                               std::vector<double>* disp = nullptr);

// The same for a motion that ends at rest as it stands (a matched motion as
// its file holds it): PGV, PGD and `vel`, `disp` of the motion as written,
// with no baseline correction; the final values are the raw ones.
motion_measures measure_motion_as_written(std::span<const double> acc, double dt,
                                          std::vector<double>* vel = nullptr,
                                          std::vector<double>* disp = nullptr);

// spectrum_check and the checks themselves: fitwave/checks.hpp.

// ------------------------------------------------------------------ matching
//
// Spectral matching in the time domain (Lilhanand and Tseng 1988; Abrahamson
// 1992; Hancock et al. 2006): a motion is scaled once (by the least-squares
// constant of its log ratios to the target, taken only as far as it brings
// their geometric mean into the free band, and upwards only as far as no
// ratio passes 1.30), then shaped by adding
// tapered-cosine wavelets (Al Atik and Abrahamson 2010), one at the peak of
// each oscillator whose exact pseudo-acceleration lies outside a free band
// around the target, until every check of fitwave-report passes with a
// margin. After every update a line c0 + c1 t is taken off the motion so that
// its final velocity (trapezoid rule) and displacement (acceleration linear
// between samples) are zero. A motion sampled too coarsely for the target's
// shortest period is first resampled (band-limited) to a finer dt.
//
// The checks are those of one motion (fitwave/checks.hpp: band, floor, mean)
// with `limits`, by default fitwave-report's, on the exact pseudo-acceleration
// at `per_decade` log-spaced periods over the target's range (periods where
// the target is 0 are left out), each over its range (the parts t1 gives, with
// t1). The matching stops when the same checks pass with their limits
// tightened by the margin. A motion passes when all pass and its final
// velocity and displacement are within match_end_velocity and
// match_end_displacement.
//
// Thread safety: match works only on its arguments and state of its own; any
// number of calls may run at the same time. Each call computes its spectra on
// up to `threads` threads of its own; the result is the same to the bit for
// any thread count. `on_iteration` is called on the calling thread.

constexpr double match_end_velocity = 0.05;     // largest |final velocity| of a passing motion [cm/s]
constexpr double match_end_displacement = 0.5;  // largest |final displacement| [cm]

// Where a motion stands against its target.
struct match_iteration {
  int iteration = 0;          // 0: the start (scaled); then one per update
  double scale = 1.0;         // the constant the start was scaled by [-]
  double min_ratio = 0.0, min_period = 0.0;  // lowest psa/target [-] and its period [s]
  double max_ratio = 0.0, max_period = 0.0;  // highest psa/target [-] and its period [s]
  int longest_below = 0;      // most adjacent periods below the target
  double mean_ratio = 0.0;    // mean psa over mean target [-]
  int wavelets = 0;           // wavelets added by this update
  double step = 0.0;          // fraction of the solved amplitudes kept (1, 1/2, 1/4 or 1/8) [-]
};

struct match_options {
  double damping = 0.05;      // of the oscillators checked and tuned to, a fraction (the target's)
  int per_decade = 100;       // log-spaced periods per decade over the target's range
  int max_iterations = 30;    // updates at most; then the motion is given back as it stands
  double free_low = 1.00;     // free band of psa/target [-]: periods inside it get no wavelet;
  double free_high = 1.20;    //   those outside are driven to 1.08
  double margin = 0.05;       // stop only when the checks pass with their ratio limits tightened by it [-]
  int margin_below = 5;       //   and at most this many adjacent periods are below the target
  check_limits limits;        // the checks the result is held to
  std::optional<double> t1;   // fundamental period [s]: the checks' ranges it gives (check_range)
  int threads = 0;            // threads of the spectra and gains; 0: one per core
  std::function<void(const match_iteration&)> on_iteration;  // after the start and each update
};

struct match_result {
  motion wave;                // the matched motion: samples [gal], dt [s]
  bool passed = false;        // the checks pass and the end is at rest (see above)
  int iterations = 0;         // updates made
  int upsampling = 1;         // the start's dt over the result's (1: not resampled)
  double scale_factor = 1.0;  // the constant the start was scaled by first [-]
  double padded_before = 0.0, padded_after = 0.0;  // zeros put before and after a start shorter than
                                                   //   the target's longest period [s]
  int peaks_lowered = 0;      // acceleration cycles lowered to the target's zero-period acceleration
  match_iteration start;      // the start resampled and at rest at the end, before scaling
  std::vector<match_iteration> history;  // the scaled start, then each update
  std::vector<spectrum_check> checks;    // band, floor, mean of the result
  std::vector<double> period;            // the checked periods [s]
  std::vector<double> target;            // target Sa there [gal]
  std::vector<double> start_psa, psa;    // exact pseudo-acceleration of that start and the result [gal]
  motion_measures before, after;         // of the start and of the result
  double final_velocity = 0.0;           // of the result as it stands [cm/s]
  double final_displacement = 0.0;       // [cm]
  std::string message;                   // why it did not pass; empty when it passed
  std::string warning;                   // PGV or PGD grew more than 2 times, and the likely cause;
                                         //   empty otherwise
};

// Matches `start` to `target`. A motion that cannot be made to pass comes back
// with passed = false and the reason in `message`. Throws fitwave::error
// (status 1) for a start of fewer than 2 samples, a dt that is not above 0 or
// non-finite samples; a target of fewer than 2 rows, with periods not above 0
// and increasing or no Sa above 0; a target the record cannot cover (a shortest
// period that would need more than 10,000,000 samples after resampling); a
// start shorter than the target's longest period is padded with zeros instead; damping outside 0.005 .. 0.30,
// per_decade below 1, max_iterations below 0 or a free band or margin that
// leaves no room (free_low < free_high, and 0.90 + margin <= free_low,
// free_high <= 1.30 - margin).
match_result match(const motion& start, const target_spectrum& target, const match_options& options = {});

// Whether `written`, the motion of `result` as a file holds it (its samples
// rounded to the file's layout), still passes the checks of `options` and is
// at rest at its end; `failure` says why not. Its spectrum is computed anew
// only when the rounding could move a check's verdict: a change of the
// ground acceleration by at most e moves each ordinate by at most
// w^2 e (1+q) / ((1-q) w^2), q = exp(-pi h / sqrt(1-h^2)).
struct written_verdict {
  bool passed = false;
  std::string failure;  // empty when it passed
};
written_verdict check_written(const match_result& result, const motion& written,
                              const match_options& options = {});

// -------------------------------------------------------------------- suites
//
// A suite is a set of motions for one target, each generated and matched on
// its own and then checked together: codes ask for at least 11 motions
// (ASCE 7-16 §16.2.2), at least 3, or 7 for mean responses (EN 1998-1
// §3.2.3.1), or sets of low mutual correlation (nuclear practice). Every
// motion's work depends only on the plan and its index, so a suite gives the
// same bits on any number of threads, and motion i can be made alone, by
// another process or machine (a distributed scheduler), with the same bits.

struct suite_plan {
  target_spectrum target;
  int count = 11;                       // motions from random phases; with records, one per record
  int mode = 0;                         // random phases: 0 (60 s) or 1 (120 s); records: ignored
  int itmax = 10;                       // passes of the generation
  std::uint64_t first_seed = default_seed;  // motion i has the seed first_seed + i
  std::vector<motion> records;          // one motion each: the record itself, whole, at its own dt, matched
  bool record_phases = false;           // instead, a motion generated from each record's phases as fitwave
                                        // does (mode 2: its first 8192 samples at most, said in `warnings`)
  motion_duration duration;             // of motions from random phases; unset, the mode's
  std::optional<double> t1;             // fundamental period [s]: the check ranges become
                                        // 0.2 t1 .. 2 t1 (floor, suite mean), .. 1.5 t1 (mean)
  double mean_factor = check_limits{}.suite_mean;  // the suite mean is not below mean_factor × target [-]
  int per_decade = 100;                 // periods per decade of the checks and of the matching
  match_options matching;               // how each motion is matched, on one thread (its
                                        // threads, on_iteration and per_decade are not used)
};

// One motion of a suite.
struct suite_member {
  int index = 0;
  std::uint64_t seed = 0;        // the random stream (modes 0 and 1); 0 for a record
  bool made = false;             // false: generating or matching it failed, see `failure`
  bool passed = false;           // made, and every check passed
  motion wave;                   // the matched motion: samples [gal], dt [s]
  int generation_passes = 0;     // fitting passes of the generation; 0 for a record matched whole
  int iterations = 0;            // matching iterations
  double scale_factor = 1.0;     // the matching's scale of its start [-]
  motion_measures measures;      // of the matched motion, as written when it ends at rest
  std::vector<double> psa;       // exact 5 % pseudo-acceleration at suite_periods [gal]
  std::vector<spectrum_check> checks;  // band, floor, mean
  std::string failure;           // why the motion failed, empty when it passed
  std::vector<std::string> warnings;  // what became of its start that its files do not show (a record cut)
};

struct suite_result {
  std::vector<suite_member> members;    // in index order
  std::vector<double> period;           // suite_periods [s]
  std::vector<double> target;           // target Sa at `period` [gal]
  std::vector<double> mean, sd;         // mean and standard deviation of the made motions' psa [gal]
  spectrum_check mean_check;            // the suite mean against mean_factor × target
  std::vector<double> correlation;      // members × members, row by row [-]
  double max_correlation = 0.0;         // the largest |correlation| of two made motions [-]
  int max_pair_first = -1, max_pair_second = -1;  // their indices
  bool passed = false;                  // every motion passed, and so did the suite mean
};

// How many motions the plan makes.
int suite_size(const suite_plan& plan);

// The limits a suite holds its motions and its mean to: the defaults, with
// the suite mean's limit mean_factor.
check_limits suite_limits(const suite_plan& plan);

// The periods [s] at which a suite's spectra are computed and checked:
// log-spaced over the target's range, per_decade to a decade.
std::vector<double> suite_periods(const suite_plan& plan);

// Motion `index` (0 .. suite_size - 1) alone: record `index` as it stands, or
// generated as fitwave generates it (seed first_seed + index, or with
// record_phases the phases of record `index`), matched,
// measured and checked, on the calling thread and at most threads-1 helpers. A motion that cannot be
// made, or made to pass, comes back with `made` or `passed` false and the
// reason in `failure`. The same plan and index give the same bits in any
// process. Throws fitwave::error (status 1) for a plan that suite refuses or
// an index outside the plan. Safe to call from many threads at once. The
// thread count never changes the result.
suite_member make_suite_member(const suite_plan& plan, int index, int threads = 1);

// The suite's own checks over its members, given in index order: the mean
// spectrum and its check, the correlations, the verdict.
suite_result gather_suite(const suite_plan& plan, std::vector<suite_member> members);

struct suite_progress {
  int done = 0, passed = 0, total = 0;  // motions
};

// Every motion of the plan on `jobs` threads (0: one per core), then
// gather_suite. `made`, if given, is called with each motion as soon as it is
// made, on the thread that made it, at the same time as other calls (to write
// its files while the others are being made); then `progress`, if given, one
// call at a time. The result is the same to the bit for any number of jobs.
// Throws fitwave::error (status 1), before any motion is made, for fewer than
// one motion, a mode other than 0 or 1 without records,
// a record of fewer than 2 samples, with dt <= 0 or non-finite samples, or
// shorter than the target's longest period; a target of fewer than 2 rows or
// out of period order; mean_factor <= 0, t1 <= 0 or outside the target,
// per_decade < 1, a matching damping outside 0.005 .. 0.30 or a negative
// iteration limit.
suite_result suite(const suite_plan& plan, int jobs = 0,
                   const std::function<void(const suite_progress&)>& progress = {},
                   const std::function<void(const suite_member&)>& made = {});

}  // namespace fitwave
