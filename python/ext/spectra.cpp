// Exact response spectra, log-spaced periods and ground-motion measures.
#include <string>
#include <vector>

#include "bindings.hpp"
#include "errors.hpp"
#include "fitwave/fitwave.hpp"
#include "results.hpp"
#include "series.hpp"

namespace fwpy {

namespace {

// All arguments are checked before the measure name, so a bad measure is reported only once acc,
// dt, periods and damping pass.
py::array_t<double> exact_spectrum(const py::handle& acc_in, double dt, const py::handle& periods_in,
                                   double damping, const std::string& measure) {
  const float_array acc = as_series(acc_in, "acc", "gal");
  // The return values of these checks are discarded; they are called only for the exceptions they
  // throw.
  sampling_interval(dt);
  const float_array periods = as_series(periods_in, "periods", "s");
  check_periods(view(periods), "periods");
  damping_ratio(damping, "damping");
  // A pointer to member chooses which field of each spectrum_point is read, so one loop serves all
  // four measures.
  double fitwave::spectrum_point::*ordinate = nullptr;
  if (measure == "psa") ordinate = &fitwave::spectrum_point::psa;
  else if (measure == "sa") ordinate = &fitwave::spectrum_point::sa;
  else if (measure == "sv") ordinate = &fitwave::spectrum_point::sv;
  else if (measure == "sd") ordinate = &fitwave::spectrum_point::sd;
  else throw refused("measure is psa, sa, sv or sd, not '" + measure + "'");

  // out has one slot per requested period and is allocated while the interpreter is still held.
  std::vector<double> out(static_cast<std::size_t>(periods.size()));
  {
    // acc and periods are held by this frame outside the block, so their buffers remain referenced
    // while the interpreter runs other threads.
    py::gil_scoped_release free_interpreter;
    const std::vector<fitwave::spectrum_point> s = fitwave::exact_spectrum(view(acc), dt, view(periods), damping);
    // Only as many slots are written as the engine returned points.
    for (std::size_t i = 0; i < s.size(); ++i) out[i] = s[i].*ordinate;
  }
  // out is moved into the array, so no copy is made.
  return to_array(std::move(out));
}

py::array_t<double> log_periods(double tmin, double tmax, int per_decade) {
  // The negated test refuses NaN bounds as well; for example tmin 0.01 s and tmax 10 s pass.
  if (!(tmin >= 0.001 && tmax > tmin && tmax <= 999.0))
    throw refused("tmin = " + shortest(tmin) + " s, tmax = " + shortest(tmax) +
                          " s: the periods need 0.001 s <= tmin < tmax <= 999 s");
  // per_decade is capped at 10000 periods a decade.
  if (per_decade < 1 || per_decade > 10000)
    throw refused("per_decade = " + std::to_string(per_decade) + ": from 1 to 10000 periods a decade");
  return to_array(fitwave::log_periods(tmin, tmax, per_decade));
}

py::object measures(const py::handle& acc_in, double dt) {
  const float_array acc = as_series(acc_in, "acc", "gal");
  sampling_interval(dt);
  std::vector<double> vel, disp;
  fitwave::motion_measures m;
  {
    py::gil_scoped_release free_interpreter;
    // measure_motion fills vel and disp through the pointers. make_measures attaches them only if
    // they are non-empty.
    m = fitwave::measure_motion(view(acc), dt, &vel, &disp);
  }
  return make_measures(m, std::move(vel), std::move(disp));
}

}  // namespace

void bind_spectra(py::module_& m) {
  // The defaults are damping 0.05 and measure 'psa', as the docstring states.
  m.def("exact_spectrum", &exact_spectrum, py::arg("acc"), py::arg("dt"), py::arg("periods"),
        py::arg("damping") = 0.05, py::arg("measure") = "psa",
        R"doc(Exact response spectrum of a ground motion.

The oscillators are solved exactly for ground acceleration linear between
samples (Nigam and Jennings), in sub-steps of at most period/50, and followed
for one period of free vibration after the motion.

acc      samples [gal], sample k at k*dt
dt       sampling interval [s]
periods  oscillator periods [s], each from 0.001 s to 999 s
damping  damping ratio, a fraction of critical from 0.005 to 0.30 (0.05 for
         5 %); 0.5 to 30 is refused as per cent
measure  'psa' pseudo-acceleration (2 pi/T)^2 Sd [gal] (the default),
         'sa' peak absolute acceleration [gal], 'sv' peak relative
         velocity [cm/s] or 'sd' peak relative displacement [cm]

Returns the ordinates at the periods as a float64 array.)doc");

  m.def("log_periods", &log_periods, py::arg("tmin"), py::arg("tmax"), py::arg("per_decade") = 100,
        R"doc(Periods [s] from tmin [s] to tmax [s], both included, evenly spaced in
log T with at least per_decade of them in every decade.)doc");

  m.def("measures", &measures, py::arg("acc"), py::arg("dt"),
        R"doc(Ground-motion measures of an accelerogram.

acc  samples [gal], sample k at k*dt;  dt  sampling interval [s]

PGA of the motion as it stands; PGV and PGD after fitwave's baseline
correction (zero end velocity, peak kept), velocity by the trapezoid rule and
displacement for acceleration linear between samples, from rest. Returns a
Measures object: pga [gal], pgv [cm/s], pgd [cm] with the times of the peaks
pga_time, pgv_time, pgd_time [s]; arias, the Arias intensity [m/s]; t5, t75,
t95 [s], the times at 5, 75 and 95 % of it, and the significant durations
d5_75, d5_95 [s]; the final velocity [cm/s] and displacement [cm] before
(raw_final_velocity, raw_final_displacement) and after the correction
(final_velocity, final_displacement); and the corrected histories vel
[cm/s] and disp [cm].)doc");
}

}  // namespace fwpy
