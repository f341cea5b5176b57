/*
 * Checks the values coming in from Python before the engine sees them, raising refused errors
 * whose messages name the argument, its unit and the offending element. as_series is the entry
 * point for arrays. target_of builds a target from two series and passes it to check_target, which
 * orders its tests from the most to the least specific diagnosis. The scalar checks return the
 * value or throw. shortest formats the numbers in every message, and to_array goes the other way,
 * handing engine vectors to NumPy without a copy.
 */
#include "series.hpp"

#include <charconv>
#include <cmath>
#include <optional>

#include "errors.hpp"
#include "fitwave/units.hpp"

namespace fwpy {

float_array as_series(const py::handle& values, const std::string& name, const std::string& unit) {
  const std::string what = name + " [" + unit + "]";
  py::array any = py::array::ensure(values);
  if (!any) throw refused(what + " must be a one-dimensional array of numbers");
  // The dtype kind is tested before conversion, so that forcecast cannot silently cast booleans
  // ('b'), complex ('c'), strings or objects; only the float, signed and unsigned integer kinds
  // pass.
  const char kind = any.dtype().kind();
  if (kind != 'f' && kind != 'i' && kind != 'u')
    throw refused(what + " must hold real numbers, not " + py::str(any.dtype()).cast<std::string>());
  if (any.ndim() != 1)
    throw refused(what + " must be one-dimensional, not " + std::to_string(any.ndim()) + "-D");
  // Every accepted series therefore has at least one element.
  if (any.size() == 0) throw refused(what + " is empty");
  // Conversion to contiguous float64 happens only after the checks; integer input becomes double
  // here.
  float_array a = float_array::ensure(any);
  if (!a) throw py::error_already_set();
  const double* x = a.data();
  // The scan runs on the converted doubles and stops at the first bad element, e.g. "acc [gal]:
  // element 3 is nan, not a finite number".
  for (py::ssize_t i = 0; i < a.size(); ++i)
    if (!std::isfinite(x[i]))
      throw refused(what + ": element " + std::to_string(i) + " is " + shortest(x[i]) +
                            ", not a finite number");
  return a;
}

fitwave::target_spectrum target_of(const py::handle& periods, const py::handle& sa) {
  fitwave::target_spectrum target;
  // Periods are converted first, so when both arguments are bad the periods message is the one
  // raised.
  target.period = copy_of(as_series(periods, "periods", "s"));
  target.sa = copy_of(as_series(sa, "sa", "gal"));
  // as_series checks each series alone, so their lengths are compared here.
  if (target.period.size() != target.sa.size())
    throw refused("periods and sa differ in length: " + std::to_string(target.period.size()) + " and " +
                  std::to_string(target.sa.size()));
  check_target(target);
  return target;
}

void check_target(const fitwave::target_spectrum& t) {
  const std::size_t n = t.period.size();
  // The lambda captures n from the periods and is applied to sa as well, which relies on sa having
  // at least n elements, as target_of guarantees.
  const auto increasing = [n](const std::vector<double>& v) {
    for (std::size_t i = 1; i < n; ++i)
      if (!(v[i] > v[i - 1])) return false;
    return true;
  };
  // Positivity is tested before order, so a zero or negative period is reported as such even in an
  // unsorted table.
  for (std::size_t i = 0; i < n; ++i)
    if (!(t.period[i] > 0.0))
      throw refused("periods [s]: element " + std::to_string(i) + " is " + shortest(t.period[i]) +
                    " s; a period is above 0 s");
  if (!increasing(t.period)) {
    // A design spectrum's Sa does not rise all the way: Sa that increases
    // while the periods do not is the two given the wrong way round.
    if (n > 2 && increasing(t.sa))
      throw refused("periods and sa look swapped: sa increases from " + shortest(t.sa.front()) + " to " +
                    shortest(t.sa.back()) + " as periods do, and periods do not; give (periods [s], sa [gal])");
    // Decreasing means every step is strictly down, e.g. 2, 1, 0.5 s; such a table gets the
    // reversal hint instead of an element-by-element message.
    bool decreasing = n > 1;
    for (std::size_t i = 1; i < n; ++i) decreasing = decreasing && t.period[i] < t.period[i - 1];
    if (decreasing)
      throw refused("periods [s] decrease, from " + shortest(t.period.front()) + " to " + shortest(t.period.back()) +
                    " s: give the target from its shortest period up (periods[::-1], sa[::-1])");
    // This is reached for mixed order or repeated periods; equal neighbours such as 0.1, 0.1 s
    // fail here because the increase must be strict.
    for (std::size_t i = 1; i < n; ++i)
      if (!(t.period[i] > t.period[i - 1]))
        throw refused("periods [s]: element " + std::to_string(i) + " (" + shortest(t.period[i]) +
                      " s) does not follow element " + std::to_string(i - 1) + " (" + shortest(t.period[i - 1]) +
                      " s) in increasing order");
  }
  // A zero Sa is accepted; only negative values are refused.
  for (std::size_t i = 0; i < n; ++i)
    if (t.sa[i] < 0.0)
      throw refused("sa [gal]: element " + std::to_string(i) + " is " + shortest(t.sa[i]) +
                    " gal; a spectral acceleration is not below 0");
  // As fitwave-report warns of a table that looks like g.
  if (const std::optional<std::string> w = fitwave::target_unit_warning("sa", t.sa))
    if (PyErr_WarnEx(PyExc_UserWarning, w->c_str(), 1) != 0) throw py::error_already_set();
}

void refuse_pair(const py::handle& value, const std::string& name) {
  // Only a tuple of exactly two elements is examined; lists and other lengths return without a
  // check.
  if (!py::isinstance<py::tuple>(value) || py::len(value) != 2) return;
  // A scalar is a Python float or int, or a zero-dimensional NumPy array.
  const auto scalar = [](const py::handle& x) { return py::isinstance<py::float_>(x) || py::isinstance<py::int_>(x) ||
                                                       (py::isinstance<py::array>(x) && py::array(py::reinterpret_borrow<py::object>(x)).ndim() == 0); };
  // Either element being scalar is enough, so both (0.01, acc) and (acc, 0.01) are refused.
  if (scalar(value[py::int_(0)]) || scalar(value[py::int_(1)]))
    throw refused(name + " is a pair of dt and samples; give a Motion (read_record returns one, or "
                  "fitwave.Motion(acc, dt)), whose acc [gal] and dt [s] cannot be taken the wrong way round");
}

double sampling_interval(double dt) {
  // The negated comparison also refuses NaN, and isfinite refuses +inf.
  if (!(dt > 0.0) || !std::isfinite(dt))
    throw refused("dt = " + shortest(dt) + " s: the sampling interval must be greater than 0 s");
  return dt;
}

double damping_ratio(double value, const std::string& name) {
  const std::string given = name + " = " + shortest(value);
  // The per-cent range is tested first: 5 lies between 100 times the smallest and 100 times the
  // largest fraction, so the message suggests 5/100 = 0.05.
  if (value >= fitwave::smallest_damping * 100.0 && value <= fitwave::largest_damping * 100.0)
    throw refused(given + ": that is per cent; the damping ratio is a fraction of critical (" +
                  shortest(value / 100.0) + " for " + shortest(value) + " %)");
  // The negated form refuses NaN as well as values outside the range.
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
  // The vector is moved to the heap and owned by the capsule, which deletes it when NumPy releases
  // the array; the array points straight at its data, and values is left empty.
  auto* owned = new std::vector<double>(std::move(values));
  py::capsule free_when_done(owned, [](void* p) { delete static_cast<std::vector<double>*>(p); });
  return py::array_t<double>(static_cast<py::ssize_t>(owned->size()), owned->data(), free_when_done);
}

std::string shortest(double value) {
  // NaN and the infinities are spelled out before to_chars, so messages read nan, inf or -inf.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buf[32];
  // to_chars with no format gives the shortest text that reads back as the same double, e.g. 0.1
  // gives "0.1"; 32 characters hold any double.
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

}  // namespace fwpy
