// The suite's own checks over its motions: the mean spectrum, the correlations.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "core/text_format.hpp"
#include "match/verdict.hpp"
#include "match/tolerance.hpp"
#include "suite/plan.hpp"
#include "suite/statistics.hpp"

namespace fitwave {

namespace {

spectrum_check suite_mean_check(const suite_plan& plan, const suite_result& r, int made) {
  const fw::check_ranges ranges = fw::ranges_of(plan);
  std::vector<fw::spectrum_pair> pairs;
  for (std::size_t i = 0; i < r.period.size(); ++i) pairs.push_back({r.period[i], r.mean[i], r.target[i]});
  const fw::check_result c = fw::floor_check(pairs, ranges.suite_from, ranges.suite_to, plan.mean_factor);
  spectrum_check s = fw::public_check(c);
  s.name = "suite mean";
  s.rule = "the mean spectrum of the motions not below " + fw::format("%g %%", plan.mean_factor * 100.0) +
           " of the target";
  s.pass = c.pass && made > 0;
  s.failure = made > 0 ? c.failure : std::string("no motion of the suite was made");
  return s;
}

}  // namespace

suite_result gather_suite(const suite_plan& plan, std::vector<suite_member> members) {
  fw::check_plan(plan);
  const int n = suite_size(plan);
  if (static_cast<int>(members.size()) != n)
    throw error(error_kind::bad_input, std::to_string(members.size()) + " motions gathered for a suite of " +
                       std::to_string(n));
  for (int i = 0; i < n; ++i)
    if (members[static_cast<std::size_t>(i)].index != i)
      throw error(error_kind::bad_input, "motion " + std::to_string(members[static_cast<std::size_t>(i)].index) +
                         " gathered in place " + std::to_string(i) + "; gather the motions in index order");

  suite_result r;
  r.members = std::move(members);
  r.period = suite_periods(plan);
  for (double t : r.period) r.target.push_back(fw::target_sa(plan.target, t));

  std::vector<std::span<const double>> spectra;
  for (const suite_member& m : r.members)
    if (m.made) {
      if (m.psa.size() != r.period.size())
        throw error(error_kind::bad_input, "motion " + std::to_string(m.index) + " has " +
                           std::to_string(m.psa.size()) + " spectral values for " +
                           std::to_string(r.period.size()) + " periods: it was made for another plan");
      spectra.emplace_back(m.psa);
    }
  fw::spectrum_statistics(spectra, r.mean, r.sd);
  if (spectra.empty()) r.mean.assign(r.period.size(), 0.0), r.sd.assign(r.period.size(), 0.0);
  r.mean_check = suite_mean_check(plan, r, static_cast<int>(spectra.size()));

  const std::size_t size = r.members.size();
  r.correlation.assign(size * size, 0.0);
  for (std::size_t i = 0; i < size; ++i) {
    if (!r.members[i].made) continue;
    r.correlation[i * size + i] = 1.0;
    for (std::size_t j = 0; j < i; ++j) {
      if (!r.members[j].made) continue;
      const double c = fw::motion_correlation(r.members[i].wave, r.members[j].wave);
      r.correlation[i * size + j] = r.correlation[j * size + i] = c;
      if (r.max_pair_first < 0 || std::fabs(c) > r.max_correlation) {
        r.max_correlation = std::fabs(c);
        r.max_pair_first = static_cast<int>(j);
        r.max_pair_second = static_cast<int>(i);
      }
    }
  }
  r.passed = r.mean_check.pass &&
             std::all_of(r.members.begin(), r.members.end(), [](const suite_member& m) { return m.passed; });
  return r;
}

}  // namespace fitwave
