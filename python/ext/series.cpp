#include "series.hpp"

#include <charconv>
#include <cmath>

#include "errors.hpp"

namespace fwpy {

float_array as_series(const py::handle& values, const std::string& name, const std::string& unit) {
  const std::string what = name + " [" + unit + "]";
  py::array any = py::array::ensure(values);
  if (!any) throw refused(what + " must be a one-dimensional array of numbers");
  const char kind = any.dtype().kind();
  if (kind != 'f' && kind != 'i' && kind != 'u')
    throw refused(what + " must hold real numbers, not " + py::str(any.dtype()).cast<std::string>());
  if (any.ndim() != 1)
    throw refused(what + " must be one-dimensional, not " + std::to_string(any.ndim()) + "-D");
  if (any.size() == 0) throw refused(what + " is empty");
  float_array a = float_array::ensure(any);
  if (!a) throw py::error_already_set();
  const double* x = a.data();
  for (py::ssize_t i = 0; i < a.size(); ++i)
    if (!std::isfinite(x[i]))
      throw refused(what + ": element " + std::to_string(i) + " is " + shortest(x[i]) +
                            ", not a finite number");
  return a;
}

fitwave::target_spectrum target_of(const py::handle& periods, const py::handle& sa) {
  fitwave::target_spectrum target;
  target.period = copy_of(as_series(periods, "periods", "s"));
  target.sa = copy_of(as_series(sa, "sa", "gal"));
  if (target.period.size() != target.sa.size())
    throw refused("periods and sa differ in length: " + std::to_string(target.period.size()) + " and " +
                  std::to_string(target.sa.size()));
  return target;
}

double sampling_interval(double dt) {
  if (!(dt > 0.0) || !std::isfinite(dt))
    throw refused("dt = " + shortest(dt) + " s: the sampling interval must be greater than 0 s");
  return dt;
}

double damping_ratio(double value, const std::string& name) {
  const std::string given = name + " = " + shortest(value);
  if (value >= fitwave::smallest_damping * 100.0 && value <= fitwave::largest_damping * 100.0)
    throw refused(given + ": that is per cent; the damping ratio is a fraction of critical (" +
                  shortest(value / 100.0) + " for " + shortest(value) + " %)");
  if (!(value >= fitwave::smallest_damping && value <= fitwave::largest_damping))
    throw refused(given + ": the damping ratio must be from " + shortest(fitwave::smallest_damping) + " to " +
                  shortest(fitwave::largest_damping) + ", a fraction of critical (0.05 for 5 %)");
  return value;
}

void check_periods(std::span<const double> periods, const std::string& name) {
  for (std::size_t i = 0; i < periods.size(); ++i)
    if (!(periods[i] >= 0.001 && periods[i] <= 999.0))
      throw refused(name + " [s]: element " + std::to_string(i) + " is " + shortest(periods[i]) +
                            " s, not from 0.001 s to 999 s");
}

py::array_t<double> to_array(std::vector<double>&& values) {
  auto* owned = new std::vector<double>(std::move(values));
  py::capsule free_when_done(owned, [](void* p) { delete static_cast<std::vector<double>*>(p); });
  return py::array_t<double>(static_cast<py::ssize_t>(owned->size()), owned->data(), free_when_done);
}

std::string shortest(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

}  // namespace fwpy
