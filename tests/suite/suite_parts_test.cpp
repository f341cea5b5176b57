// The parts of a suite that need no generation: statistics, correlation,
// sharing work out to threads, the refusals of a plan, and the gathering.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "fitwave/fitwave.hpp"
#include "core/parallel.hpp"
#include "match/verdict.hpp"
#include "suite/plan.hpp"
#include "suite/statistics.hpp"

namespace {

// Builds round(seconds/dt) samples of a sine with the given period, amplitude and phase in
// radians; 20 s at 0.01 s gives 2000 samples.
fitwave::motion sine(double dt, double seconds, double period, double amplitude = 100.0, double phase = 0.0) {
  fitwave::motion m;
  m.dt = dt;
  const int n = static_cast<int>(std::lround(seconds / dt));
  for (int k = 0; k < n; ++k) m.acc.push_back(amplitude * std::sin(2.0 * M_PI * k * dt / period + phase));
  return m;
}

// Two rows at a constant 500 span 0.1 to 1 s, the fewest rows a plan accepts.
fitwave::target_spectrum flat_target() {
  fitwave::target_spectrum t;
  t.title = "flat";
  t.period = {0.1, 1.0};
  t.sa = {500.0, 500.0};
  return t;
}

}  // namespace

TEST(SuiteStatistics, CorrelationOfRelatedAndUnrelatedMotions) {
  const fitwave::motion a = sine(0.01, 20.0, 1.0);
  fitwave::motion negated = a;
  for (double& v : negated.acc) v = -v;
  fitwave::motion longer = a;
  // Padding with zeros must leave the correlation at 1, so a difference in length alone does not
  // lower it.
  longer.acc.resize(longer.acc.size() * 2, 0.0);  // the same motion followed by silence
  // Expected within 1e-3 of 1, so motions at different dt must still compare as the same signal.
  const fitwave::motion finer = sine(0.005, 20.0, 1.0);
  // Over 20 whole periods, sine and cosine are orthogonal, hence 0.
  const fitwave::motion quarter = sine(0.01, 20.0, 1.0, 100.0, M_PI / 2);
  fitwave::motion silent = a;
  // A motion of zero energy must give exactly 0, with no tolerance; a NaN would fail EXPECT_NEAR.
  for (double& v : silent.acc) v = 0.0;
  struct row {
    const char* what;
    const fitwave::motion& b;
    double expected, tolerance;
  } rows[] = {
      {"itself", a, 1.0, 1e-12},
      {"its negative", negated, -1.0, 1e-12},
      {"itself padded with zeros", longer, 1.0, 1e-12},
      {"itself sampled twice as finely", finer, 1.0, 1e-3},
      {"a quarter period out of phase", quarter, 0.0, 1e-3},
      {"silence", silent, 0.0, 0.0},
  };
  for (const row& r : rows) {
    EXPECT_NEAR(fw::motion_correlation(a, r.b), r.expected, r.tolerance) << r.what;
    EXPECT_NEAR(fw::motion_correlation(r.b, a), r.expected, r.tolerance) << r.what << ", swapped";
  }
}

TEST(SuiteStatistics, MeanAndSampleDeviationPeriodByPeriod) {
  const std::vector<double> a = {1.0, 10.0}, b = {3.0, 10.0}, c = {5.0, 40.0};
  std::vector<double> mean, sd;
  fw::spectrum_statistics({a, b, c}, mean, sd);
  EXPECT_DOUBLE_EQ(mean[0], 3.0);
  EXPECT_DOUBLE_EQ(mean[1], 20.0);
  // Period 0 has values 1, 3 and 5: the mean is 3, the squared deviations sum to 8, and 8 over n-1
  // = 2 is 4, so 2. Period 1 has 10, 10 and 40: 100+100+400 over 2 is 300.
  EXPECT_DOUBLE_EQ(sd[0], 2.0);                 // sample deviation, n - 1
  EXPECT_DOUBLE_EQ(sd[1], std::sqrt(300.0));
  // A single spectrum gives zero deviation rather than a division by n-1 = 0.
  fw::spectrum_statistics({a}, mean, sd);
  EXPECT_EQ(mean, a);
  EXPECT_EQ(sd, std::vector<double>(2, 0.0));
}

