// fitwave::error becomes ValueError for a usage fault or a refused value and
// OSError for a file that cannot be opened, read or written, or is not in its
// format; either carries the commands' exit status as `.status` (2 for usage,
// 1 for a refused value, the run-time error number of an I/O fault). The
// message is the library's plain one, as the commands print it after
// "NAME: error: ". An argument refused here in Python has status 2, as a
// wrong command line.
#include <stdexcept>

#include "bindings.hpp"
#include "errors.hpp"
#include "fitwave/error.hpp"

namespace fwpy {

namespace {

void raise(PyObject* type, const char* message, int status) {
  py::object exc = py::reinterpret_borrow<py::object>(type)(message);
  exc.attr("status") = status;
  PyErr_SetObject(type, exc.ptr());
}

}  // namespace

void bind_errors(py::module_&) {
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const fitwave::error& e) {
      raise(e.kind() == fitwave::error_kind::io ? PyExc_OSError : PyExc_ValueError, e.what(), e.status());
    } catch (const refused& e) {
      raise(PyExc_ValueError, e.what(), 2);
    }
  });
}

}  // namespace fwpy
