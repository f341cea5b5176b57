// fitwave::match on the El Centro record for two code targets, its progress
// and result, and the inputs it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fitwave/fitwave.hpp"
#include "match/end_correction.hpp"
#include "match/verdict.hpp"
#include "support/el_centro.hpp"

namespace {

// Design spectra at 50 log-spaced periods from 0.02 to 10 s [gal]: ASCE 7-16
// (SDS 1.0 g, SD1 0.6 g, TL 8 s) and the Japanese level 2 spectrum at the
// engineering bedrock.
fitwave::target_spectrum code_target(bool asce7) {
  fitwave::target_spectrum t;
  for (int i = 0; i <= 50; ++i) {
    const double p = 0.02 * std::pow(500.0, i / 50.0);
    double sa;
    if (asce7) {
      const double ts = 0.6, t0 = 0.2 * ts;
      sa = p < t0 ? 0.4 + 0.6 * p / t0 : p <= ts ? 1.0 : p <= 8.0 ? 0.6 / p : 4.8 / (p * p);
      sa *= fitwave::gal_per_g;
    } else {
      sa = p < 0.16 ? 320.0 + 3000.0 * p : p < 0.64 ? 800.0 : 512.0 / p;
    }
    t.period.push_back(p);
    t.sa.push_back(sa);
  }
  return t;
}

// A raw record matched to two code targets: resampled to 0.01 s (the targets
// start at 0.02 s), every check passed with the margin, the end at rest, the
// progress reported once per iteration, and the same bits on 1 and 2 threads.
TEST(Matching, RawRecordPassesCodeTargets) {
  const fitwave::motion start = fwtest::el_centro(FITWAVE_SOURCE_DIR);
  for (bool asce7 : {true, false}) {
    const fitwave::target_spectrum target = code_target(asce7);
    fitwave::match_options o;
    o.threads = 1;
    std::vector<fitwave::match_iteration> seen;
    o.on_iteration = [&](const fitwave::match_iteration& s) { seen.push_back(s); };
    const fitwave::match_result r = fitwave::match(start, target, o);
    const char* which = asce7 ? "ASCE 7" : "Japan";
    ASSERT_TRUE(r.passed) << which << ": " << r.message;
    EXPECT_TRUE(r.message.empty());
    EXPECT_EQ(r.upsampling, 2);
    EXPECT_EQ(r.wave.dt, 0.01);
    EXPECT_EQ(r.wave.acc.size(), 2u * (start.acc.size() - 1) + 1);
    EXPECT_GT(r.iterations, 0);
    EXPECT_LE(r.iterations, 15) << which;
    ASSERT_EQ(r.history.size(), static_cast<std::size_t>(r.iterations) + 1);
    ASSERT_EQ(seen.size(), r.history.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].iteration, static_cast<int>(i));
    // A raw record far below the target is scaled first.
    EXPECT_LT(r.start.min_ratio, 0.8) << which;
    EXPECT_GT(r.scale_factor, 1.0) << which;
    const fitwave::match_iteration& last = r.history.back();
    EXPECT_GE(last.min_ratio, 0.95);
    EXPECT_LE(last.max_ratio, 1.25);
    EXPECT_LE(last.longest_below, 5);
    EXPECT_GE(last.mean_ratio, 1.0);
    ASSERT_EQ(r.checks.size(), 3u);
    for (const fitwave::spectrum_check& c : r.checks) EXPECT_TRUE(c.pass) << which << " " << c.name;
    EXPECT_EQ(r.checks[0].points, 271);
    EXPECT_LE(std::fabs(r.final_velocity), 1e-9);
    EXPECT_LE(std::fabs(r.final_displacement), 1e-8);

    // Checked anew from the motion alone, at the report's periods.
    const std::vector<double> psa = fw::pseudo_acceleration(r.wave, r.period, 0.05, 2);
    for (std::size_t i = 0; i < psa.size(); ++i) EXPECT_EQ(psa[i], r.psa[i]);
    const fw::verdict v = fw::judge(r.period, r.target, psa, 0.02, 10.0, r.wave);
    EXPECT_TRUE(v.passed) << v.failure;

    o.threads = 2;
    o.on_iteration = nullptr;
    const fitwave::match_result again = fitwave::match(start, target, o);
    ASSERT_EQ(again.wave.acc.size(), r.wave.acc.size());
    EXPECT_TRUE(std::equal(again.wave.acc.begin(), again.wave.acc.end(), r.wave.acc.begin())) << which;
  }
}

