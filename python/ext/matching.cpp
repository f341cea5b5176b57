// Spectral matching of a motion to a target, by wavelets in the time domain.
#include "matching.hpp"

#include <pybind11/functional.h>

#include <string>

#include "bindings.hpp"
#include "errors.hpp"
#include "results.hpp"
#include "series.hpp"

namespace fwpy {

namespace {

// Builds the Python Iteration result from one match_iteration, field by field and by keyword. The
// callback, the start entry and each history entry all go through it.
py::object make_iteration(const fitwave::match_iteration& i) {
  return result_class("Iteration")(
      py::arg("iteration") = i.iteration, py::arg("scale") = i.scale, py::arg("min_ratio") = i.min_ratio, py::arg("min_period") = i.min_period,
      py::arg("max_ratio") = i.max_ratio, py::arg("max_period") = i.max_period,
      py::arg("longest_below") = i.longest_below, py::arg("mean_ratio") = i.mean_ratio,
      py::arg("wavelets") = i.wavelets, py::arg("step") = i.step);
}

// Builds the start motion and the target from the Python inputs, reads every other keyword into
// match_options, and runs fitwave::match without the interpreter. It then builds a Motion whose
// extra fields come straight from match_result.
py::object match(const py::handle& acc, double dt, const py::handle& periods, const py::handle& sa,
                 const py::object& on_iteration, const py::kwargs& options) {
  fitwave::motion start;
  start.acc = copy_of(as_series(acc, "acc", "gal"));
  start.dt = sampling_interval(dt);
  const fitwave::target_spectrum target = target_of(periods, sa);
  fitwave::match_options o = match_options_from(options);
  // A None on_iteration leaves o.on_iteration unset. Anything else must be callable, and this is
  // checked now rather than when the engine first calls it partway through a run.
  if (!on_iteration.is_none()) {
    if (!PyCallable_Check(on_iteration.ptr())) throw refused("on_iteration must be callable");
    // Called on this thread while the interpreter is free: take it back.
    o.on_iteration = [on_iteration](const fitwave::match_iteration& i) {
      // The whole match runs inside the release below, so without taking the interpreter back here
      // the callback would build Python objects and call Python without holding it.
      py::gil_scoped_acquire hold_interpreter;
      on_iteration(make_iteration(i));
    };
  }
  fitwave::match_result r;
  {
    py::gil_scoped_release free_interpreter;
    // The interpreter stays free for the whole run. Only the callback takes it back, and only for
    // as long as each call lasts.
    r = fitwave::match(start, target, o);
  }
  py::list history;
  // The history entries are built after the scope above has taken the interpreter back, so
  // building Python objects is allowed again.
  for (const fitwave::match_iteration& i : r.history) history.append(make_iteration(i));
  // The samples and the per-period arrays are moved out of r into to_array; r is not used
  // afterwards.
  return result_class("Motion")(
      to_array(std::move(r.wave.acc)), r.wave.dt, py::arg("passed") = r.passed, py::arg("iterations") = r.iterations,
      py::arg("upsampling") = r.upsampling, py::arg("scale_factor") = r.scale_factor,
      py::arg("start") = make_iteration(r.start), py::arg("history") = history,
      py::arg("checks") = make_checks(r.checks), py::arg("period") = to_array(std::move(r.period)),
      py::arg("target") = to_array(std::move(r.target)), py::arg("start_psa") = to_array(std::move(r.start_psa)),
      py::arg("psa") = to_array(std::move(r.psa)), py::arg("before") = make_measures(r.before),
      py::arg("after") = make_measures(r.after), py::arg("final_velocity") = r.final_velocity,
      py::arg("final_displacement") = r.final_displacement, py::arg("message") = r.message,
      py::arg("warning") = r.warning, py::arg("padded_before") = r.padded_before,
      py::arg("padded_after") = r.padded_after, py::arg("peaks_lowered") = r.peaks_lowered);
}

// Takes any value that casts to double except str and bool. A bool is an int in Python and would
// otherwise pass as 0 or 1. A str is refused with a message that names the option.
double real_option(const py::handle& v, const std::string& name) {
  if (py::isinstance<py::str>(v) || PyBool_Check(v.ptr())) throw refused(name + " must be a number");
  return v.cast<double>();
}

// Takes only a Python int that is not a bool, so 3.0 and True are both refused even though they
// would convert.
int whole_option(const py::handle& v, const std::string& name) {
  if (!PyLong_Check(v.ptr()) || PyBool_Check(v.ptr())) throw refused(name + " must be a whole number");
  return v.cast<int>();
}

}  // namespace

// Starts from the match_options defaults and overrides one field for each known key, in whatever
// order the keys come. Only damping goes through damping_ratio; the other values are only checked
// for their type here. One unknown key refuses the whole call.
fitwave::match_options match_options_from(const py::dict& given) {
  fitwave::match_options o;
  for (const auto& [key, value] : given) {
    const std::string name = py::str(key);
    if (name == "damping") o.damping = damping_ratio(real_option(value, name), name);
    else if (name == "per_decade") o.per_decade = whole_option(value, name);
    else if (name == "max_iterations") o.max_iterations = whole_option(value, name);
    else if (name == "free_low") o.free_low = real_option(value, name);
    else if (name == "free_high") o.free_high = real_option(value, name);
    else if (name == "margin") o.margin = real_option(value, name);
    else if (name == "margin_below") o.margin_below = whole_option(value, name);
    else if (name == "threads") o.threads = whole_option(value, name);
    else throw refused("unknown matching option '" + name + "'");
  }
  // Checked once after the loop, so the value is tested whether or not threads was among the keys.
  if (o.threads < 0) throw refused("threads must not be negative (0: every core)");
  return o;
}

// Uses the same eight key names that match_options_from accepts, so this dict can be handed back
// to it as keywords.
py::dict match_options_dict(const fitwave::match_options& o) {
  return py::dict(py::arg("damping") = o.damping, py::arg("per_decade") = o.per_decade,
                  py::arg("max_iterations") = o.max_iterations, py::arg("free_low") = o.free_low,
                  py::arg("free_high") = o.free_high, py::arg("margin") = o.margin,
                  py::arg("margin_below") = o.margin_below, py::arg("threads") = o.threads);
}

// Only acc, dt, periods, sa and on_iteration are declared. The matching options reach match
// through **kwargs, so match_options_from checks their names and types, not pybind11.
void bind_matching(py::module_& m) {
  m.def("match", &match, py::arg("acc"), py::arg("dt"), py::arg("periods"), py::arg("sa"), py::kw_only(),
        py::arg("on_iteration") = py::none(),
        R"doc(Matches a motion to a target spectrum, as fitwave-match does.

The motion is scaled once, then shaped by tapered-cosine wavelets added at the
peaks of the oscillators whose exact pseudo-acceleration lies outside a free
band around the target, until fitwave-report's checks pass with a margin; its
final velocity and displacement are kept at zero.

acc, dt      the start: samples [gal] and sampling interval [s]
periods, sa  the target: periods [s] in increasing order and Sa [gal]
Options (keywords): damping (0.05, a fraction of critical, 0.005 to 0.30), per_decade (100 periods a
decade checked), max_iterations (30), free_low, free_high (1.00, 1.20: the
band of psa/target left alone), margin (0.05), margin_below (5 adjacent
periods), threads (0: every core); on_iteration, a function called with an
Iteration after the start and after each update.

Returns a Motion: acc [gal] and dt [s] (dt finer than the start's when it was
resampled by `upsampling`); passed, iterations, scale_factor, message (why it
did not pass); warning (PGV or PGD grown more than 2 times, and the likely
cause; empty otherwise); padded_before, padded_after (zeros put around a start
shorter than the target's longest period [s]); peaks_lowered (acceleration
cycles lowered to the target's zero-period acceleration); start and history (Iteration: scale, min_ratio, max_ratio,
their periods [s], longest_below, mean_ratio, wavelets, step); checks (Check: band,
floor, mean); period [s], target [gal], start_psa and psa [gal] at the checked
periods; before and after (Measures of the start and the result);
final_velocity [cm/s] and final_displacement [cm].)doc");
}

}  // namespace fwpy
