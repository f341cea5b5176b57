// Whole suites through the library: the same bits on one thread and on two,
// and motion i made alone equal to motion i of the suite.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "fitwave/fitwave.hpp"

namespace {

fitwave::suite_plan small_plan() {
  fitwave::suite_plan plan;
  plan.target = fitwave::read_target(FITWAVE_SOURCE_DIR "/examples/target_spectrum.txt");
  plan.count = 2;
  plan.itmax = 3;
  return plan;
}

void expect_same_member(const fitwave::suite_member& a, const fitwave::suite_member& b) {
  EXPECT_EQ(a.index, b.index);
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.made, b.made);
  EXPECT_EQ(a.passed, b.passed);
  EXPECT_EQ(a.wave.dt, b.wave.dt);
  EXPECT_EQ(a.wave.acc, b.wave.acc);  // to the bit
  EXPECT_EQ(a.psa, b.psa);
  EXPECT_EQ(a.iterations, b.iterations);
  EXPECT_EQ(a.scale_factor, b.scale_factor);
  EXPECT_EQ(a.measures.arias, b.measures.arias);
  EXPECT_EQ(a.failure, b.failure);
}

}  // namespace

TEST(SuiteRun, SameBitsOnAnyNumberOfThreadsAndAlone) {
  const fitwave::suite_plan plan = small_plan();
  std::vector<int> done;
  const fitwave::suite_result one = fitwave::suite(plan, 1, [&](const fitwave::suite_progress& p) {
    done.push_back(p.done);
    EXPECT_EQ(p.total, 2);
    EXPECT_LE(p.passed, p.done);
  });
  EXPECT_EQ(done, (std::vector<int>{1, 2}));
  std::mutex lock;
  std::vector<fitwave::suite_member> streamed;
  const fitwave::suite_result two = fitwave::suite(plan, 2, {}, [&](const fitwave::suite_member& m) {
    std::lock_guard<std::mutex> hold(lock);
    streamed.push_back(m);
  });
  ASSERT_EQ(streamed.size(), 2u);
  if (streamed[0].index == 1) std::swap(streamed[0], streamed[1]);
  for (std::size_t i = 0; i < 2; ++i) expect_same_member(streamed[i], two.members[i]);
  ASSERT_EQ(one.members.size(), 2u);
  ASSERT_EQ(two.members.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE("motion " + std::to_string(i));
    EXPECT_TRUE(one.members[i].made) << one.members[i].failure;
    EXPECT_EQ(one.members[i].seed, fitwave::default_seed + i);
    EXPECT_EQ(one.members[i].wave.dt, 0.01);  // the decimal it was made at, as the files write it
    expect_same_member(one.members[i], two.members[i]);
  }
  EXPECT_EQ(one.mean, two.mean);
  EXPECT_EQ(one.sd, two.sd);
  EXPECT_EQ(one.correlation, two.correlation);
  EXPECT_NE(one.members[0].wave.acc, one.members[1].wave.acc);

  // A worker that makes motion 1 alone, as a distributed scheduler would, and
  // a suite that starts one seed later, whose first motion is that one.
  expect_same_member(fitwave::make_suite_member(plan, 1), two.members[1]);
  fitwave::suite_plan later = plan;
  later.first_seed = plan.first_seed + 1;
  later.count = 1;
  fitwave::suite_member shifted = fitwave::make_suite_member(later, 0);
  shifted.index = 1;
  expect_same_member(shifted, two.members[1]);
}

// A record of more samples than fitwave's transform (12000 at 0.005 s, the
// samples of a 120 s motion taken at half its dt): the record itself is
// matched whole at its own dt; generated from its phases it is cut, and says so.
TEST(SuiteRun, ARecordIsMatchedWholeAndItsPhasesSayWhenTheyCut) {
  fitwave::suite_plan plan = small_plan();
  fitwave::generate_options g;
  g.mode = 1;
  g.itmax = 1;
  fitwave::motion record = fitwave::generate(plan.target, g).wave;
  ASSERT_EQ(record.acc.size(), 12000u);
  record.dt = 0.005;
  plan.records = {record};
  plan.per_decade = 20;
  plan.matching.max_iterations = 1;

  const fitwave::suite_member whole = fitwave::make_suite_member(plan, 0);
  ASSERT_TRUE(whole.made) << whole.failure;
  EXPECT_EQ(whole.wave.dt, 0.005);
  EXPECT_EQ(whole.wave.acc.size(), 12000u);
  EXPECT_EQ(whole.generation_passes, 0);
  EXPECT_TRUE(whole.warnings.empty());

  plan.record_phases = true;
  const fitwave::suite_member phases = fitwave::make_suite_member(plan, 0);
  ASSERT_TRUE(phases.made) << phases.failure;
  EXPECT_EQ(phases.wave.acc.size(), 8192u);
  ASSERT_EQ(phases.warnings.size(), 1u);
  EXPECT_NE(phases.warnings[0].find("first 8192 of 12000 samples: the motion lasts 40.96 s of the record's 60 s"),
            std::string::npos)
      << phases.warnings[0];
}
