// Results handed back to Python as the package's own classes
// (fitwave._results: Motion and Measures), plain picklable objects.
#pragma once
#include <pybind11/pybind11.h>

#include <vector>

#include "fitwave/fitwave.hpp"

namespace fwpy {

namespace py = pybind11;

// A Motion from a run: acc [gal] and dt [s], and every figure of the run.
py::object make_motion(fitwave::generated_motion&& run);

// A Measures object with the corrected histories vel [cm/s] and disp [cm].
py::object make_measures(const fitwave::motion_measures& m, std::vector<double>&& vel, std::vector<double>&& disp);

// The class `name` of fitwave._results.
py::object result_class(const char* name);

}  // namespace fwpy
