/*
 * Checks the design spectra made by asce7_spectrum, ec8_spectrum and japan_spectrum, and the
 * helpers that turn a spectrum into a target table. Spot values give the expected Sa in gal on
 * each branch, continuity is checked across every corner period a spectrum lists, and impossible
 * parameters must throw fitwave::error. table_periods is checked for a log-spaced grid that
 * includes the corners in its range, and target_table_text for reproducing the rows of the example
 * target shipped with the sources.
 */
#include "fitwave/codes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace {

using fitwave::code_spectrum;

// Thin wrappers that fill each parameter struct in field order; mce selects the MCE_R level, which
// the spot values expect to be 1.5 times the design value.
code_spectrum asce(double sds, double sd1, double tl, bool mce = false) {
  return fitwave::asce7_spectrum({sds, sd1, tl, mce});
}
code_spectrum ec8(int type, char ground, double ag, double damping = 5.0) {
  return fitwave::ec8_spectrum({type, ground, ag, damping});
}
code_spectrum japan(int level, double zone = 1.0) { return fitwave::japan_spectrum({level, zone}); }

// One spot check: a spectrum maker, the period in s and the expected Sa in gal.
struct spot {
  const char* what;
  std::function<code_spectrum()> make;
  double period;
  double gal;
};

TEST(CodeSpectra, SpotValuesOfEachBranch) {
  // Gal per g.
  const double g = 980.665;
  // Worked case: with SDS 1.0 and SD1 0.6 the ASCE rising branch at 0.02 s gives 0.4 + 0.6 × 0.02
  // / 0.12 = 0.5 g, 490.3325 gal; past TL = 8 s Sa falls as SD1 × TL / T², so 0.6 × 8 / 100 g at
  // 10 s.
  const spot cases[] = {
      // ASCE 7-16, SDS 1.0 g, SD1 0.6 g, TL 8 s: T0 = 0.12 s, TS = 0.6 s.
      {"asce7 rising branch", [] { return asce(1.0, 0.6, 8.0); }, 0.02, 490.3325},
      {"asce7 at T0", [] { return asce(1.0, 0.6, 8.0); }, 0.12, g},
      {"asce7 plateau", [] { return asce(1.0, 0.6, 8.0); }, 0.4, g},
      {"asce7 SD1/T", [] { return asce(1.0, 0.6, 8.0); }, 1.0, 588.399},
      {"asce7 beyond TL", [] { return asce(1.0, 0.6, 8.0); }, 10.0, 0.6 * 8.0 / 100.0 * g},
      {"asce7 MCE_R", [] { return asce(1.0, 0.6, 8.0, true); }, 1.0, 1.5 * 588.399},
      // EN 1998-1 type 1, ground C: S 1.15, TB 0.2, TC 0.6, TD 2.0.
      {"ec8 at T = 0", [] { return ec8(1, 'C', 0.25); }, 0.0, 0.25 * g * 1.15},
      {"ec8 rising", [] { return ec8(1, 'C', 0.25); }, 0.1, 0.25 * g * 1.15 * (1.0 + 0.5 * 1.5)},
      {"ec8 plateau", [] { return ec8(1, 'C', 0.25); }, 0.4, 0.25 * g * 1.15 * 2.5},
      {"ec8 TC/T", [] { return ec8(1, 'C', 0.25); }, 1.2, 0.25 * g * 1.15 * 2.5 * 0.5},
      {"ec8 TC TD/T^2", [] { return ec8(1, 'C', 0.25); }, 3.0, 0.25 * g * 1.15 * 2.5 * 1.2 / 9.0},
      // Type 2, ground D: S 1.8, TB 0.1, TC 0.3, TD 1.2.
      {"ec8 type 2 plateau", [] { return ec8(2, 'D', 0.1); }, 0.2, 0.1 * g * 1.8 * 2.5},
      {"ec8 type 2 lower case ground", [] { return ec8(2, 'd', 0.1); }, 0.6, 0.1 * g * 1.8 * 2.5 * 0.5},
      // Damping correction, and its floor of 0.55 (sqrt(10/35) would be 0.535).
      {"ec8 10 % damping", [] { return ec8(1, 'A', 0.2, 10.0); }, 0.3, 0.2 * g * 2.5 * std::sqrt(10.0 / 15.0)},
      {"ec8 30 % damping", [] { return ec8(1, 'A', 0.2, 30.0); }, 0.3, 0.2 * g * 2.5 * 0.55},
      // Japanese building code, engineering bedrock.
      {"japan level 2 rising", [] { return japan(2); }, 0.02, 380.0},
      {"japan level 2 plateau", [] { return japan(2); }, 0.3, 800.0},
      {"japan level 2 512/T", [] { return japan(2); }, 10.0, 51.2},
      {"japan level 1 with Z", [] { return japan(1, 0.8); }, 0.3, 800.0 * 0.2 * 0.8},
      {"japan level 2 with Z", [] { return japan(2, 0.9); }, 1.0, 512.0 * 0.9},
  };
  // Each value must match within 5e-4 gal.
  for (const spot& c : cases) EXPECT_NEAR(c.make().sa(c.period), c.gal, 5e-4) << c.what;
}

