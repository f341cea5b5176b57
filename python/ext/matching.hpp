// Options of the matching, shared by fitwave.match and fitwave.suite.
#pragma once
#include <pybind11/pybind11.h>

#include "fitwave/fitwave.hpp"

namespace fwpy {

namespace py = pybind11;

// The matching options named in `given` (damping, per_decade, max_iterations,
// free_low, free_high, margin, margin_below, threads) over the defaults;
// an unknown name is refused.
fitwave::match_options match_options_from(const py::dict& given);

// The options as a dict of the same names, for a plan that travels.
py::dict match_options_dict(const fitwave::match_options& o);

}  // namespace fwpy
