// Design response spectra of three building codes, as target tables for
// fitwave. Sa is in [gal] (gal_per_g = 980.665 gal to 1 g), periods in [s].
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "fitwave/error.hpp"
#include "fitwave/fitwave.hpp"

namespace fitwave {

// A code spectrum: Sa(T) [gal] at 5 % damping (or the damping it was built
// for), the corner periods where its formula changes, and a one-line title.
struct code_spectrum {
  std::function<double(double)> sa;  // Sa [gal] at a period [s]
  std::vector<double> corners;       // [s]
  std::string title;
};

// ASCE 7-16 §11.4.6: SDS, SD1 in g, TL in s; the MCE_R spectrum is 1.5 times
// the design spectrum (§11.4.8). SDS or SD1 above 3 g is refused as a unit slip.
struct asce7_params {
  double sds = 0.0;  // [g]
  double sd1 = 0.0;  // [g]
  double tl = 0.0;   // [s]
  bool mce = false;
};
code_spectrum asce7_spectrum(const asce7_params& p);

// EN 1998-1 §3.2.2.2: horizontal elastic response spectrum with the
// recommended S, TB, TC, TD of Tables 3.2 (type 1) and 3.3 (type 2).
struct ec8_params {
  int type = 1;          // 1 or 2
  char ground = 'A';     // A to E
  double ag = 0.0;       // design ground acceleration on type A ground [g], at most 3 g
  double damping = 5.0;  // viscous damping ratio xi [%], 0.5 to 30
};
struct ec8_soil {
  double s, tb, tc, td;  // S [-]; TB, TC, TD [s]
};
// The recommended soil factor and corner periods; throws fitwave::error (usage)
// for a type other than 1 or 2 or a ground type other than A to E.
ec8_soil ec8_recommended(int type, char ground);
code_spectrum ec8_spectrum(const ec8_params& p);

// Japanese building code, acceleration response at the engineering bedrock
// (h = 5 %): level 2 is 320 + 3000 T gal below 0.16 s, 800 gal to 0.64 s and
// 512 / T beyond; level 1 is one fifth of it; both times the zone factor Z.
struct japan_params {
  int level = 2;
  double zone = 1.0;  // Z [-]
};
code_spectrum japan_spectrum(const japan_params& p);

// Periods [s] of a target table: `points` periods spaced evenly in log T from
// tmin to tmax [s], plus every corner period inside that range, each rounded to
// the 4 decimals of the table and listed once, in increasing order.
std::vector<double> table_periods(double tmin, double tmax, int points,
                                  const std::vector<double>& corners);

// The text of target_spectrum.txt: the title line, then one row per period,
// "period [s] Sa [gal]" as F8.4, F10.3. Sa is taken at the period as written, so that
// the table reads back exactly as it was computed.
std::string target_table_text(const code_spectrum& spectrum, const std::vector<double>& periods);

}  // namespace fitwave
