// Unit slips: values that only make sense in another unit are refused (or,
// for a target table, warned of) with the likely mistake named.
#include "fitwave/units.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

TEST(UnitChecks, TargetInGIsWarnedOfAndATableInGalIsNot) {
  const std::vector<double> in_g = {0.4, 1.0, 2.5, 0.06};  // a design spectrum in g
  const auto w = fitwave::target_unit_warning("target_spectrum.txt", in_g);
  ASSERT_TRUE(w.has_value());
  EXPECT_NE(w->find("target_spectrum.txt: the largest Sa is 2.5 gal"), std::string::npos) << *w;
  EXPECT_NE(w->find("looks like it is in g"), std::string::npos) << *w;
  // The same spectrum in gal, a weak but real one just at the limit, and no rows.
  EXPECT_FALSE(fitwave::target_unit_warning("t", std::vector<double>{392.3, 980.7, 2451.7, 58.8}));
  EXPECT_FALSE(fitwave::target_unit_warning("t", std::vector<double>{1.0, 5.0}));
  EXPECT_FALSE(fitwave::target_unit_warning("t", std::vector<double>{}));
}

struct slip {
  std::function<void()> check;
  const char* message;  // part of the refusal; nullptr: accepted
};

TEST(UnitChecks, ValuesOutsidePhysicalRangesNameTheSlip) {
  const slip cases[] = {
      {[] { fitwave::check_acceleration_g(0.25, "--ag"); }, nullptr},
      {[] { fitwave::check_acceleration_g(3.0, "--ag"); }, nullptr},
      {[] { fitwave::check_acceleration_g(245.0, "--ag"); }, "--ag 245 g is above 3 g"},
      {[] { fitwave::check_acceleration_g(245.0, "--ag"); }, "245 gal is 0.2498 g"},
      {[] { fitwave::check_acceleration_g(4.9, "SDS"); }, "4.9 m/s2 is 0.4997 g"},
      {[] { fitwave::check_damping_percent(5.0, "--damping"); }, nullptr},
      {[] { fitwave::check_damping_percent(0.5, "--damping"); }, nullptr},
      {[] { fitwave::check_damping_percent(30.0, "--damping"); }, nullptr},
      {[] { fitwave::check_damping_percent(0.05, "--damping"); }, "0.05 % is below 0.5 %: the damping ratio is in per cent"},
      {[] { fitwave::check_damping_percent(0.0, "--damping"); }, "0 % is below 0.5 %"},
      {[] { fitwave::check_damping_percent(50.0, "--damping"); }, "50 % is above 30 %"},
      {[] { fitwave::check_target_factor(1.3, "--band"); }, nullptr},
      {[] { fitwave::check_target_factor(3.0, "--floor"); }, nullptr},
      {[] { fitwave::check_target_factor(130.0, "--band"); }, "--band 130 is above 3 times the target"},
      {[] { fitwave::check_target_factor(90.0, "--floor"); }, "not per cent (0.9 for 90 %)"},
  };
  for (const slip& c : cases) {
    try {
      c.check();
      EXPECT_EQ(c.message, nullptr) << "accepted, expected: " << c.message;
    } catch (const fitwave::error& e) {
      if (c.message == nullptr) ADD_FAILURE() << "refused: " << e.what();
      else EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
