// Arrays and numbers coming in from Python, checked before the engine sees
// them: a refused argument raises ValueError and never reaches the engine.
#pragma once
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <span>
#include <string>
#include <vector>

#include "fitwave/fitwave.hpp"

namespace fwpy {

namespace py = pybind11;

using float_array = py::array_t<double, py::array::c_style | py::array::forcecast>;

// A sequence of samples or periods: any one-dimensional array-like of real
// numbers, converted to contiguous float64; refused when it is not
// one-dimensional, holds no value, holds something other than numbers
// (strings, complex, booleans, objects), or a NaN or an infinity. `name` and
// `unit` go into the message ("acc [gal]").
float_array as_series(const py::handle& values, const std::string& name, const std::string& unit);

inline std::span<const double> view(const float_array& a) {
  return {a.data(), static_cast<std::size_t>(a.size())};
}
inline std::vector<double> copy_of(const float_array& a) { return {a.data(), a.data() + a.size()}; }

// A target from Python: periods [s] and Sa [gal] as series of one length,
// checked by check_target.
fitwave::target_spectrum target_of(const py::handle& periods, const py::handle& sa);

// Refuses periods that are not above 0 and increasing (naming periods that
// decrease, or periods and Sa swapped) and a negative Sa; warns of Sa that
// looks like g, as fitwave-report does.
void check_target(const fitwave::target_spectrum& target);

// Refuses a (dt, acc) or (acc, dt) pair where a motion is meant: the order
// is easily slipped, so a motion travels as a Motion.
void refuse_pair(const py::handle& value, const std::string& name);

// A sampling interval [s]: finite and greater than 0.
double sampling_interval(double dt);

// A damping ratio [-]: a fraction of critical from 0.005 to 0.30, as the
// library takes it. A value from 0.5 to 30 is refused as per cent given where
// a fraction is meant (damping=5 for 5 %).
double damping_ratio(double value, const std::string& name);

// Periods [s] at which a response is computed: each from 0.001 s to 999 s,
// the range of a target table.
void check_periods(std::span<const double> periods, const std::string& name);

// A float64 array that takes over the vector's storage, without a copy.
py::array_t<double> to_array(std::vector<double>&& values);

// The text form of a number in a message: the shortest that reads back.
std::string shortest(double value);

}  // namespace fwpy