// The suite shares its motions out with fw::parallel_for: each exactly once,
// whatever the number of jobs, and a failure reaches the caller.
TEST(SuiteParallel, EveryMotionOnceForAnyNumberOfJobs) {
  for (int jobs : {1, 2, 5, 0})
    for (std::size_t count : {0u, 1u, 7u, 40u}) {
      // The counters are atomic because the body may run on several threads at once; each must end
      // at exactly 1.
      std::vector<std::atomic<int>> seen(count);
      fw::parallel_for(count, jobs, 1e9, [&](std::size_t i) { ++seen[i]; });
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(seen[i].load(), 1) << "index " << i << ", jobs " << jobs;
    }
  // An exception thrown for one index must reach the caller with its own type.
  EXPECT_THROW(fw::parallel_for(20, 2, 1e9,
                                [&](std::size_t i) {
                                  if (i == 3) throw std::runtime_error("motion 3");
                                }),
               std::runtime_error);
}

TEST(SuitePlan, RefusedBeforeAnyMotionIsMade) {
  struct row {
    const char* what;
    // A plain function pointer is enough because none of the spoiling lambdas capture anything.
    void (*spoil)(fitwave::suite_plan&);
    const char* message;
  } rows[] = {
      {"no motion", [](fitwave::suite_plan& p) { p.count = 0; }, "at least 1 motion"},
      {"mode 2 without records", [](fitwave::suite_plan& p) { p.mode = 2; }, "need records"},
      {"one target row", [](fitwave::suite_plan& p) { p.target.period = {1.0}, p.target.sa = {1.0}; },
       "at least 2"},
      {"periods out of order", [](fitwave::suite_plan& p) { p.target.period = {1.0, 0.1}; },
       "increasing period"},
      {"a negative Sa", [](fitwave::suite_plan& p) { p.target.sa[1] = -1.0; }, "row 2"},
      {"record dt 0", [](fitwave::suite_plan& p) { p.records = {fitwave::motion{0.0, {1.0, 2.0}}}; },
       "record 1: dt"},
      {"a one-sample record", [](fitwave::suite_plan& p) { p.records = {fitwave::motion{0.01, {1.0}}}; },
       "at least 2 samples"},
      {"a NaN in a record",
       [](fitwave::suite_plan& p) {
         p.records = {sine(0.01, 2.0, 0.5), sine(0.01, 2.0, 0.5)};
         // Records and samples are both counted from 1 in the message: acc[1] of records[1] reads
         // as sample 2 of record 2.
         p.records[1].acc[1] = NAN;
       },
       "record 2: sample 2"},
      {"a record shorter than the longest period",
       [](fitwave::suite_plan& p) { p.records = {sine(0.01, 2.0, 0.5), sine(0.01, 0.5, 0.5)}; },
       "record 2 lasts 0.49 s, but the target reaches 1 s"},
      {"a record's phases cut below the longest period",
       [](fitwave::suite_plan& p) {
         // 12000 samples at 0.0001 s, of which 8192 are kept. A record's span is (n-1)*dt, so
         // 8191*0.0001 = 0.8191 s, just as 50 samples at 0.01 s make the 0.49 s of the row above;
         // both fall short of the 1 s longest target period.
         p.records = {sine(0.0001, 1.2, 0.5)};
         // The 8192-sample cut applies only with record phases; a record matched whole keeps all
         // its samples.
         p.record_phases = true;
       },
       "record 1 lasts 0.8191 s in the 8192 samples fitwave keeps"},
      {"matching damping of 1", [](fitwave::suite_plan& p) { p.matching.damping = 1.0; }, "damping ratio"},
      {"matching damping in per cent", [](fitwave::suite_plan& p) { p.matching.damping = 5.0; }, "reads as per cent"},
      {"t1 of 0", [](fitwave::suite_plan& p) { p.t1 = 0.0; }, "t1"},
      {"t1 beyond the target", [](fitwave::suite_plan& p) { p.t1 = 50.0; }, "outside the target"},
      {"a mean factor of 0", [](fitwave::suite_plan& p) { p.mean_factor = 0.0; }, "mean factor"},
      {"no periods per decade", [](fitwave::suite_plan& p) { p.per_decade = 0; }, "per decade"},
  };
  for (const row& r : rows) {
    fitwave::suite_plan plan;
    plan.target = flat_target();
    r.spoil(plan);
    try {
      fitwave::suite(plan, 1);
      ADD_FAILURE() << r.what << " was not refused";
    } catch (const fitwave::error& e) {
      EXPECT_EQ(e.status(), 1) << r.what;
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << r.what << ": " << e.what();
      // A record's refusal names it in its place, and its detail is the
      // message without it, for a caller that names the record by its file.
      if (std::string(r.message).starts_with("record ")) {
        EXPECT_TRUE(e.place().record.has_value()) << r.what;
      }
      if (e.place().record) {
        // place().record counts from 0 and the message from 1, so index 1 reads as record 2.
        const std::string what = e.what(), which = "record " + std::to_string(*e.place().record + 1);
        EXPECT_TRUE(what.starts_with(which)) << r.what << ": " << what;
        // The detail must be a proper ending of the message, shorter than what remains after the
        // record prefix.
        EXPECT_TRUE(what.ends_with(e.detail()) && e.detail().size() < what.size() - which.size())
            << r.what << ": " << e.detail();
      }
    }
  }
  fitwave::suite_plan plan;
  plan.target = flat_target();
  plan.count = 2;
  // A member index must lie in 0 .. count-1, so both 2 and -1 are refused for a count of 2.
  EXPECT_THROW(fitwave::make_suite_member(plan, 2), fitwave::error);
  EXPECT_THROW(fitwave::make_suite_member(plan, -1), fitwave::error);
}

