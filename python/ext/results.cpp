#include "results.hpp"

#include "series.hpp"

namespace fwpy {

py::object result_class(const char* name) { return py::module_::import("fitwave._results").attr(name); }

py::object make_motion(fitwave::generated_motion&& run) {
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
  return result_class("Measures")(
      py::arg("pga") = m.pga, py::arg("pga_time") = m.pga_time, py::arg("pgv") = m.pgv,
      py::arg("pgv_time") = m.pgv_time, py::arg("pgd") = m.pgd, py::arg("pgd_time") = m.pgd_time,
      py::arg("arias") = m.arias, py::arg("t5") = m.t5, py::arg("t75") = m.t75, py::arg("t95") = m.t95,
      py::arg("d5_75") = m.d5_75, py::arg("d5_95") = m.d5_95,
      py::arg("raw_final_velocity") = m.raw_final_velocity,
      py::arg("raw_final_displacement") = m.raw_final_displacement,
      py::arg("final_velocity") = m.final_velocity, py::arg("final_displacement") = m.final_displacement,
      py::arg("vel") = to_array(std::move(vel)), py::arg("disp") = to_array(std::move(disp)));
}

}  // namespace fwpy
