// Target spectra: the building-code spectra of fitwave-target and fitwave's
// target table.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>

#include "bindings.hpp"
#include "errors.hpp"
#include "fitwave/fitwave.hpp"
#include "series.hpp"
#include "fitwave/codes.hpp"

namespace fwpy {

namespace {

// The parameters of code_spectrum and the code each belongs to ("" for all).
const std::map<std::string, std::string> parameter_owner = {
    {"sds", "asce7"}, {"sd1", "asce7"},  {"tl", "asce7"},    {"mce", "asce7"},
    {"ag", "ec8"},    {"ground", "ec8"}, {"type", "ec8"},    {"damping", "ec8"},
    {"level", "japan"}, {"zone", "japan"},
    {"tmin", ""},     {"tmax", ""},      {"points", ""},     {"table", ""},
};

// Takes anything Python's float() takes, except str and bytes, so "1.5" is refused rather than
// parsed. The new reference from PyNumber_Float is stolen into a py::float_. On failure the Python
// error is cleared before refused is thrown.
double number(const py::handle& value, const std::string& name) {
  if (!py::isinstance<py::str>(value) && !py::isinstance<py::bytes>(value)) {
    PyObject* f = PyNumber_Float(value.ptr());
    if (f) return py::reinterpret_steal<py::float_>(f).cast<double>();
    PyErr_Clear();
  }
  throw refused(name + ": '" + py::str(value).cast<std::string>() + "' is not a number");
}

// Bools are refused although Python counts them as ints. PyNumber_Index refuses floats, so 2.0 is
// not a whole number. A value outside the 32-bit range is refused.
int whole_number(const py::handle& value, const std::string& name) {
  if (!PyBool_Check(value.ptr())) {
    PyObject* i = PyNumber_Index(value.ptr());
    if (i) {
      long long v = PyLong_AsLongLong(i);
      Py_DECREF(i);
      // PyLong_AsLongLong returns -1 with an error set on overflow, so PyErr_Occurred tells a true
      // -1 from a failure.
      if (!PyErr_Occurred() && v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
    }
    PyErr_Clear();
  }
  throw refused(name + ": '" + py::str(value).cast<std::string>() + "' is not a whole number");
}

// The per cent fitwave-target takes for a fraction: 0.07 * 100 is
// 7.000000000000001 in binary, taken to 15 digits it is the 7 of
// "fitwave-target ec8 --damping 7".
double percent(double fraction) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.15g", fraction * 100.0);
  return std::strtod(digits, nullptr);
}

// The code is checked first so that the ownership message can name it. Every keyword fills one of
// three parameter structs, and only the struct of the code is used. Parameters that are not given
// keep their struct defaults or the defaults below.
py::tuple code_spectrum(const std::string& code, const py::kwargs& parameters) {
  if (code != "asce7" && code != "ec8" && code != "japan")
    throw refused("unknown code '" + code + "': asce7, ec8 or japan");
  fitwave::asce7_params asce;
  fitwave::ec8_params ec8;
  fitwave::japan_params japan;
  double tmin = 0.02, tmax = 10.0;
  int points = 50;
  bool table = true;
  // Only the required parameters are tracked; mce, type, damping, level and zone may be left out.
  bool have_sds = false, have_sd1 = false, have_tl = false, have_ag = false, have_ground = false;
  for (const auto& [key, value] : parameters) {
    const std::string name = key.cast<std::string>();
    const auto owner = parameter_owner.find(name);
    if (owner == parameter_owner.end()) throw refused("unknown parameter '" + name + "'");
    // An owner of "" means the parameter applies to every code. For example, ag with code asce7 is
    // refused.
    if (!owner->second.empty() && owner->second != code)
      throw refused("parameter " + name + " belongs to the code " + owner->second + ", not to " + code);
    // The comma operator stores the value and sets its flag in one statement.
    if (name == "sds") asce.sds = number(value, name), have_sds = true;
    else if (name == "sd1") asce.sd1 = number(value, name), have_sd1 = true;
    else if (name == "tl") asce.tl = number(value, name), have_tl = true;
    else if (name == "mce") asce.mce = py::bool_(py::reinterpret_borrow<py::object>(value));
    else if (name == "ag") ec8.ag = number(value, name), have_ag = true;
    else if (name == "type") ec8.type = whole_number(value, name);
    else if (name == "damping") ec8.damping = percent(damping_ratio(number(value, name), name));
    else if (name == "level") japan.level = whole_number(value, name);
    else if (name == "zone") japan.zone = number(value, name);
    else if (name == "tmin") tmin = number(value, name);
    else if (name == "tmax") tmax = number(value, name);
    else if (name == "points") points = whole_number(value, name);
    else if (name == "table") table = py::bool_(py::reinterpret_borrow<py::object>(value));
    else if (name == "ground") {
      // Any value is turned into text and only its length is checked here. The letter itself,
      // upper or lower case, is checked by ec8_recommended.
      const std::string g = py::str(value).cast<std::string>();
      if (g.size() != 1) throw refused("ground type '" + g + "' is not one of A, B, C, D, E");
      ec8.ground = g[0];
      have_ground = true;
    }
  }
  // japan has no required parameter.
  if (code == "asce7" && !(have_sds && have_sd1 && have_tl)) throw refused("asce7 needs sds, sd1 and tl");
  if (code == "ec8" && !(have_ag && have_ground)) throw refused("ec8 needs ag and ground");

  // The builders throw on values out of range, such as a negative sds or a ground outside A to E.
  const fitwave::code_spectrum spectrum = code == "asce7" ? fitwave::asce7_spectrum(asce)
                                      : code == "ec8" ? fitwave::ec8_spectrum(ec8)
                                                      : fitwave::japan_spectrum(japan);
  std::vector<double> period, sa;
  // The text round trip rounds each Sa to the table's precision, so the arrays equal what
  // read_target would return for the same table.
  if (table) {
    // Read back as fitwave reads target_spectrum.txt, so that the target is
    // the command's table to the bit.
    fitwave::target_spectrum t = fitwave::read_target_text(
        fitwave::target_table_text(spectrum, fitwave::table_periods(tmin, tmax, points, spectrum.corners)),
        code + " table");
    period = std::move(t.period);
    sa = std::move(t.sa);
  } else {
    // Same period grid as the table, with Sa evaluated unrounded.
    period = fitwave::table_periods(tmin, tmax, points, spectrum.corners);
    for (double t : period) sa.push_back(spectrum.sa(t));
  }
  return py::make_tuple(to_array(std::move(period)), to_array(std::move(sa)));
}

// The path is taken as a string before the interpreter is released.
py::tuple read_target(const std::filesystem::path& file) {
  const std::string path = file.string();
  fitwave::target_spectrum t;
  {
    // Only C++ objects are used while the GIL is released, so other Python threads can run during
    // the file read. The arrays are built after the block, with the interpreter held again.
    py::gil_scoped_release free_interpreter;
    t = fitwave::read_target(path);
  }
  return py::make_tuple(to_array(std::move(t.period)), to_array(std::move(t.sa)));
}

}  // namespace

// Both functions return a tuple of two arrays of equal length, periods and Sa. All keywords after
// code go to code_spectrum's kwargs.
void bind_targets(py::module_& m) {
  m.def("code_spectrum", &code_spectrum, py::arg("code"),
        R"doc(A building code's design spectrum as a target: (periods [s], Sa [gal]).

The table fitwave-target writes, at 5 % damping (1 g = 980.665 gal):
  code_spectrum('asce7', sds=G, sd1=G, tl=S, mce=False)   ASCE 7-16 11.4.6
  code_spectrum('ec8', ag=G, ground='A'..'E', type=1|2, damping=0.05)
                                                          EN 1998-1 3.2.2.2
  code_spectrum('japan', level=1|2, zone=Z)               Japanese building
                                                          code, engineering bedrock
For every code: tmin [s] (0.02), tmax [s] (10) and points (50) log-spaced
periods, the corner periods added. With table=True (the default) Sa is taken
as target_spectrum.txt holds it (0.001 gal), so that a motion generated from
it is the console program's for that table; table=False gives Sa unrounded.

damping is a fraction of critical, 0.005 to 0.30, as in exact_spectrum and
match (fitwave-target --damping takes per cent: damping=0.07 is --damping 7).
Changed: it used to be per cent here; a value from 0.5 to 30 is now refused
as per cent given where a fraction is meant.)doc");

  m.def("read_target", &read_target, py::arg("path"),
        R"doc(Reads fitwave's target table (a title line, then period [s] and Sa [gal]
pairs, free-form, to the end of the file): (periods [s], Sa [gal]).)doc");
}

}  // namespace fwpy
