// fitwave::error becomes ValueError for a refused value (status 1 or 2) and
// OSError for a file that cannot be opened, read or written (a run-time error
// number); either carries the status as `.status`. The commands' own failures
// map the same way: a usage error or a refused value to ValueError, a file
// error to OSError. The message is the command's, without "NAME: error: ".
// An argument refused here in Python has status 2, as a wrong command line.
#include <stdexcept>

#include "bindings.hpp"
#include "errors.hpp"
#include "common/cli.hpp"
#include "textio/text_file.hpp"
#include "fitwave/fitwave.hpp"
#include "records/importers.hpp"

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
      raise(e.status() == 1 || e.status() == 2 ? PyExc_ValueError : PyExc_OSError, e.what(), e.status());
    } catch (const refused& e) {
      raise(PyExc_ValueError, e.what(), 2);
    } catch (const fwt::usage_error& e) {
      raise(PyExc_ValueError, e.what(), 2);
    } catch (const fwt::file_error& e) {
      raise(PyExc_OSError, e.what(), 1);
    } catch (const fwt::import_error& e) {
      raise(PyExc_OSError, e.what(), 1);
    } catch (const std::invalid_argument& e) {
      raise(PyExc_ValueError, e.what(), 2);
    }
  });
}

}  // namespace fwpy
