// The report's figures: never rounded onto the limit they are held against,
// and spectral values readable for weak motions at long periods.
#include "report/figures.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReportFigures, RatiosStayOnTheirSideOfTheLimit) {
  struct shown {
    double ratio, limit;
    const char* text;
  };
  const shown cases[] = {
      {0.9997, 1.0, "0.9997"},    // the mean that read "1.000, below 1.00"
      {0.89996, 0.9, "0.89996"},  // a band or floor just missed
      {1.30004, 1.3, "1.30004"},  // just above the band
      {0.661, 0.9, "0.661"},      // far from the limit: three decimals
      {1.0004, 1.0, "1.0004"},    // just passing is shown passing too
      {1.0, 1.0, "1.000"},
  };
  for (const shown& c : cases) EXPECT_EQ(fwt::ratio_against(c.ratio, c.limit), c.text) << c.ratio;
  const std::string hair = fwt::ratio_against(1.0 - 1e-12, 1.0);
  EXPECT_LT(std::stod(hair), 1.0) << hair;
}

TEST(ReportFigures, SpectralValuesKeepFourSignificantDigits) {
  struct shown {
    double gal;
    const char* text;
  };
  const shown cases[] = {
      {490.332, "   490.332"}, {1.5, "     1.500"},    {0.5, "    0.5000"},  {0.001234, "  0.001234"},
      {-0.04321, "  -0.04321"}, {2.5e-5, " 2.500e-05"}, {0.0, "     0.000"},
  };
  for (const shown& c : cases) EXPECT_EQ(fwt::spectral_value(c.gal, 10), c.text) << c.gal;
}

}  // namespace
