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

// A Measures object; with the corrected histories vel [cm/s] and disp [cm]
// when they are given.
py::object make_measures(const fitwave::motion_measures& m, std::vector<double>&& vel = {},
                         std::vector<double>&& disp = {});

// A Check: a spectrum's check against its target over a period range.
py::object make_check(const fitwave::spectrum_check& c);
py::list make_checks(const std::vector<fitwave::spectrum_check>& checks);

// The class `name` of fitwave._results.
py::object result_class(const char* name);

}  // namespace fwpy