TEST(SuitePlan, CheckRangesFromTheFundamentalPeriod) {
  fitwave::suite_plan plan;
  plan.target = flat_target();
  auto range = [&](const char* name) {
    return fitwave::check_range(*fitwave::find_check(name), fw::whole_range(plan), plan.t1);
  };
  // With the plan's default t1, the suite mean check covers the whole target, 0.1 to 1 s.
  EXPECT_EQ(range("suite mean").from, 0.1);
  EXPECT_EQ(range("suite mean").to, 1.0);
  plan.t1 = 0.4;  // 0.08 .. 0.8 s, clipped to the target's 0.1 .. 1 s
  EXPECT_EQ(range("band").from, 0.1);
  EXPECT_EQ(range("band").to, 1.0);
  EXPECT_EQ(range("suite mean").from, 0.1);
  // Upper ends scale with t1: 2 x 0.4 = 0.8 s for suite mean and floor, and 1.5 x 0.4 = 0.6 s for
  // mean.
  EXPECT_DOUBLE_EQ(range("suite mean").to, 0.8);
  EXPECT_DOUBLE_EQ(range("floor").to, 0.8);
  EXPECT_DOUBLE_EQ(range("mean").to, 0.6);
  // Linear in frequency between rows: halfway in frequency, halfway in Sa.
  fitwave::target_spectrum t = flat_target();
  t.sa = {100.0, 200.0};
  // 1/5.5 s is 5.5 Hz, halfway between 1 Hz (Sa 200) and 10 Hz (Sa 100), which gives 150.
  EXPECT_NEAR(fw::target_sa(t, 1.0 / 5.5), 150.0, 1e-9);
  // A period of 2 s lies beyond the table and gives 0.
  EXPECT_EQ(fw::target_sa(t, 2.0), 0.0);
}

namespace {

// A suite of hand-made members over the flat target: spectra constant in
// period, motions given.
fitwave::suite_plan hand_plan(int count) {
  fitwave::suite_plan plan;
  plan.target = flat_target();
  plan.count = count;
  // Ten per decade from 0.1 to 1 s, with both ends included, gives the 11 periods that each
  // member's psa must match.
  plan.per_decade = 10;
  return plan;
}

fitwave::suite_member hand_member(int index, double level, fitwave::motion wave, bool made = true) {
  fitwave::suite_member m;
  m.index = index;
  m.made = made;
  // passed follows made, and only a made member gets a spectrum.
  m.passed = made;
  m.wave = std::move(wave);
  if (made) m.psa.assign(11, level);  // 0.1 .. 1 s at 10 a decade
  return m;
}

}  // namespace

