// Suites: a plan that travels between processes (it pickles), its motions
// made alone (one task each on a cluster) or all together on threads, and the
// suite's own checks over them. Made either way, the motions are the same
// bits: each depends only on the plan and its index.
#include <pybind11/stl.h>

#include <string>
#include <utility>
#include <vector>

#include "bindings.hpp"
#include "errors.hpp"
#include "fitwave/fitwave.hpp"
#include "matching.hpp"
#include "results.hpp"
#include "series.hpp"

namespace fwpy {

namespace {

using fitwave::suite_member;
using fitwave::suite_plan;

// A record as a Motion (acc [gal], dt [s]), as read_record gives it.
fitwave::motion record_of(const py::handle& r, std::size_t i) {
  // The index goes into each message, as in "records[2] [gal]: element 5 is nan".
  const std::string name = "records[" + std::to_string(i) + "]";
  // refuse_pair runs first, so a (dt, acc) tuple gets its own message before the attribute test.
  refuse_pair(r, name);
  // Any object with acc and dt attributes is accepted, not only a Motion.
  if (!py::hasattr(r, "acc") || !py::hasattr(r, "dt"))
    throw refused(name + " is not a Motion (acc [gal], dt [s]); read_record gives one, or fitwave.Motion(acc, dt)");
  const py::object acc = r.attr("acc"), dt = r.attr("dt");
  fitwave::motion m;
  m.acc = copy_of(as_series(acc, name, "gal"));
  // The cast raises for a non-number before sampling_interval checks the value.
  m.dt = sampling_interval(dt.cast<double>());
  return m;
}

// The plan is checked in this order: the target, the seed, the records, record_phases, and finally
// the engine's own suite_periods check.
suite_plan make_plan(const py::handle& periods, const py::handle& sa, int n, int mode, int itmax,
                     std::optional<py::int_> seed, const py::handle& records, bool record_phases,
                     std::optional<double> t1, double mean_factor, int per_decade, const py::dict& matching,
                     std::optional<double> length, std::optional<double> strong_duration,
                     std::optional<double> d5_95) {
  suite_plan plan;
  plan.target = target_of(periods, sa);
  plan.count = n;
  plan.mode = mode;
  plan.itmax = itmax;
  // When no seed is given, first_seed keeps the plan's default; a given seed is compared as a
  // Python int before the cast to an unsigned 64-bit value.
  if (seed) {
    if (*seed < py::int_(0)) throw refused("seed must not be negative");
    plan.first_seed = seed->cast<std::uint64_t>();
  }
  // None means no records, while an empty iterable is refused, so an empty plan.records always
  // means random phases.
  if (!records.is_none()) {
    std::size_t i = 0;
    for (const py::handle r : records) plan.records.push_back(record_of(r, i++));
    if (plan.records.empty()) throw refused("records is empty: give records, or none for random phases");
  }
  // This runs after the records are parsed, so it sees whether any were given.
  if (record_phases && plan.records.empty()) throw refused("record_phases takes the phases of records: give records");
  plan.record_phases = record_phases;
  plan.duration = {length, strong_duration, d5_95};
  plan.t1 = t1;
  plan.mean_factor = mean_factor;
  plan.per_decade = per_decade;
  plan.matching = match_options_from(matching);
  fitwave::suite_periods(plan);  // refuses, with the suite's own message, a plan that cannot be made
  return plan;
}

// ------------------------------------------------------------------ pickling

py::tuple plan_state(const suite_plan& p) {
  // The state is a 16-element tuple that plan_from_state reads by position, so a field added here
  // must be read back at the same index. Each record travels as (dt, acc), and the vectors are
  // copied because p is const.
  py::list records;
  for (const fitwave::motion& r : p.records)
    records.append(py::make_tuple(r.dt, to_array(std::vector<double>(r.acc))));
  return py::make_tuple(p.target.title, to_array(std::vector<double>(p.target.period)),
                        to_array(std::vector<double>(p.target.sa)), p.count, p.mode, p.itmax,
                        py::int_(p.first_seed), records, p.t1 ? py::object(py::float_(*p.t1)) : py::object(py::none()),
                        p.mean_factor, p.per_decade, match_options_dict(p.matching), p.record_phases,
                        p.duration.length, p.duration.strong_duration, p.duration.d5_95);
}

// No check runs on restore: target, records and options are taken exactly as pickled, and
// suite_periods is not called.
suite_plan plan_from_state(const py::tuple& s) {
  suite_plan p;
  p.target.title = s[0].cast<std::string>();
  p.target.period = copy_of(float_array::ensure(s[1]));
  p.target.sa = copy_of(float_array::ensure(s[2]));
  p.count = s[3].cast<int>();
  p.mode = s[4].cast<int>();
  p.itmax = s[5].cast<int>();
  p.first_seed = s[6].cast<std::uint64_t>();
  for (const py::handle r : s[7]) {
    fitwave::motion m;
    m.dt = r[py::int_(0)].cast<double>();
    m.acc = copy_of(float_array::ensure(r[py::int_(1)]));
    p.records.push_back(std::move(m));
  }
  // A None in slot 8 leaves t1 unset, matching the none that plan_state writes.
  if (!s[8].is_none()) p.t1 = s[8].cast<double>();
  p.mean_factor = s[9].cast<double>();
  p.per_decade = s[10].cast<int>();
  p.matching = match_options_from(s[11].cast<py::dict>());
  p.record_phases = s[12].cast<bool>();
  // Each duration slot may be None, and it is cast to an empty optional.
  p.duration = {s[13].cast<std::optional<double>>(), s[14].cast<std::optional<double>>(),
                s[15].cast<std::optional<double>>()};
  return p;
}

// This must equal the number of fields that measures_state writes and measures_from_state reads.
constexpr int measure_count = 16;

// The order here defines the array layout that measures_from_state reads back, index for index.
std::vector<double> measures_state(const fitwave::motion_measures& m) {
  return {m.pga, m.pga_time, m.pgv, m.pgv_time, m.pgd, m.pgd_time, m.arias, m.t5, m.t75, m.t95,
          m.d5_75, m.d5_95, m.raw_final_velocity, m.raw_final_displacement, m.final_velocity,
          m.final_displacement};
}

fitwave::motion_measures measures_from_state(const std::vector<double>& v) {
  fitwave::motion_measures m;
  double* fields[measure_count] = {&m.pga, &m.pga_time, &m.pgv, &m.pgv_time, &m.pgd, &m.pgd_time,
                                   &m.arias, &m.t5, &m.t75, &m.t95, &m.d5_75, &m.d5_95,
                                   &m.raw_final_velocity, &m.raw_final_displacement,
                                   &m.final_velocity, &m.final_displacement};
  // v.at throws std::out_of_range if the array holds fewer than measure_count values.
  for (int i = 0; i < measure_count; ++i) *fields[i] = v.at(static_cast<std::size_t>(i));
  return m;
}

py::tuple check_state(const fitwave::spectrum_check& c) {
  // In this tuple mean_ratio sits at 11, before failure, below_from and below_to; check_from_state
  // follows this order, not make_check's.
  return py::make_tuple(c.name, c.rule, c.pass, c.from, c.to, c.points, c.min_ratio, c.min_period, c.max_ratio,
                        c.max_period, c.longest_below, c.mean_ratio, c.failure, c.below_from, c.below_to);
}

fitwave::spectrum_check check_from_state(const py::handle& s) {
  fitwave::spectrum_check c;
  c.name = s[py::int_(0)].cast<std::string>();
  c.rule = s[py::int_(1)].cast<std::string>();
  c.pass = s[py::int_(2)].cast<bool>();
  c.from = s[py::int_(3)].cast<double>();
  c.to = s[py::int_(4)].cast<double>();
  c.points = s[py::int_(5)].cast<int>();
  c.min_ratio = s[py::int_(6)].cast<double>();
  c.min_period = s[py::int_(7)].cast<double>();
  c.max_ratio = s[py::int_(8)].cast<double>();
  c.max_period = s[py::int_(9)].cast<double>();
  c.longest_below = s[py::int_(10)].cast<int>();
  c.mean_ratio = s[py::int_(11)].cast<double>();
  c.failure = s[py::int_(12)].cast<std::string>();
  c.below_from = s[py::int_(13)].cast<double>();
  c.below_to = s[py::int_(14)].cast<double>();
  return c;
}

py::tuple member_state(const suite_member& m) {
  // The member travels as a 14-element tuple: its measures become a 16-value array and its checks
  // a list of check_state tuples, read back by member_from_state.
  py::list checks;
  for (const fitwave::spectrum_check& c : m.checks) checks.append(check_state(c));
  return py::make_tuple(m.index, py::int_(m.seed), m.made, m.passed, to_array(std::vector<double>(m.wave.acc)),
                        m.wave.dt, m.generation_passes, m.iterations, m.scale_factor,
                        to_array(measures_state(m.measures)), to_array(std::vector<double>(m.psa)), checks,
                        m.failure, m.warnings);
}

suite_member member_from_state(const py::tuple& s) {
  suite_member m;
  m.index = s[0].cast<int>();
  m.seed = s[1].cast<std::uint64_t>();
  m.made = s[2].cast<bool>();
  m.passed = s[3].cast<bool>();
  m.wave.acc = copy_of(float_array::ensure(s[4]));
  m.wave.dt = s[5].cast<double>();
  m.generation_passes = s[6].cast<int>();
  m.iterations = s[7].cast<int>();
  m.scale_factor = s[8].cast<double>();
  m.measures = measures_from_state(copy_of(float_array::ensure(s[9])));
  m.psa = copy_of(float_array::ensure(s[10]));
  for (const py::handle c : s[11]) m.checks.push_back(check_from_state(c));
  m.failure = s[12].cast<std::string>();
  // The list of str comes back through the pybind11 STL conversion.
  m.warnings = s[13].cast<std::vector<std::string>>();
  return m;
}

// ------------------------------------------------------------ the results

py::object member_motion(suite_member&& m) {
  // m is consumed: acc and psa are moved into arrays, while the measures and checks are rebuilt as
  // their own result objects.
  return result_class("Motion")(
      to_array(std::move(m.wave.acc)), m.wave.dt, py::arg("index") = m.index, py::arg("seed") = m.seed,
      py::arg("made") = m.made, py::arg("passed") = m.passed, py::arg("generation_passes") = m.generation_passes,
      py::arg("iterations") = m.iterations, py::arg("scale_factor") = m.scale_factor,
      py::arg("measures") = make_measures(m.measures), py::arg("psa") = to_array(std::move(m.psa)),
      py::arg("checks") = make_checks(m.checks), py::arg("failure") = m.failure,
      py::arg("warnings") = m.warnings);
}

py::object make_suite(fitwave::suite_result&& r) {
  // n is taken before the members are moved out; the flat correlation of n*n values is reshaped to
  // n by n, e.g. 121 values for 11 motions become 11 by 11.
  const auto n = static_cast<py::ssize_t>(r.members.size());
  py::list motions;
  // What became of a start (a record cut), as Python warnings.
  for (const suite_member& m : r.members)
    for (const std::string& w : m.warnings)
      if (PyErr_WarnEx(PyExc_UserWarning, ("motion " + std::to_string(m.index) + ": " + w).c_str(), 1) != 0)
        throw py::error_already_set();
  // Each warning is raised before any Motion is built, so a warning turned into an error stops the
  // call before the members are moved.
  for (suite_member& m : r.members) motions.append(member_motion(std::move(m)));
  py::object pair = py::none();
  // A negative first index means there is no pair, and max_pair stays None.
  if (r.max_pair_first >= 0) pair = py::make_tuple(r.max_pair_first, r.max_pair_second);
  return result_class("Suite")(
      motions, py::arg("period") = to_array(std::move(r.period)), py::arg("target") = to_array(std::move(r.target)),
      py::arg("mean") = to_array(std::move(r.mean)), py::arg("sd") = to_array(std::move(r.sd)),
      py::arg("mean_check") = make_check(r.mean_check),
      py::arg("correlation") = to_array(std::move(r.correlation)).attr("reshape")(n, n),
      py::arg("max_correlation") = r.max_correlation, py::arg("max_pair") = pair, py::arg("passed") = r.passed);
}

py::object run_suite(const suite_plan& plan, int threads) {
  // A threads value of 0 stands for every core, as the message says; negative values are refused.
  if (threads < 0) throw refused("threads must not be negative (0: every core)");
  fitwave::suite_result r;
  {
    py::gil_scoped_release free_interpreter;
    // The plan is only read while the interpreter is released; the suite result is turned into
    // Python objects afterwards, with the interpreter held again.
    r = fitwave::suite(plan, threads);
  }
  return make_suite(std::move(r));
}

py::object gather_suite(const suite_plan& plan, const py::list& made) {
  std::vector<suite_member> members;
  // Each element is cast to a SuiteMember and copied out; any other object raises a cast error.
  for (const py::handle m : made) members.push_back(m.cast<suite_member>());
  fitwave::suite_result r;
  {
    py::gil_scoped_release free_interpreter;
    // The members are moved into the engine, which builds the suite result from them and the plan.
    r = fitwave::gather_suite(plan, std::move(members));
  }
  return make_suite(std::move(r));
}

}  // namespace

void bind_suites(py::module_& m) {
  // The constructor is make_plan, so every plan built from Python passes its checks; mean_factor
  // defaults to the default check_limits suite_mean.
  py::class_<suite_plan>(m, "SuitePlan", R"doc(What a suite makes: the target, the motions and their checks.

Picklable, so that it travels to the workers of a cluster once; plan.member(i)
makes motion i alone with the same bits in any process. See fitwave.suite.)doc")
      .def(py::init(&make_plan), py::arg("periods"), py::arg("sa"), py::arg("n") = 11, py::arg("mode") = 0,
           py::arg("itmax") = 10, py::arg("seed") = py::none(), py::arg("records") = py::none(),
           py::arg("record_phases") = false, py::arg("t1") = py::none(), py::arg("mean_factor") = fitwave::check_limits{}.suite_mean, py::arg("per_decade") = 100,
           py::arg("matching") = py::dict(), py::arg("length") = py::none(), py::arg("strong_duration") = py::none(),
           py::arg("d5_95") = py::none())
      .def_property_readonly("size", &fitwave::suite_size, "How many motions the plan makes.")
      .def_property_readonly(
          "periods", [](const suite_plan& p) { return to_array(fitwave::suite_periods(p)); },
          "The periods [s] where the suite's spectra are computed and checked.")
      .def(
          "member",
          [](const suite_plan& p, int index) {
            // The member is made on the calling thread with the interpreter released; the result
            // is converted to a SuiteMember once it is held again.
            py::gil_scoped_release free_interpreter;
            return fitwave::make_suite_member(p, index);
          },
          py::arg("index"), "Motion `index` alone, on the calling thread (a SuiteMember).")
      .def(py::pickle(&plan_state, &plan_from_state));

  // Only index and passed are readable from Python; the rest of a member travels through pickling
  // to _gather_suite.
  py::class_<suite_member>(m, "SuiteMember", "One motion of a suite as it travels back from a worker.")
      .def_readonly("index", &suite_member::index)
      .def_readonly("passed", &suite_member::passed)
      .def(py::pickle(&member_state, &member_from_state));

  m.def("_run_suite", &run_suite, py::arg("plan"), py::arg("threads") = 0);
  m.def("_gather_suite", &gather_suite, py::arg("plan"), py::arg("members"));
}

}  // namespace fwpy
