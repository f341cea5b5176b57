// fitwave._fitwave: the library behind the console program, for Python.
#include "bindings.hpp"

// FITWAVE_VERSION is a macro that must be defined when this is compiled. bind_errors installs an
// exception translator for the module instead of adding functions.
PYBIND11_MODULE(_fitwave, m) {
  m.doc() = "fitwave's engine: code spectra, records, generation, exact spectra and measures. "
            "Units: acceleration [gal], velocity [cm/s], displacement [cm], time and period [s].";
  m.attr("__version__") = FITWAVE_VERSION;
  fwpy::bind_errors(m);
  fwpy::bind_spectra(m);
  fwpy::bind_targets(m);
  fwpy::bind_records(m);
  fwpy::bind_generation(m);
  fwpy::bind_matching(m);
  fwpy::bind_suites(m);
}