// A motion already on the target, within the free band as a whole, is not
// scaled; with no iteration allowed it comes back as it stands, not passed,
// with the reason.
TEST(Matching, IterationLimitGivesTheMotionBackWithTheReason) {
  fitwave::match_options o;
  o.max_iterations = 0;
  const fitwave::match_result r = fitwave::match(fwtest::el_centro(FITWAVE_SOURCE_DIR), code_target(true), o);
  EXPECT_FALSE(r.passed);
  EXPECT_EQ(r.iterations, 0);
  EXPECT_NE(r.message.find("not passed after 0 iterations, the limit: band: "), std::string::npos) << r.message;
  // Resampled, scaled and put at rest at the end only.
  EXPECT_EQ(r.wave.dt, 0.01);
  const fw::end_state e = fw::motion_end(r.wave.acc, r.wave.dt);
  EXPECT_LT(std::fabs(e.velocity), 1e-9);
  EXPECT_LT(std::fabs(e.displacement), 1e-8);

  fitwave::match_options one;
  one.max_iterations = 4;
  const fitwave::match_result matched = fitwave::match(fwtest::el_centro(FITWAVE_SOURCE_DIR), code_target(true), one);
  // Its result, matched again, is already around the target: no scale, no wavelet.
  const fitwave::match_result same = fitwave::match(matched.wave, code_target(true), {});
  EXPECT_EQ(same.scale_factor, 1.0);
  EXPECT_EQ(same.upsampling, 1);
}

// Each input the matching refuses, with its message.
TEST(Matching, RefusesImpossibleInputs) {
  const fitwave::motion record = fwtest::el_centro(FITWAVE_SOURCE_DIR);
  const fitwave::target_spectrum target = code_target(true);
  struct bad_case {
    const char* what;
    fitwave::motion m;
    fitwave::target_spectrum t;
    fitwave::match_options o;
    const char* message;
  };
  std::vector<bad_case> cases;
  auto with = [&](const char* what, auto change, const char* message) {
    bad_case c{what, record, target, {}, message};
    change(c);
    cases.push_back(c);
  };
  with("one sample", [](bad_case& c) { c.m.acc.resize(1); }, "the start motion has 1 sample; matching needs at least 2");
  with("no sample", [](bad_case& c) { c.m.acc.clear(); }, "the start motion has 0 samples");
  with("dt of zero", [](bad_case& c) { c.m.dt = 0.0; }, "dt is 0 s; it must be above 0 s");
  with("not a number", [](bad_case& c) { c.m.acc[7] = std::numeric_limits<double>::quiet_NaN(); },
       "sample 8 of the start motion is not a finite number");
  with("infinite", [](bad_case& c) { c.m.acc[0] = std::numeric_limits<double>::infinity(); },
       "sample 1 of the start motion is not a finite number");
  with("one target row", [](bad_case& c) { c.t.period.resize(1), c.t.sa.resize(1); }, "at least two (period, Sa) rows");
  with("periods out of order", [](bad_case& c) { std::swap(c.t.period[3], c.t.period[4]); }, "increase from row to row (row 5)");
  with("negative Sa", [](bad_case& c) { c.t.sa[2] = -1.0; }, "not below 0 gal (row 3)");
  with("target of zeros", [](bad_case& c) { std::fill(c.t.sa.begin(), c.t.sa.end(), 0.0); }, "no Sa above 0 gal");
  with("too short for the samples", [](bad_case& c) { c.t.period[0] = 1e-6; },
       "the target starts at 1e-06 s, which a record sampled at 0.02 s cannot represent");
  with("at rest", [](bad_case& c) { std::fill(c.m.acc.begin(), c.m.acc.end(), 0.0); }, "at rest throughout");
  with("damping of 1", [](bad_case& c) { c.o.damping = 1.0; }, "the damping ratio 1 reads as per cent");
  with("undamped", [](bad_case& c) { c.o.damping = 0.0; }, "the damping ratio 0 is not from 0.005 to 0.3");
  with("damping above 30 %", [](bad_case& c) { c.o.damping = 0.35; }, "the damping ratio 0.35 is not from 0.005 to 0.3");
  with("no period per decade", [](bad_case& c) { c.o.per_decade = 0; }, "at least one period per decade");
  with("free band outside the stop band", [](bad_case& c) { c.o.free_low = 0.9; },
       "the free band 0.9 .. 1.2 must lie inside the stop band 0.95 .. 1.25");
  for (const bad_case& c : cases) {
    try {
      fitwave::match(c.m, c.t, c.o);
      ADD_FAILURE() << c.what << ": not refused";
    } catch (const fitwave::error& e) {
      EXPECT_EQ(e.status(), 1) << c.what;
      const std::string what = e.what();
      EXPECT_EQ(e.kind(), fitwave::error_kind::bad_input) << c.what;
      EXPECT_EQ(what.find("fitwave"), std::string::npos) << c.what << ": " << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << c.what << ": " << what;
    }
  }
}

