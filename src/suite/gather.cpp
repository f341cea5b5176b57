// The suite's own checks over its motions: the mean spectrum, the correlations.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "core/text_format.hpp"
#include "match/verdict.hpp"
#include "suite/plan.hpp"
#include "suite/statistics.hpp"

namespace fitwave {

namespace {

// Evaluates the suite-mean check of the mean spectrum against the target, over the range
// check_range derives from the whole target range and t1. When no motion was made, the mean is all
// zeros, so the check is failed outright with its own message.
spectrum_check mean_of_motions(const suite_plan& plan, const suite_result& r, int made) {
  const check_kind& kind = suite_mean_check();
  spectrum_check s = kind.evaluate(fw::spectrum_samples(r.period, r.mean, r.target),
                                   check_range(kind, fw::whole_range(plan), plan.t1), fitwave::suite_limits(plan));
  s.pass = s.pass && made > 0;
  if (made == 0) s.failure = "no motion of the suite was made";
  return s;
}

}  // namespace

// Assembles a suite_result from members made separately. It checks the plan and requires exactly
// one member per index, in index order. It then averages the spectra of the made members, checks
// that mean, and fills a symmetric correlation matrix over the made pairs. The suite passes only
// if the mean check and every member's own flag pass.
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
      // A made member whose spectrum length differs from the plan's period count is refused,
      // because its values would not line up with the periods being averaged.
      if (m.psa.size() != r.period.size())
        throw error(error_kind::bad_input, "motion " + std::to_string(m.index) + " has " +
                           std::to_string(m.psa.size()) + " spectral values for " +
                           std::to_string(r.period.size()) + " periods: it was made for another plan");
      spectra.emplace_back(m.psa);
    }
  // The spans view the psa vectors held in r.members, which are not moved or resized for the rest
  // of this function.
  fw::spectrum_statistics(spectra, r.mean, r.sd);
  // With no made member, the mean and sd are replaced by zeros, one per period.
  if (spectra.empty()) r.mean.assign(r.period.size(), 0.0), r.sd.assign(r.period.size(), 0.0);
  r.mean_check = mean_of_motions(plan, r, static_cast<int>(spectra.size()));

  const std::size_t size = r.members.size();
  // The matrix is row-major, size by size. Rows and columns of members that were not made stay 0,
  // their diagonal included.
  r.correlation.assign(size * size, 0.0);
  for (std::size_t i = 0; i < size; ++i) {
    if (!r.members[i].made) continue;
    r.correlation[i * size + i] = 1.0;
    for (std::size_t j = 0; j < i; ++j) {
      if (!r.members[j].made) continue;
      const double c = fw::motion_correlation(r.members[i].wave, r.members[j].wave);
      r.correlation[i * size + j] = r.correlation[j * size + i] = c;
      // While max_pair_first is negative, the pair is taken whatever its |c|. After that, only a
      // strictly larger |c| replaces it, so ties keep the pair found first, stored as (j, i) with
      // j < i.
      if (r.max_pair_first < 0 || std::fabs(c) > r.max_correlation) {
        r.max_correlation = std::fabs(c);
        r.max_pair_first = static_cast<int>(j);
        r.max_pair_second = static_cast<int>(i);
      }
    }
  }
  // Members that were not made count as well, through their own passed flag.
  r.passed = r.mean_check.pass &&
             std::all_of(r.members.begin(), r.members.end(), [](const suite_member& m) { return m.passed; });
  return r;
}

}  // namespace fitwave
