#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "response/baseline.hpp"

namespace {

const double DT = static_cast<double>(0.01f);

double peak(const std::vector<double>& a) {
  double p = 0;
  for (double v : a) p = std::max(p, std::fabs(v));
  return p;
}

double end_velocity(const std::vector<double>& acc) {
  const int n = static_cast<int>(acc.size());
  std::vector<double> vel(n), disp(n);
  fw::integrate_motion(acc.data(), vel.data(), disp.data(), DT, n);
  return vel[n - 1];
}

std::vector<double> corrected(std::vector<double> acc) {
  std::vector<double> vel(acc.size()), disp(acc.size());
  fw::baseline_correct(acc.data(), vel.data(), disp.data(), DT, static_cast<int>(acc.size()));
  return acc;
}

TEST(Integration, TrapezoidVelocityAndLinearAccelerationDisplacement) {
  // Constant acceleration 2: v = 2t, d = t^2 exactly (up to rounding).
  std::vector<double> acc(101, 2.0), vel(101), disp(101);
  fw::integrate_motion(acc.data(), vel.data(), disp.data(), 0.5, 101);
  EXPECT_EQ(vel[0], 0.0);
  EXPECT_EQ(disp[0], 0.0);
  EXPECT_NEAR(vel[100], 100.0, 1e-12);
  EXPECT_NEAR(disp[100], 2500.0, 1e-9);
}

TEST(BaselineCorrection, EndVelocityVanishesAndThePeakIsKept) {
  std::mt19937 gen(3);
  std::normal_distribution<double> noise(0, 100);
  std::vector<std::vector<double>> records;
  std::vector<double> r(8192);
  for (auto& v : r) v = noise(gen) + 30.0;  // drift to remove
  records.push_back(r);
  for (int k = 0; k < 8192; ++k) r[k] = 50 * std::sin(0.05 * k) + 0.01 * k;
  records.push_back(r);
  records.push_back({3.0, -1.0});  // shortest record
  for (const auto& rec : records) {
    auto out = corrected(rec);
    EXPECT_NEAR(end_velocity(out), 0.0, 1e-9 * peak(rec) * rec.size() * DT);
    EXPECT_NEAR(peak(out), peak(rec), 1e-12 * peak(rec));
  }
}

TEST(BaselineCorrection, ConstantRecordBecomesARampThroughZero) {
  auto out = corrected(std::vector<double>(1000, 5.0));
  EXPECT_NEAR(out.front(), -5.0, 0.5);
  EXPECT_NEAR(out.back(), 5.0, 0.5);
  EXPECT_NEAR(peak(out), 5.0, 1e-12);
}

// a(t) = t^2 has a closed-form correction: zero end velocity and the weighted
// displacement integral give a1 = C Td 149/336 and a0 = Td^2/3 - a1 Td/2 with
// C = 28/13, so the corrected record is t^2 + 15 Td^2/104 - 149 Td t/156,
// scaled back to the peak Td^2. A change of C by a part in a thousand shows.
TEST(BaselineCorrection, QuadraticRecordMatchesTheClosedForm) {
  const int n = 4001;
  std::vector<double> acc(n);
  for (int k = 0; k < n; ++k) {
    const double t = static_cast<double>(static_cast<float>(k)) * DT;
    acc[k] = t * t;
  }
  const double Td = static_cast<double>(static_cast<float>(n - 1)) * DT;
  auto closed_form = [Td](double t) { return t * t + 15.0 * Td * Td / 104.0 - 149.0 * Td * t / 156.0; };
  const double scale = Td * Td / std::fabs(closed_form(Td));  // the peak is at the end
  const auto out = corrected(acc);
  for (int k = 0; k < n; k += 50) {
    const double t = static_cast<double>(static_cast<float>(k)) * DT;
    EXPECT_NEAR(out[k], closed_form(t) * scale, 1e-6 * Td * Td) << "t = " << t;
  }
}

TEST(BaselineCorrection, AllZeroRecordStaysZero) {
  for (double v : corrected(std::vector<double>(8192, 0.0))) ASSERT_EQ(v, 0.0);
}

}  // namespace
