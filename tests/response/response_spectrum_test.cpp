/*
 * These tests run response_spectrum, which fills sv and sa for each period from an acceleration
 * record sampled every DT. The inputs are all-zero, last-sample-only, resonant and too short to
 * step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "response/response_spectrum.hpp"

namespace {

// The step is 0.01 rounded to float and widened to double; the closed forms below use this same
// value.
const double DT = static_cast<double>(0.01f);

// The periods run from long ones down to 0.02 s, which is twice the step.
std::vector<double> periods() { return {163.84, 81.92, 2.0, 1.0, 0.5, 0.1, 0.05, 0.02}; }

TEST(ResponseSpectrum, AllZeroRecordHasNoResponse) {
  // The outputs start at -1, so a period that was never written would show.
  std::vector<double> acc(4096, 0.0), per = periods(), sv(per.size(), -1), sa(per.size(), -1);
  fw::response_spectrum(acc.data(), sv.data(), sa.data(), per.data(), DT, 4096, 8);
  for (std::size_t j = 0; j < per.size(); ++j) {
    EXPECT_EQ(sv[j], 0.0);
    EXPECT_EQ(sa[j], 0.0);
  }
}

// Only the last sample is nonzero, so from rest a single step sets the peaks. With khat as that
// step's effective stiffness, sv is 2|A|/(dt khat) and sa is |A|(w^2 + C2 c)/khat, as computed
// below.
TEST(ResponseSpectrum, LastSampleStepMatchesTheClosedForm) {
  const double A = -37.5;
  std::vector<double> acc(512, 0.0), per = periods(), sv(8), sa(8);
  acc.back() = A;
  fw::response_spectrum(acc.data(), sv.data(), sa.data(), per.data(), DT, 512, 8);
  for (std::size_t j = 0; j < per.size(); ++j) {
    double w = 6.2831854820251465 / per[j];
    double c = w * 0.10000000149011612;
    double C2 = 2.0 / DT, K4 = 4.0 / (DT * DT);
    double khat = w * w + C2 * c + K4;
    EXPECT_NEAR(sv[j], 2 * std::fabs(A) / (DT * khat), 1e-12 * std::fabs(A) / DT) << per[j];
    EXPECT_NEAR(sa[j], std::fabs(A) * (w * w + C2 * c) / khat, 1e-12 * std::fabs(A)) << per[j];
  }
}

// 40000 samples at 0.01 s are 800 cycles of a 0.5 s sine, long enough for the resonant response to
// settle near ten times the input.
TEST(ResponseSpectrum, ResonantSineIsAmplifiedAboutTenTimes) {
  const double period = 0.5;
  std::vector<double> acc(40000);
  for (int k = 0; k < 40000; ++k) acc[k] = std::sin(2 * M_PI * k * DT / period);
  double sv = 0, sa = 0;
  fw::response_spectrum(acc.data(), &sv, &sa, &period, DT, 40000, 1);
  EXPECT_NEAR(sa, 10.0, 0.3);
}

TEST(ResponseSpectrum, DegenerateSizes) {
  std::vector<double> acc{5.0, 1.0}, per = periods(), sv(8, -1), sa(8, -1);
  fw::response_spectrum(acc.data(), sv.data(), sa.data(), per.data(), DT, 1, 8);
  for (int j = 0; j < 8; ++j) EXPECT_EQ(sv[j] + sa[j], 0.0);  // no step runs
  // With two samples one step would run, so sv[0] still holding the previous call's zero shows
  // that no period was processed.
  fw::response_spectrum(acc.data(), sv.data(), sa.data(), per.data(), DT, 2, 0);
  EXPECT_EQ(sv[0], 0.0);  // nothing written
}

}  // namespace