// A record shorter than the target's longest period is padded with zeros,
// half the shortfall before and half after, and matched whole: the written
// motion is the padded one.
TEST(Matching, ShortRecordPaddedWithZeros) {
  fitwave::motion start = fwtest::el_centro(FITWAVE_SOURCE_DIR);
  start.acc.resize(400);  // 7.98 s against a target to 10 s
  fitwave::match_options o;
  o.threads = 2;
  const fitwave::match_result r = fitwave::match(start, code_target(true), o);
  EXPECT_NEAR(r.padded_before, 1.02, 1e-9);
  EXPECT_EQ(r.padded_before, r.padded_after);
  EXPECT_EQ(r.wave.acc.size(), 2u * (400 + 2 * 51 - 1) + 1);
  EXPECT_GE(static_cast<double>(r.wave.acc.size() - 1) * r.wave.dt, 10.0 - 1e-9);
  EXPECT_TRUE(r.passed) << r.message;
  // A record long enough is not padded.
  const fitwave::match_result whole = fitwave::match(fwtest::el_centro(FITWAVE_SOURCE_DIR), code_target(true), o);
  EXPECT_EQ(whole.padded_before, 0.0);
  EXPECT_EQ(whole.padded_after, 0.0);
}

// A record far from the target's shape: a short burst of white noise (15 s,
// the strong part 2 s long) has its short periods several times above the
// target and its long ones far below. Lowering only each period's peak lets
// the next excursion take its place; working the further excursions down too
// brings it through.
TEST(Matching, NoiseBurstFarFromTheTargetShape) {
  fitwave::motion burst;
  burst.dt = 0.01;
  std::uint64_t state = 12345;
  auto uniform = [&] {  // xorshift64, the same numbers everywhere
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  for (int k = 0; k < 1500; ++k) {
    const double t = k * 0.01, g = (uniform() + uniform() + uniform() + uniform() - 2.0) * std::sqrt(3.0);
    burst.acc.push_back(200.0 * g * std::exp(-(t - 3.0) * (t - 3.0)));
  }
  fitwave::match_options o;
  o.threads = 2;
  const fitwave::match_result r = fitwave::match(burst, code_target(false), o);
  EXPECT_GT(r.start.max_ratio, 3.0);
  EXPECT_LT(r.start.min_ratio, 0.2);
  EXPECT_TRUE(r.passed) << r.message;
  EXPECT_LE(r.iterations, 15);  // 10; the peaks alone: not passed after 30
}

// The written file, samples rounded to 0.001 gal: each ordinate of its exact
// spectrum lies within (1+q)/(1-q) times the largest rounding of the matched
// motion's, q = exp(-pi h / sqrt(1-h^2)), so the verdict needs no new spectrum.
TEST(Matching, RoundedMotionStaysWithinTheBound) {
  const fitwave::match_result r = fitwave::match(fwtest::el_centro(FITWAVE_SOURCE_DIR), code_target(true), {});
  ASSERT_TRUE(r.passed) << r.message;
  fitwave::motion written = r.wave;
  double e = 0.0;
  for (double& a : written.acc) {
    const double rounded = std::round(a * 1000.0) / 1000.0;
    e = std::max(e, std::fabs(rounded - a));
    a = rounded;
  }
  const double q = std::exp(-3.141592653589793 * 0.05 / std::sqrt(1.0 - 0.0025));
  const std::vector<double> psa = fw::pseudo_acceleration(written, r.period, 0.05, 0);
  for (std::size_t i = 0; i < psa.size(); ++i)
    EXPECT_LE(std::fabs(psa[i] - r.psa[i]), (1.0 + q) / (1.0 - q) * e * (1.0 + 1e-9)) << r.period[i];
  const fw::verdict v = fw::judge_written(r.period, r.target, r.psa, 0.02, 10.0, 0.05, r.wave, written, 1);
  EXPECT_TRUE(v.passed) << v.failure;
  EXPECT_LT(std::fabs(v.final_velocity), 0.05);
  EXPECT_LT(std::fabs(v.final_displacement), 0.5);
  // Without damping there is no bound: the spectrum is computed anew.
  const fw::verdict undamped = fw::judge_written(r.period, r.target, r.psa, 0.02, 10.0, 0.0, r.wave, written, 1);
  const fw::verdict anew = fw::judge(r.period, r.target, fw::pseudo_acceleration(written, r.period, 0.0, 1), 0.02, 10.0, written);
  EXPECT_EQ(undamped.passed, anew.passed);
  EXPECT_EQ(undamped.checks[0].min_ratio, anew.checks[0].min_ratio);
}

}  // namespace
