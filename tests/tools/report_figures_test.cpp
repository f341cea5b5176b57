// The report's figures: never rounded onto the limit they are held against,
// and spectral values readable for weak motions at long periods.
#include "report/figures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "report/report.hpp"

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

// report.txt as a whole: a check that just fails shows figures that fail.
TEST(ReportFigures, ReportLinesOfAJustFailedCheck) {
  fwt::run_inputs in;
  in.target_file = "target.txt";
  in.target.period = {0.1, 1.0};
  in.target.sa = {100.0, 100.0};
  in.motion.file = "motion.txt";
  in.motion.wave.dt = 0.01;
  in.motion.wave.acc = {0.0, 1.0, 0.0, -1.0};
  fwt::report_analysis a;
  a.periods = {0.1, 1.0};
  a.checked = {0.1, 1.0};
  a.shortest_represented = 0.02;
  a.exact = {fwt::exact_spectrum(in.motion.wave.acc, 0.01, a.periods, 0.05)};
  a.exact_at_rows = a.exact;
  a.fitwave_at_rows = {NAN, NAN};
  const std::vector<fitwave::spectrum_sample> band = {{0.1, 99.97, 100.0}, {0.5, 89.996, 100.0}, {1.0, 130.004, 100.0}};
  const std::vector<fitwave::spectrum_sample> mean = {{0.1, 99.97, 100.0}, {1.0, 99.97, 100.0}};
  const std::span<const fitwave::check_kind> kinds = fitwave::motion_checks();
  a.checks = {kinds[0].evaluate(band, {0.1, 1.0}, {}), kinds[1].evaluate(band, {0.1, 1.0}, {}),
              kinds[2].evaluate(mean, {0.1, 1.0}, {})};
  const std::string r = fwt::report_text(in, fwt::report_settings{}, a);
  for (const char* shown : {"lowest ratio 0.89996 at 0.5000 s, highest 1.30004 at 1.0000 s",
                            "lowest ratio 0.9997 at 0.1000 s, highest 0.9997 at 0.1000 s",
                            "mean spectrum / mean target: 0.9997"})
    EXPECT_NE(r.find(shown), std::string::npos) << shown << " not in\n" << r;
}

}  // namespace
