// The parts of the extension module `fitwave._fitwave`, one function per
// concern, each adding its functions to the module.
#pragma once
#include <pybind11/pybind11.h>

namespace fwpy {

namespace py = pybind11;

void bind_errors(py::module_& m);
void bind_spectra(py::module_& m);
void bind_targets(py::module_& m);
void bind_records(py::module_& m);
void bind_generation(py::module_& m);
void bind_matching(py::module_& m);
void bind_suites(py::module_& m);

}  // namespace fwpy
