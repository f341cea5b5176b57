// The fitting run of the console program on in-memory inputs.
#include <optional>
#include <string>

#include <pybind11/stl.h>

#include "bindings.hpp"
#include "errors.hpp"
#include "fitwave/fitwave.hpp"
#include "results.hpp"
#include "series.hpp"

namespace fwpy {

namespace {

// Turns the Python arguments into generate_options and a target, runs fitwave::generate without
// the interpreter, raises each of the run's warnings as a UserWarning, and wraps the run with
// make_motion. Every argument is checked before the run starts, so a refused one costs no
// computing.
py::object generate(const py::handle& periods, const py::handle& sa, std::optional<int> mode, int itmax,
                    std::optional<py::int_> seed, const py::handle& record, std::optional<double> dt, int threads,
                    std::optional<double> length, std::optional<double> strong_duration,
                    std::optional<double> d5_95) {
  const fitwave::target_spectrum target = target_of(periods, sa);
  fitwave::generate_options options;
  // With no mode given, a record chooses mode 2 and no record chooses mode 0. A mode that is given
  // is kept and checked against the record below, so mode=1 with a record is refused rather than
  // changed.
  options.mode = mode.value_or(record.is_none() ? 0 : 2);
  options.itmax = itmax;
  // Refused here, before it is copied into the options; 0 is allowed and means every core.
  if (threads < 0) throw refused("threads must not be negative (0: every core)");
  options.threads = threads;
  // The three random-phase duration settings go through as given; a None stays an empty optional.
  options.duration = {length, strong_duration, d5_95};
  if (seed) {
    // Compared while still a Python int of any size, so a negative seed is refused before the cast
    // to std::uint64_t.
    if (*seed < py::int_(0)) throw refused("seed must not be negative");
    options.seed = seed->cast<std::uint64_t>();
  }
  // A dt with no record has nothing to apply to, so it is refused rather than ignored.
  if (record.is_none() && dt) throw refused("dt is the sampling interval of a record; give it with the record");
  if (!record.is_none()) {
    if (options.mode != 2) throw refused("a record gives the phases of mode 2 only");
    refuse_pair(record, "record");
    py::handle samples = record;
    // Anything with both an acc and a dt attribute, such as a Motion, gives its samples and also
    // its dt unless dt was passed. A dt that is passed wins over the object's own. A bare array
    // keeps samples as the record itself and must come with dt.
    if (py::hasattr(record, "acc") && py::hasattr(record, "dt")) {
      samples = record.attr("acc");
      if (!dt) dt = record.attr("dt").cast<double>();
    }
    if (!dt) throw refused("a record given as an array needs its dt [s]");
    fitwave::motion r;
    r.acc = copy_of(as_series(samples, "record", "gal"));
    r.dt = sampling_interval(*dt);
    options.record = std::move(r);
  }
  fitwave::generated_motion run;
  {
    // Every Python object has been read by this point. The interpreter is free only for the run,
    // and the scope takes it back before the warnings are raised.
    py::gil_scoped_release free_interpreter;
    run = fitwave::generate(target, options);
  }
  // What the console program warns of on standard error, as Python warnings.
  for (const std::string& w : run.warnings)
    if (PyErr_WarnEx(PyExc_UserWarning, w.c_str(), 1) != 0) throw py::error_already_set();
  return make_motion(std::move(run));
}

}  // namespace

// Arguments after kw_only (length, strong_duration, d5_95) can only be passed by name. The others
// take the defaults shown, which the docstring's mode and threads rules describe.
void bind_generation(py::module_& m) {
  m.def("generate", &generate, py::arg("periods"), py::arg("sa"), py::arg("mode") = py::none(),
        py::arg("itmax") = 10, py::arg("seed") = py::none(), py::arg("record") = py::none(),
        py::arg("dt") = py::none(), py::arg("threads") = 0, py::kw_only(), py::arg("length") = py::none(),
        py::arg("strong_duration") = py::none(), py::arg("d5_95") = py::none(),
        R"doc(A motion fitted to a target spectrum: the console program's run in memory.

periods, sa  the target: periods [s] in increasing order and Sa [gal],
             linear in frequency between rows and zero outside them
mode         0: random phases, 60 s; 1: random phases, 120 s; 2: the phases
             of `record` (the default: 2 with a record, 0 without)
itmax        fitting passes at most (at least one runs)
seed         random stream of modes 0 and 1; None is fitwave's own stream, and
             the motion is then the console program's to the bit
record       mode 2: the recorded motion, a Motion (read_record gives one) or
             samples [gal] with dt [s]
threads      threads of the response spectrum; 0: every core
length       random phases: the motion's length [s], 10 to 1000 (None: the
             mode's 60 or 120 s)
strong_duration  random phases: the envelope's level part [s] (None: a third
             of a mode 0 length, a quarter of a mode 1 length)
d5_95        random phases: instead, the significant duration D5-95 [s] to
             aim at; the level part is the one whose envelope gives it
             Without these three the motion is the console program's.

Returns a Motion: acc [gal] and dt [s] as the wave file holds them; peak_acc
[gal], iterations and fit_error (rms deviation of the correction ratios from 1,
one per pass); on the frequency grid: frequency [Hz], period [s], phase [rad],
fourier [cm/s], sv and target_sv [cm/s], sa and target_sa [gal]; and warnings,
the lines the console program warns with.)doc");
}

}  // namespace fwpy
