/*
 * Builds the package's Python result objects by calling classes looked up in fitwave._results,
 * passing the engine's figures as keyword arguments. Numeric vectors are moved into NumPy arrays
 * through to_array, so the engine results handed in as rvalues are left emptied. make_checks maps
 * make_check over a list. make_check takes its title and source from the find_check entry when the
 * name is known.
 */
#include "results.hpp"

#include "series.hpp"

namespace fwpy {

// The module is imported on every call; Python caches imported modules, so repeated calls reach
// the same class object.
py::object result_class(const char* name) { return py::module_::import("fitwave._results").attr(name); }

// run is consumed, because its vectors are moved into arrays; the caller must not read them
// afterwards.
py::object make_motion(fitwave::generated_motion&& run) {
  // Warnings are copied into a Python list of str, so the Motion holds plain picklable values.
  py::list warnings;
  for (const std::string& w : run.warnings) warnings.append(w);
  return result_class("Motion")(
      to_array(std::move(run.wave.acc)), run.wave.dt,
      py::arg("peak_acc") = run.peak_acc, py::arg("iterations") = run.iterations,
      py::arg("fit_error") = to_array(std::move(run.fit_error)),
      py::arg("frequency") = to_array(std::move(run.frequency)),
      py::arg("period") = to_array(std::move(run.period)), py::arg("phase") = to_array(std::move(run.phase)),
      py::arg("fourier") = to_array(std::move(run.fourier)), py::arg("sv") = to_array(std::move(run.sv)),
      py::arg("target_sv") = to_array(std::move(run.target_sv)), py::arg("sa") = to_array(std::move(run.sa)),
      py::arg("target_sa") = to_array(std::move(run.target_sa)), py::arg("warnings") = warnings);
}

py::object make_measures(const fitwave::motion_measures& m, std::vector<double>&& vel, std::vector<double>&& disp) {
  py::object measures = result_class("Measures")(
      py::arg("pga") = m.pga, py::arg("pga_time") = m.pga_time, py::arg("pgv") = m.pgv,
      py::arg("pgv_time") = m.pgv_time, py::arg("pgd") = m.pgd, py::arg("pgd_time") = m.pgd_time,
      py::arg("arias") = m.arias, py::arg("t5") = m.t5, py::arg("t75") = m.t75, py::arg("t95") = m.t95,
      py::arg("d5_75") = m.d5_75, py::arg("d5_95") = m.d5_95,
      py::arg("raw_final_velocity") = m.raw_final_velocity,
      py::arg("raw_final_displacement") = m.raw_final_displacement,
      py::arg("final_velocity") = m.final_velocity, py::arg("final_displacement") = m.final_displacement);
  // vel and disp become attributes only when non-empty, so with the default empty vectors these
  // attributes are not set here.
  if (!vel.empty()) measures.attr("vel") = to_array(std::move(vel));
  if (!disp.empty()) measures.attr("disp") = to_array(std::move(disp));
  return measures;
}

py::object make_check(const fitwave::spectrum_check& c) {
  // find_check gives null for an unknown name; then the title falls back to the name itself and
  // the source to an empty string.
  const fitwave::check_kind* kind = fitwave::find_check(c.name);
  return result_class("Check")(
      py::arg("name") = c.name, py::arg("title") = kind ? std::string(kind->title) : c.name,
      py::arg("source") = kind ? std::string(kind->source) : std::string(), py::arg("rule") = c.rule,
      py::arg("passed") = c.pass,
      py::arg("period_from") = c.from, py::arg("period_to") = c.to, py::arg("points") = c.points,
      py::arg("min_ratio") = c.min_ratio, py::arg("min_period") = c.min_period,
      py::arg("max_ratio") = c.max_ratio, py::arg("max_period") = c.max_period,
      py::arg("longest_below") = c.longest_below, py::arg("below_from") = c.below_from,
      py::arg("below_to") = c.below_to, py::arg("mean_ratio") = c.mean_ratio,
      py::arg("failure") = c.failure);
}

py::list make_checks(const std::vector<fitwave::spectrum_check>& checks) {
  py::list out;
  for (const fitwave::spectrum_check& c : checks) out.append(make_check(c));
  return out;
}

}  // namespace fwpy