TEST(CodeSpectra, ContinuousAtEveryCorner) {
  const std::function<code_spectrum()> makers[] = {
      [] { return asce(1.0, 0.6, 8.0); }, [] { return asce(0.5, 0.9, 4.0, true); },
      [] { return ec8(1, 'A', 0.3); },    [] { return ec8(1, 'D', 0.3); },
      [] { return ec8(2, 'E', 0.2, 2.0); }, [] { return japan(2, 1.0); },
      [] { return japan(1, 0.7); }};
  for (const auto& make : makers) {
    const code_spectrum s = make();
    ASSERT_FALSE(s.corners.empty()) << s.title;
    // Sa just below and just above each corner, a relative 1e-9 apart, must agree within 1e-4 gal,
    // so neighbouring branches meet there.
    for (double c : s.corners)
      EXPECT_NEAR(s.sa(c * (1.0 - 1e-9)), s.sa(c * (1.0 + 1e-9)), 1e-4) << s.title << " at " << c;
  }
}

TEST(CodeSpectra, RefusesImpossibleParameters) {
  // Each call must throw fitwave::error: a negative SDS, zero SD1, TL below TS, ground 'F', type
  // 3, negative ag or damping, level 3, zone 0, and period ranges that are reversed, start at zero
  // or have a single point.
  const std::function<void()> cases[] = {
      [] { asce(-1.0, 0.6, 8.0); },   [] { asce(1.0, 0.0, 8.0); },
      [] { asce(1.0, 0.6, 0.5); },    // TL below TS = 0.6 s
      [] { ec8(1, 'F', 0.2); },       [] { ec8(3, 'A', 0.2); },
      [] { ec8(1, 'B', -0.1); },      [] { ec8(1, 'B', 0.2, -1.0); },
      [] { japan(3); },               [] { japan(2, 0.0); },
      [] { fitwave::table_periods(1.0, 1.0, 50, {}); },  // min not below max
      [] { fitwave::table_periods(0.0, 10.0, 50, {}); },
      [] { fitwave::table_periods(0.02, 10.0, 1, {}); },
  };
  int i = 0;
  for (const auto& c : cases) EXPECT_THROW(c(), fitwave::error) << "case " << i++;
}

TEST(CodeSpectra, TablePeriodsAreLogSpacedWithTheCorners) {
  // 0.02 to 10 s in 50 points; the corners 0.12, 0.6 and 8 s lie in range and are added, while 20
  // s is outside and left out.
  const std::vector<double> t = fitwave::table_periods(0.02, 10.0, 50, {0.12, 0.6, 8.0, 20.0});
  ASSERT_EQ(t.front(), 0.02);
  ASSERT_EQ(t.back(), 10.0);
  for (double c : {0.12, 0.6, 8.0}) EXPECT_NE(std::find(t.begin(), t.end(), c), t.end()) << c;
  EXPECT_EQ(std::find(t.begin(), t.end(), 20.0), t.end());  // outside the range
  for (std::size_t i = 1; i < t.size(); ++i) {
    EXPECT_LT(t[i - 1], t[i]);
    // The log step is 500^(1/49), about 1.135, since 10 / 0.02 = 500 over 49 intervals; the 1 %
    // slack covers the rounding to 4 decimals.
    EXPECT_LE(t[i] / t[i - 1], std::pow(500.0, 1.0 / 49.0) * 1.01);  // never wider than the log step
    EXPECT_EQ(std::round(t[i] * 1e4) / 1e4, t[i]);                     // as written, 4 decimals
  }
}

// The target shipped with the example was made by this table: the same rows.
TEST(CodeSpectra, ReproducesTheExampleTarget) {
  // The same spectrum and grid as the shipped target, with the corners taken from the spectrum
  // itself.
  const code_spectrum s = asce(1.0, 0.6, 8.0);
  std::string made = fitwave::target_table_text(s, fitwave::table_periods(0.02, 10.0, 50, s.corners));
  std::ifstream in(FITWAVE_SOURCE_DIR "/examples/target_spectrum.txt");
  ASSERT_TRUE(in);
  std::stringstream shipped;
  shipped << in.rdbuf();
  // Drops everything up to the first line feed, so only the rows are compared, not the title line.
  auto rows = [](const std::string& text) { return text.substr(text.find('\n') + 1); };
  EXPECT_EQ(rows(made), rows(shipped.str()));
}

}  // namespace
