// Motions from random phases of a chosen length and strong-motion duration,
// alone and in a suite; the durations that cannot be made, refused.
#include <gtest/gtest.h>

#include <string>

#include "fitwave/fitwave.hpp"

namespace {

fitwave::target_spectrum example_target() {
  return fitwave::read_target(FITWAVE_SOURCE_DIR "/examples/target_spectrum.txt");
}

// Every test motion comes from the example target with three iterations; the duration is passed
// whole, with its unset parts left empty.
fitwave::generated_motion made(const fitwave::motion_duration& d, int mode = 0) {
  fitwave::generate_options g;
  g.mode = mode;
  g.itmax = 3;
  g.duration = d;
  return fitwave::generate(example_target(), g);
}

double d5_95(const fitwave::motion& m) { return fitwave::measure_motion(m.acc, m.dt).d5_95; }

}  // namespace

TEST(Duration, LengthAndTheD5To95AimedAt) {
  // The mode's own motion lasts 60 s with D5-95 about 33 s.
  const fitwave::generated_motion own = made({});
  // 6000 samples at 0.01 s make the mode's own 60 s.
  EXPECT_EQ(own.wave.acc.size(), 6000u);
  EXPECT_GT(d5_95(own.wave), 30.0);

  // The braces fill in the length, the strong-motion duration and the D5-95 aim, in that order, as
  // the refusal messages below name them; 30 s at 0.01 s gives 3000 samples.
  const fitwave::generated_motion shorter = made({30.0, {}, {}});
  EXPECT_EQ(shorter.wave.acc.size(), 3000u);
  EXPECT_EQ(shorter.wave.dt, 0.01);

  // Aimed at through the envelope: the fitted motion comes within a tenth.
  for (const double aim : {8.0, 15.0, 25.0}) {
    const fitwave::generated_motion m = made({40.0, {}, aim});
    EXPECT_EQ(m.wave.acc.size(), 4000u);
    // The tolerance is a tenth of the aim, for example 2.5 s for a 25 s aim.
    EXPECT_NEAR(d5_95(m.wave), aim, 0.1 * aim) << "D5-95 aimed at " << aim << " s";
  }
  // A longer level part, a longer strong motion, in either mode.
  EXPECT_LT(d5_95(made({90.0, 10.0, {}}).wave), d5_95(made({90.0, 30.0, {}}).wave));
  // Mode 1 takes the same length rule: 90 s at 0.01 s gives 9000 samples.
  EXPECT_EQ(made({90.0, 10.0, {}}, 1).wave.acc.size(), 9000u);
}

TEST(Duration, ASuiteOfShortMotions) {
  fitwave::suite_plan plan;
  plan.target = example_target();
  plan.count = 1;
  plan.itmax = 3;
  plan.duration = {30.0, {}, 12.0};
  const fitwave::suite_member m = fitwave::make_suite_member(plan, 0);
  ASSERT_TRUE(m.made) << m.failure;
  // The length is checked as samples times dt, and D5-95 within 15 per cent (1.8 s for the 12 s
  // aim), looser than the tenth asked of a single motion.
  EXPECT_NEAR(static_cast<double>(m.wave.acc.size()) * m.wave.dt, 30.0, 0.01);
  EXPECT_NEAR(m.measures.d5_95, 12.0, 0.15 * 12.0);
}

TEST(Duration, RefusedWhenItCannotBeMade) {
  struct row {
    const char* what;
    fitwave::motion_duration duration;
    const char* message;
  } rows[] = {
      {"too short a motion", {5.0, {}, {}}, "a motion length of 5 s is not from 10 to 1000 s"},
      {"a level part longer than the motion", {40.0, 38.0, {}}, "a strong-motion duration of 38 s does not fit a 40 s motion"},
      {"both a level part and a D5-95", {40.0, 10.0, 15.0}, "not both"},
      {"a D5-95 beyond the length", {40.0, {}, 39.0}, "a D5-95 of 39 s cannot be aimed at in a 40 s motion"},
  };
  for (const row& r : rows) {
    for (const bool in_suite : {false, true}) {
      try {
        if (in_suite) {
          fitwave::suite_plan plan;
          plan.target = example_target();
          plan.duration = r.duration;
          // Only the suite's periods are asked for, and that call alone must throw.
          fitwave::suite_periods(plan);
        } else {
          made(r.duration);
        }
        ADD_FAILURE() << r.what << " was not refused";
      } catch (const fitwave::error& e) {
        EXPECT_EQ(e.status(), 1) << r.what;
        EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << r.what << ": " << e.what();
      }
    }
  }
  // Recorded phases keep the record's duration.
  fitwave::generate_options g;
  g.mode = 2;
  // The record lasts 20 s (2000 samples at 0.01 s), so asking mode 2 for 30 s must be refused; a
  // D5-95 aim on a suite of records is refused the same way.
  g.record = fitwave::motion{0.01, std::vector<double>(2000, 1.0)};
  g.duration.length = 30.0;
  EXPECT_THROW(fitwave::generate(example_target(), g), fitwave::error);
  fitwave::suite_plan plan;
  plan.target = example_target();
  plan.records = {*g.record};
  plan.duration.d5_95 = 10.0;
  EXPECT_THROW(fitwave::suite_periods(plan), fitwave::error);
}
