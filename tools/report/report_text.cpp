/*
 * Builds report.txt as one string, one line at a time. It holds a heading underlined to its own
 * length, the run, target, motion and start that were read, the ground-motion measures, each
 * spectrum check with its ratios, and a table of the spectra at the target's rows. Every value is
 * taken from a report_analysis that analyse has already computed. Checks are paired by index with
 * fitwave::motion_checks(), so both must be in the same order. report_heading also supplies the
 * plot data's page title.
 */
#include <algorithm>
#include <cmath>

#include "common/library.hpp"
#include "report/figures.hpp"
#include "report/report.hpp"

namespace fwt {

namespace {

// For example 5.0 gives "5 %".
std::string pct(double d) { return format("%g %%", d); }

// A value in a fixed-width column, or a dash where there is none.
std::string column(double v, int w, int d) {
  // A non-finite value, such as fitwave's NaN outside its grid, prints as a dash right-aligned in
  // w characters; with w 10 that is nine spaces and "-". w must be at least 1.
  if (!std::isfinite(v)) return std::string(static_cast<std::size_t>(w - 1), ' ') + "-";
  return fixed(v, w, d);
}

// A value for %.3f without the "-0.000" of a tiny negative one.
double shown(double v) { return std::fabs(v) < 5e-4 ? 0.0 : v; }

// Modes 0 to 2 get their own wording; any other mode falls through to a generic line with its
// number.
std::string phase_source(const run_parameters& p) {
  switch (p.mode) {
    case 0: return "random phases, 60 s motion (idphs 0)";
    case 1: return "random phases, 120 s motion (idphs 1)";
    case 2: return "phases of the recorded wave file " + p.recorded_wave + " (idphs 2)";
  }
  return "phase mode " + std::to_string(p.mode);
}

// For example 6000 samples at dt 0.01 gives "6000 samples at 0.01000 s (60.000 s)".
std::string samples(const wave_result& w) {
  return format("%zu samples at %.5f s (%.3f s)", w.acc.size(), w.dt, static_cast<double>(w.acc.size()) * w.dt);
}

}  // namespace

std::string report_heading(const run_inputs& in) {
  // The run's result wave file is named only when both the run parameters and fitwave's spectrum
  // were read; otherwise the motion's file is named as given.
  const bool runs_own = in.run && in.fitwave;  // out_wave.txt holds the result wave file's samples
  return "fitwave report: " + (runs_own ? in.run->result_wave : in.motion.file) + " against " + in.target_file;
}

std::string report_text(const run_inputs& in, const report_settings& s, const report_analysis& a) {
  const target_table& t = in.target;
  const wave_result& w = in.motion.wave;
  const std::string ordinate = s.pseudo ? "pseudo-acceleration" : "absolute acceleration";
  std::string r;
  auto line = [&](const std::string& text) { r += text + "\n"; };

  const std::string heading = report_heading(in);
  line(heading);
  line(std::string(heading.size(), '='));
  line("");
  if (in.run) {
    line("Run        " + in.run->title);
    line(format("           %s, itmax %d; result wave file %s", phase_source(*in.run).c_str(), in.run->itmax,
                in.run->result_wave.c_str()));
  }
  line("Target     " + in.target_file + ": " + t.title);
  // front(), back() and max_element need a target table with at least one row.
  line(format("           %zu rows, %.4f to %.4f s, largest Sa %s gal", t.period.size(), t.period.front(),
              t.period.back(), spectral_value(*std::max_element(t.sa.begin(), t.sa.end()), 0).c_str()));
  // The first matching case wins: an envelope column means random phases; otherwise fitwave's
  // spectrum or mode 2 means recorded phases; otherwise a run means random phases; otherwise it is
  // just a wave file.
  std::string kind = "a wave file";
  if (!in.motion.wave.envelope.empty()) kind = "random phases shaped by the envelope";
  else if (in.fitwave || (in.run && in.run->mode == 2)) kind = "phases of a recorded earthquake";
  else if (in.run) kind = "random phases";
  line("Motion     " + in.motion.file + ": " + samples(w) + ", " + kind);
  if (in.fitwave)
    line(format("Spectrum   out_spectrum.txt: %zu frequencies to %.4f Hz", in.fitwave->freq.size(),
                in.fitwave->freq.back()));
  if (in.start) line("Start      " + in.start->file + ": " + samples(in.start->wave) + ", the motion before matching");
  for (const std::string& warning : in.warnings) line("Warning    " + warning);
  line("");

  const motion_measures& m = a.motion.measures;
  const motion_measures* b = a.start ? &a.start->measures : nullptr;
  // b is null without a start, so beside adds nothing and each row keeps only the motion's own
  // column.
  auto beside = [&](const std::string& text) { return b ? "    start " + text : std::string(); };
  line("Ground motion");
  line("-------------");
  if (b) line("  the motion checked, and beside it (start) the motion before matching");
  line(format("  PGA                    %10.3f gal   at %8.3f s", m.pga, m.pga_time) +
       (b ? beside(format("%10.3f gal   at %8.3f s", b->pga, b->pga_time)) : ""));
  line(format("  PGV                    %10.3f cm/s  at %8.3f s", m.pgv, m.pgv_time) +
       (b ? beside(format("%10.3f cm/s  at %8.3f s", b->pgv, b->pgv_time)) : ""));
  line(format("  PGD                    %10.3f cm    at %8.3f s", m.pgd, m.pgd_time) +
       (b ? beside(format("%10.3f cm    at %8.3f s", b->pgd, b->pgd_time)) : ""));
  // The 16 spaces make up the width difference between " m/s" (4 characters) and " gal   at %8.3f
  // s" (20 characters), which keeps the start column in line with the peak rows.
  line(format("  Arias intensity        %10.4f m/s", m.arias) +
       (b ? "                " + beside(format("%10.4f m/s", b->arias)) : ""));
  line(format("  D5-75                  %10.3f s     from %.3f to %.3f s", m.d5_75, m.t5, m.t75));
  line(format("  D5-95                  %10.3f s     from %.3f to %.3f s", m.d5_95, m.t5, m.t95));
  if (b) {
    line(format("  start D5-75            %10.3f s     from %.3f to %.3f s", b->d5_75, b->t5, b->t75));
    line(format("  start D5-95            %10.3f s     from %.3f to %.3f s", b->d5_95, b->t5, b->t95));
  }
  // A motion at rest as written shows only its raw end values, because no correction was made;
  // otherwise the raw and the baseline-corrected values are shown side by side.
  if (a.motion.at_rest) {
    line(format("  final velocity         %10.3f cm/s  as written", shown(m.raw_final_velocity)));
    line(format("  final displacement     %10.3f cm    as written", shown(m.raw_final_displacement)));
    line("  PGV and PGD: the motion as written, at rest at its end, integrated as fitwave");
    line("  integrates (trapezoidal velocity, linear-acceleration displacement); no correction.");
  } else {
    line(format("  final velocity         %10.3f cm/s  as written, %.3f cm/s after baseline correction",
                shown(m.raw_final_velocity), shown(m.final_velocity)));
    line(format("  final displacement     %10.3f cm    as written, %.3f cm after baseline correction",
                shown(m.raw_final_displacement), shown(m.final_displacement)));
    line("  PGV and PGD: the motion corrected by fitwave's baseline correction and integrated");
    line("  as fitwave integrates (trapezoidal velocity, linear-acceleration displacement).");
  }
  line("");

  line("Spectrum checks");
  line("---------------");
  line("  Exact response spectrum of the motion (piecewise-linear excitation, Nigam-Jennings),");
  line(format("  %s at %s damping, %zu periods from %.4f to %.4f s (%d per decade);",
              ordinate.c_str(), pct(s.damping[0]).c_str(), a.periods.size(), a.periods.front(),
              a.periods.back(), s.per_decade));
  line("  the target is interpolated between its rows linearly in frequency, as fitwave does.");
  // A period counts as left out only when it lies below checked.first by more than a relative
  // 1e-9. A period equal to 2 dt, apart from rounding, is therefore still checked.
  const std::size_t left_out = static_cast<std::size_t>(
      std::count_if(a.periods.begin(), a.periods.end(), [&](double p) { return p < a.checked.first * (1.0 - 1e-9); }));
  if (left_out == 0) {
    line(format("  Periods checked: %.4f to %.4f s (the motion, dt %.5f s, represents periods down to",
                a.checked.first, a.checked.second, w.dt));
    line(format("  2 dt = %.4f s).", a.shortest_represented));
  } else {
    line(format("  Periods checked: %.4f to %.4f s. The %zu periods from %.4f s below 2 dt = %.4f s are",
                a.checked.first, a.checked.second, left_out, a.periods.front(), a.shortest_represented));
    line(format("  shorter than two samples of the motion (dt %.5f s), which cannot represent them:", w.dt));
    line("  they are left out of the checks (and marked on the plot).");
  }
  line("");
  // checks[i] is described by motion_checks()[i], so a.checks must not be longer than that list.
  for (std::size_t i = 0; i < a.checks.size(); ++i) {
    const fitwave::spectrum_check& c = a.checks[i];
    const fitwave::check_kind& k = fitwave::motion_checks()[i];
    line(format("  %-26s %s   %.4f to %.4f s, %d points", std::string(k.title).c_str(), c.pass ? "PASS" : "FAIL",
                c.from, c.to, c.points));
    line("    rule: " + c.rule);
    // Ratios are shown only when the check covered points; the failure line below is written in
    // either case.
    if (c.points > 0) {
      // Each ratio shown on the side of the limit it is held against (for the
      // mean, the limit of the mean, which the lowest ratio cannot exceed).
      const std::string lowest = ratio_against(c.min_ratio, k.lower(s.limits));
      const std::string highest = ratio_against(c.max_ratio, k.upper(s.limits));
      line(format("    lowest ratio %s at %.4f s, highest %s at %.4f s", lowest.c_str(), c.min_period,
                  highest.c_str(), c.max_period));
      if (k.counts_run_below) {
        if (c.longest_below > 0)
          line(format("    longest run below the target: %d points, %.4f to %.4f s", c.longest_below,
                      c.below_from, c.below_to));
        else
          line("    no point below the target");
      }
      if (k.compares_means)
        line("    mean spectrum / mean target: " + ratio_against(c.mean_ratio, k.lower(s.limits)));
    }
    if (!c.pass) line("    fails: " + c.failure);
  }
  line("");

  line("Spectra at the target periods (gal)");
  line("-----------------------------------");
  if (in.fitwave) line("  fitwave: its own Sa (peak absolute acceleration) from out_spectrum.txt;");
  line(std::string("  exact: the ") + ordinate + " above; ratio = exact / target at " + pct(s.damping[0]) +
       (in.start ? "; start: the exact spectrum of the start." : "."));
  std::string head = std::string("      T(s)    target") + (in.fitwave ? "   fitwave" : "") + "     exact   ratio";
  if (in.start) head += "     start";
  for (std::size_t d = 1; d < s.damping.size(); ++d) {
    std::string label = "exact " + pct(s.damping[d]);
    // Each extra damping column is 12 characters wide with its label right-aligned; for example
    // "exact 10 %" (10 characters) gets 2 spaces in front. A label of 12 characters or more gets a
    // single space.
    head += std::string(label.size() < 12 ? 12 - label.size() : 1, ' ') + label;
  }
  line(head);
  // The exact, ratio and start columns use the first damping ratio, the one checked. The ratio is
  // a dash where the target's Sa is not above 0.
  for (std::size_t i = 0; i < t.period.size(); ++i) {
    const spectrum_point& p = a.exact_at_rows[0][i];
    const double e = s.pseudo ? p.psa : p.sa;
    std::string row = "  " + fixed(t.period[i], 8, 4) + spectral_value(t.sa[i], 10) +
                      (in.fitwave ? (std::isfinite(a.fitwave_at_rows[i]) ? spectral_value(a.fitwave_at_rows[i], 10)
                                                                         : column(NAN, 10, 3))
                                  : "") +
                      spectral_value(e, 10) + column(t.sa[i] > 0.0 ? e / t.sa[i] : NAN, 8, 3);
    if (in.start) {
      const spectrum_point& q = a.start_exact_at_rows[i];
      row += spectral_value(s.pseudo ? q.psa : q.sa, 10);
    }
    for (std::size_t d = 1; d < s.damping.size(); ++d) {
      const spectrum_point& q = a.exact_at_rows[d][i];
      row += spectral_value(s.pseudo ? q.psa : q.sa, 12);
    }
    // Uses the same 1e-9 tolerance as left_out, so the rows marked here are exactly the periods
    // counted there.
    if (t.period[i] < a.checked.first * (1.0 - 1e-9)) row += "   below 2 dt, not checked";
    line(row);
  }
  return r;
}

}  // namespace fwt