TEST(SuiteGather, MeanCheckCorrelationsAndVerdict) {
  const fitwave::suite_plan plan = hand_plan(3);
  ASSERT_EQ(fitwave::suite_periods(plan).size(), 11u);
  const fitwave::motion a = sine(0.01, 10.0, 0.5), b = sine(0.01, 10.0, 0.5, 50.0, 0.3),
                        c = sine(0.01, 10.0, 0.37);
  fitwave::suite_result r =
      fitwave::gather_suite(plan, {hand_member(0, 450.0, a), hand_member(1, 520.0, b), hand_member(2, 560.0, c)});
  // The mean of 450, 520 and 560 is 510; the deviations -60, 10 and 50 give the sample deviation
  // checked below.
  EXPECT_NEAR(r.mean[0], 510.0, 1e-9);
  EXPECT_NEAR(r.sd[0], std::sqrt((60.0 * 60.0 + 10.0 * 10.0 + 50.0 * 50.0) / 2.0), 1e-9);
  EXPECT_TRUE(r.mean_check.pass);
  // The lowest ratio of mean to target is 510/500 = 1.02, the same at every period.
  EXPECT_NEAR(r.mean_check.min_ratio, 510.0 / 500.0, 1e-12);
  EXPECT_TRUE(r.passed);
  // The same sine shifted a little in phase is the closest pair.
  EXPECT_EQ(r.max_pair_first, 0);
  EXPECT_EQ(r.max_pair_second, 1);
  // a and b share the 0.5 s period and differ by 0.3 rad in phase, so they correlate at cos 0.3,
  // about 0.955; c has a different period.
  EXPECT_NEAR(r.max_correlation, std::cos(0.3), 1e-3);
  // The matrix is count by count, stored row by row, and symmetric.
  EXPECT_EQ(r.correlation[1 * 3 + 0], r.correlation[0 * 3 + 1]);

  // A motion that was not made stays out of the mean and the correlations,
  // and fails the suite; the mean below the factor fails it too.
  r = fitwave::gather_suite(plan, {hand_member(0, 450.0, a), hand_member(1, 0.0, {}, false),
                                   hand_member(2, 560.0, c)});
  // Only the made members count: (450 + 560)/2 = 505.
  EXPECT_NEAR(r.mean[0], 505.0, 1e-9);
  // The diagonal entry of the unmade member is 0, not 1.
  EXPECT_EQ(r.correlation[1 * 3 + 1], 0.0);
  EXPECT_EQ(r.max_pair_first, 0);
  EXPECT_EQ(r.max_pair_second, 2);
  EXPECT_TRUE(r.mean_check.pass);
  // The mean check still passes, yet the suite fails because a member was not made.
  EXPECT_FALSE(r.passed);
  fitwave::suite_plan strict = plan;
  strict.mean_factor = 1.03;  // the mean is 1.02 times the target
  r = fitwave::gather_suite(strict, {hand_member(0, 450.0, a), hand_member(1, 520.0, b), hand_member(2, 560.0, c)});
  EXPECT_FALSE(r.mean_check.pass);
  EXPECT_FALSE(r.passed);
}

TEST(SuiteGather, RefusesMembersOfAnotherPlanOrOutOfOrder) {
  const fitwave::suite_plan plan = hand_plan(2);
  const fitwave::motion a = sine(0.01, 1.0, 0.5);
  // Too few members, members out of index order, and a psa shorter than the plan's periods are
  // each refused.
  EXPECT_THROW(fitwave::gather_suite(plan, {hand_member(0, 500.0, a)}), fitwave::error);
  EXPECT_THROW(fitwave::gather_suite(plan, {hand_member(1, 500.0, a), hand_member(0, 500.0, a)}), fitwave::error);
  fitwave::suite_member wrong = hand_member(1, 500.0, a);
  wrong.psa.resize(5);
  EXPECT_THROW(fitwave::gather_suite(plan, {hand_member(0, 500.0, a), wrong}), fitwave::error);
}
