#include "report/report.hpp"

#include <algorithm>
#include <cmath>

#include "common/text_file.hpp"

namespace fwt {

namespace {

std::string pct(double d) { return format("%g %%", d); }

// A value in a fixed-width column, or a dash where there is none.
std::string column(double v, int w, int d) {
  if (!std::isfinite(v)) return std::string(static_cast<std::size_t>(w - 1), ' ') + "-";
  return fixed(v, w, d);
}

// A value for %.3f without the "-0.000" of a tiny negative one.
double shown(double v) { return std::fabs(v) < 5e-4 ? 0.0 : v; }

}  // namespace

std::string report_text(const run_inputs& run, const report_settings& s, const report_analysis& a) {
  const target_table& t = run.target;
  const wave_result& w = run.wave;
  const motion_measures& m = a.measures;
  const std::string ordinate = s.pseudo ? "pseudo-acceleration" : "absolute acceleration";
  std::string r;
  auto line = [&](const std::string& text) { r += text + "\n"; };

  line("fitwave run report");
  line("==================");
  line("");
  line("Target     target_spectrum.txt: " + t.title);
  line(format("           %zu rows, %.4f to %.4f s, largest Sa %.3f gal", t.period.size(),
              t.period.front(), t.period.back(), *std::max_element(t.sa.begin(), t.sa.end())));
  line(format("Motion     out_wave.txt: %zu samples at %.5f s (%.3f s), %s", w.acc.size(), w.dt,
              static_cast<double>(w.acc.size()) * w.dt,
              w.envelope.empty() ? "phases of a recorded earthquake"
                                 : "random phases shaped by the envelope"));
  line(format("Spectrum   out_spectrum.txt: %zu frequencies to %.4f Hz", run.fitwave.freq.size(),
              run.fitwave.freq.back()));
  line("");

  line("Ground motion");
  line("-------------");
  line(format("  PGA                    %10.3f gal   at %8.3f s", m.pga, m.pga_time));
  line(format("  PGV                    %10.3f cm/s  at %8.3f s", m.pgv, m.pgv_time));
  line(format("  PGD                    %10.3f cm    at %8.3f s", m.pgd, m.pgd_time));
  line(format("  Arias intensity        %10.4f m/s", m.arias));
  line(format("  D5-75                  %10.3f s     from %.3f to %.3f s", m.d5_75, m.t5, m.t75));
  line(format("  D5-95                  %10.3f s     from %.3f to %.3f s", m.d5_95, m.t5, m.t95));
  line(format("  final velocity         %10.3f cm/s  as written, %.3f cm/s after baseline correction",
              shown(m.raw_final_velocity), shown(m.final_velocity)));
  line(format("  final displacement     %10.3f cm    as written, %.3f cm after baseline correction",
              shown(m.raw_final_displacement), shown(m.final_displacement)));
  line("  PGV and PGD: the motion corrected by fitwave's baseline correction and integrated");
  line("  as fitwave integrates (trapezoidal velocity, linear-acceleration displacement).");
  line("");

  line("Spectrum checks");
  line("---------------");
  line("  Exact response spectrum of the motion (piecewise-linear excitation, Nigam-Jennings),");
  line(format("  %s at %s damping, %zu periods from %.4f to %.4f s (%d per decade);",
              ordinate.c_str(), pct(s.damping[0]).c_str(), a.periods.size(), a.periods.front(),
              a.periods.back(), s.per_decade));
  line("  the target is interpolated between its rows linearly in frequency, as fitwave does.");
  line("");
  for (const check_result& c : a.checks) {
    const char* title = c.name == "band"    ? "Band (nuclear practice)"
                        : c.name == "floor" ? "Floor (Eurocode 8 style)"
                                            : "Mean (ASCE 7 style)";
    line(format("  %-26s %s   %.4f to %.4f s, %d points", title, c.pass ? "PASS" : "FAIL", c.from,
                c.to, c.points));
    line("    rule: " + c.rule);
    if (c.points > 0) {
      line(format("    lowest ratio %.3f at %.4f s, highest %.3f at %.4f s", c.min_ratio, c.min_period,
                  c.max_ratio, c.max_period));
      if (c.name == "band") {
        if (c.longest_below > 0)
          line(format("    longest run below the target: %d points, %.4f to %.4f s", c.longest_below,
                      c.below_from, c.below_to));
        else
          line("    no point below the target");
      }
      if (c.name == "mean") line(format("    mean spectrum / mean target: %.3f", c.mean_ratio));
    }
    if (!c.pass) line("    fails: " + c.failure);
  }
  line("");

  line("Spectra at the target periods (gal)");
  line("-----------------------------------");
  line("  fitwave: its own Sa (peak absolute acceleration) from out_spectrum.txt;");
  line(std::string("  exact: the ") + ordinate + " above; ratio = exact / target at " + pct(s.damping[0]) + ".");
  std::string head = "      T(s)    target   fitwave     exact   ratio";
  for (std::size_t d = 1; d < s.damping.size(); ++d) {
    std::string label = "exact " + pct(s.damping[d]);
    head += std::string(label.size() < 12 ? 12 - label.size() : 1, ' ') + label;
  }
  line(head);
  for (std::size_t i = 0; i < t.period.size(); ++i) {
    const spectrum_point& p = a.exact_at_rows[0][i];
    const double e = s.pseudo ? p.psa : p.sa;
    std::string row = "  " + fixed(t.period[i], 8, 4) + fixed(t.sa[i], 10, 3) +
                      column(a.fitwave_at_rows[i], 10, 3) + fixed(e, 10, 3) +
                      column(t.sa[i] > 0.0 ? e / t.sa[i] : NAN, 8, 3);
    for (std::size_t d = 1; d < s.damping.size(); ++d) {
      const spectrum_point& q = a.exact_at_rows[d][i];
      row += column(s.pseudo ? q.psa : q.sa, 12, 3);
    }
    line(row);
  }
  return r;
}

}  // namespace fwt
