/*
 * Builds the design spectra of three building codes, lays them on a period grid and writes them as
 * a target table. Each builder checks its parameters and throws a usage fitwave::error for a bad
 * one. It returns a code_spectrum: a closure from period [s] to Sa [gal], the code's corner
 * periods and a title line. A caller builds the spectrum, passes its corners to table_periods for
 * the grid, then gives both to target_table_text, whose text holds one row per period under the
 * title.
 */
#include "fitwave/codes.hpp"

#include <algorithm>
#include <cmath>

#include "fitwave/error.hpp"
#include "textio/text_file.hpp"
#include "fitwave/units.hpp"

namespace fitwave {

namespace {

// Shortest plain form of a parameter for a title: 1, 0.6, 0.35.
std::string num(double v) { return format("%g", v); }

// Periods go to 0.0001 s, so a corner and a grid point that print alike become equal and
// sort-and-unique in table_periods merges them.
double round4(double t) { return std::round(t * 1e4) / 1e4; }

}  // namespace

code_spectrum asce7_spectrum(const asce7_params& p) {
  if (!(p.sds > 0.0)) throw fitwave::error(fitwave::error_kind::usage, "SDS must be greater than 0 g");
  if (!(p.sd1 > 0.0)) throw fitwave::error(fitwave::error_kind::usage, "SD1 must be greater than 0 g");
  check_acceleration_g(p.sds, "SDS");
  check_acceleration_g(p.sd1, "SD1");
  // For SDS 1.0 g and SD1 0.6 g: TS = 0.6 s and T0 = 0.12 s.
  const double ts = p.sd1 / p.sds;
  const double t0 = 0.2 * ts;
  // Written as a negation so that a NaN TL is refused as well; TL equal to TS passes.
  if (!(p.tl >= ts))
    throw fitwave::error(fitwave::error_kind::usage, "TL = " + num(p.tl) + " s is below TS = SD1/SDS = " + num(ts) +
                                " s");
  // The MCE_R spectrum is 1.5 times the design one; the factor also turns g into gal.
  const double factor = (p.mce ? 1.5 : 1.0) * gal_per_g;
  const double sds = p.sds, sd1 = p.sd1, tl = p.tl;
  code_spectrum s;
  // Captures copies, so the closure stays valid after p is gone. It ramps linearly from 0.4 SDS at
  // t = 0 to SDS at T0, holds SDS up to TS, then falls as 1/t up to TL and as 1/t² beyond. With
  // the numbers above, t = 1.0 s gives 0.6 g.
  s.sa = [=](double t) {
    double g;
    if (t < t0) g = sds * (0.4 + 0.6 * t / t0);
    else if (t <= ts) g = sds;
    else if (t <= tl) g = sd1 / t;
    else g = sd1 * tl / (t * t);
    return g * factor;
  };
  s.corners = {t0, ts, tl};
  s.title = std::string(p.mce ? "ASCE 7-16 MCE_R spectrum (1.5 x design)" : "ASCE 7-16 design spectrum") +
            " SDS " + num(p.sds) + " g, SD1 " + num(p.sd1) + " g, TL " + num(p.tl) +
            " s; 5 % damping; period (s), Sa (gal)";
  return s;
}

ec8_soil ec8_recommended(int type, char ground) {
  // EN 1998-1 Table 3.2 (type 1) and Table 3.3 (type 2), ground types A to E.
  static const ec8_soil type1[5] = {{1.00, 0.15, 0.4, 2.0},
                                    {1.20, 0.15, 0.5, 2.0},
                                    {1.15, 0.20, 0.6, 2.0},
                                    {1.35, 0.20, 0.8, 2.0},
                                    {1.40, 0.15, 0.5, 2.0}};
  static const ec8_soil type2[5] = {{1.00, 0.05, 0.25, 1.2},
                                    {1.35, 0.05, 0.25, 1.2},
                                    {1.50, 0.10, 0.25, 1.2},
                                    {1.80, 0.10, 0.30, 1.2},
                                    {1.60, 0.05, 0.25, 1.2}};
  // The type is checked before the ground, so a bad type is reported first.
  if (type != 1 && type != 2)
    throw fitwave::error(fitwave::error_kind::usage, "spectrum type " + std::to_string(type) + " is not 1 or 2");
  // Lower-case ground letters are accepted; the table row is g - 'A', from 0 for A to 4 for E.
  const char g = static_cast<char>(std::toupper(static_cast<unsigned char>(ground)));
  if (g < 'A' || g > 'E')
    throw fitwave::error(fitwave::error_kind::usage, std::string("ground type '") + ground + "' is not one of A, B, C, D, E");
  return (type == 1 ? type1 : type2)[g - 'A'];
}

code_spectrum ec8_spectrum(const ec8_params& p) {
  // The soil lookup comes first, so a bad type or ground is reported before a bad ag.
  const ec8_soil soil = ec8_recommended(p.type, p.ground);
  if (!(p.ag > 0.0)) throw fitwave::error(fitwave::error_kind::usage, "ag must be greater than 0 g");
  check_acceleration_g(p.ag, "ag");
  check_damping_percent(p.damping, "the damping ratio");
  // Damping correction (3.6), never below 0.55.
  const double eta = std::max(std::sqrt(10.0 / (5.0 + p.damping)), 0.55);
  const double a = p.ag * gal_per_g * soil.s;
  code_spectrum s;
  // The branches meet: at TB the ramp gives a * 2.5 eta, the plateau value. The 1/t branch and the
  // 1/t² branch meet at TD.
  s.sa = [=](double t) {
    // (3.2) to (3.5); the last branch is also used beyond 4 s.
    if (t <= soil.tb) return a * (1.0 + t / soil.tb * (eta * 2.5 - 1.0));
    if (t <= soil.tc) return a * eta * 2.5;
    if (t <= soil.td) return a * eta * 2.5 * (soil.tc / t);
    return a * eta * 2.5 * (soil.tc * soil.td / (t * t));
  };
  s.corners = {soil.tb, soil.tc, soil.td};
  // Upper-cased again so that a lower-case ground shows as a capital in the title.
  const char g = static_cast<char>(std::toupper(static_cast<unsigned char>(p.ground)));
  s.title = "EN 1998-1 type " + std::to_string(p.type) + " elastic spectrum, ground " + g +
            ", ag " + num(p.ag) + " g; " + num(p.damping) + " % damping; period (s), Sa (gal)";
  return s;
}

code_spectrum japan_spectrum(const japan_params& p) {
  if (p.level != 1 && p.level != 2)
    throw fitwave::error(fitwave::error_kind::usage, "level " + std::to_string(p.level) + " is not 1 or 2");
  if (!(p.zone > 0.0)) throw fitwave::error(fitwave::error_kind::usage, "the zone factor Z must be greater than 0");
  // Level 1 is one fifth of level 2, both scaled by Z.
  const double factor = (p.level == 2 ? 1.0 : 0.2) * p.zone;
  code_spectrum s;
  // Continuous at both corners: at 0.16 s the ramp gives 320 + 480 = 800 gal, and at 0.64 s 512 /
  // 0.64 = 800 gal.
  s.sa = [=](double t) {
    double level2;
    if (t < 0.16) level2 = 320.0 + 3000.0 * t;
    else if (t < 0.64) level2 = 800.0;
    else level2 = 512.0 / t;
    return level2 * factor;
  };
  s.corners = {0.16, 0.64};
  s.title = "Japanese building code level " + std::to_string(p.level) +
            " spectrum at engineering bedrock, Z " + num(p.zone) +
            "; 5 % damping; period (s), Sa (gal)";
  return s;
}

std::vector<double> table_periods(double tmin, double tmax, int points,
                                  const std::vector<double>& corners) {
  // Negated comparisons so that NaN bounds are refused too.
  if (!(tmin >= 0.001)) throw fitwave::error(fitwave::error_kind::usage, "the minimum period must be at least 0.001 s");
  if (!(tmax > tmin))
    throw fitwave::error(fitwave::error_kind::usage, "the maximum period must be greater than the minimum period");
  if (!(tmax <= 999.0)) throw fitwave::error(fitwave::error_kind::usage, "the maximum period must be at most 999 s");
  if (points < 2 || points > 10000)
    throw fitwave::error(fitwave::error_kind::usage, "the number of periods must be from 2 to 10000");
  std::vector<double> t;
  const double ratio = std::log(tmax / tmin);
  for (int i = 0; i < points; ++i) {
    // Log-spaced from tmin; the last point is set to tmax exactly, not taken from exp, so rounding
    // cannot move the end. With 0.02 to 10 s the span is ln 500.
    double v = i == points - 1 ? tmax : tmin * std::exp(ratio * i / (points - 1));
    t.push_back(round4(v));
  }
  // Only corners strictly inside the range are added. After sort and unique the count can differ
  // from points: corners add rows, and rounding can merge grid points.
  for (double c : corners)
    if (c > tmin && c < tmax) t.push_back(round4(c));
  std::sort(t.begin(), t.end());
  t.erase(std::unique(t.begin(), t.end()), t.end());
  return t;
}

std::string target_table_text(const code_spectrum& spectrum, const std::vector<double>& periods) {
  std::string out = spectrum.title + "\n";
  // Each row holds the period and Sa as fixed-width fields, the period to four decimals as round4
  // leaves it and Sa to three.
  for (double t : periods) out += fixed(t, 8, 4) + fixed(spectrum.sa(t), 10, 3) + "\n";
  return out;
}

}  // namespace fitwave
