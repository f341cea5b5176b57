/*
 * Collects everything the plotting script draws for one report into a single JSON object and
 * returns it as text through json_document. The object holds the headings, the target and
 * fitwave's spectra, the exact spectra for each damping ratio, the check results, the motion's
 * histories and measures, an optional start motion and the Fourier amplitudes. Numbers go through
 * plot_number and plot_numbers. The analysis must come from the same inputs and settings, because
 * the ordinate choice and the damping list are read from the settings.
 */
#include <cmath>

#include "common/json_text.hpp"
#include "common/library.hpp"
#include "report/report.hpp"

namespace fwt {

namespace {

// Takes psa or sa from each point according to the report's ordinate setting, so the plotted
// spectra are the ones the checks were run on.
json ordinates(const std::vector<spectrum_point>& points, bool pseudo) {
  std::vector<double> y;
  for (const spectrum_point& p : points) y.push_back(pseudo ? p.psa : p.sa);
  return plot_numbers(y);
}

// The signed peaks and the Arias times of one motion.
json peaks(const motion_view& v) {
  const motion_measures& m = v.measures;
  return {{"pga", plot_number(v.pga)},       {"pga_time", plot_number(m.pga_time)},
          {"pgv", plot_number(v.pgv)},       {"pgv_time", plot_number(m.pgv_time)},
          {"pgd", plot_number(v.pgd)},       {"pgd_time", plot_number(m.pgd_time)},
          {"arias", plot_number(m.arias)},   {"t5", plot_number(m.t5)},
          {"t75", plot_number(m.t75)},       {"t95", plot_number(m.t95)}};
}

}  // namespace

std::string plot_data_json(const run_inputs& in, const report_settings& s, const report_analysis& a) {
  json j;
  j["page_title"] = report_heading(in);
  std::string about;
  // The subtitle joins its parts with "; ", for example: run "T", itmax 30, random phases; start
  // F. Without a run it starts with the start file alone.
  if (in.run)
    about = "run \"" + in.run->title + "\", itmax " + std::to_string(in.run->itmax) +
            (in.run->mode == 2 ? ", phases of " + in.run->recorded_wave : std::string(", random phases"));
  if (in.start) about += std::string(about.empty() ? "" : "; ") + "start " + in.start->file;
  j["page_subtitle"] = about;
  j["target_file"] = in.target_file;
  j["motion_file"] = in.motion.file;
  j["ordinate"] = s.pseudo ? "pseudo-acceleration" : "absolute acceleration";
  j["target_period"] = plot_numbers(in.target.period);
  j["target_sa"] = plot_numbers(in.target.sa);
  // fitwave's spectrum only where the target is defined.
  std::vector<double> fp, fs;
  // Keeps only fitwave's points whose period lies inside the target's first and last period, both
  // ends included. fp and fs grow together, so they stay parallel. The target table must have at
  // least one row here.
  if (in.fitwave)
    for (std::size_t i = 0; i < in.fitwave->period.size(); ++i)
      if (in.fitwave->period[i] >= in.target.period.front() && in.fitwave->period[i] <= in.target.period.back())
        fp.push_back(in.fitwave->period[i]), fs.push_back(in.fitwave->sa[i]);
  j["fitwave_period"] = plot_numbers(fp);
  j["fitwave_sa"] = plot_numbers(fs);
  j["period"] = plot_numbers(a.periods);
  j["damping"] = plot_numbers(s.damping);
  // One array for each damping ratio, in the order of s.damping, so index 0 is the ratio that is
  // checked.
  json& spectra = j["exact"] = json::array();
  for (const std::vector<spectrum_point>& e : a.exact) spectra.push_back(ordinates(e, s.pseudo));
  j["band"] = plot_numbers({s.limits.band_low, s.limits.band_high});
  j["shortest_represented"] = plot_number(a.shortest_represented);
  j["checked"] = plot_numbers({a.checked.first, a.checked.second});
  json& checks = j["checks"] = json::array();
  for (const fitwave::spectrum_check& c : a.checks)
    checks.push_back({{"name", c.name}, {"pass", c.pass}, {"from", plot_number(c.from)}, {"to", plot_number(c.to)}});
  j["dt"] = in.motion.wave.dt;
  j["acc"] = plot_numbers(in.motion.wave.acc);
  j["envelope"] = plot_numbers(in.motion.wave.envelope);
  j["vel"] = plot_numbers(a.motion.vel);
  j["disp"] = plot_numbers(a.motion.disp);
  j["measures"] = peaks(a.motion);
  // Written only when the inputs and the analysis both have a start; otherwise null, so the script
  // can test a single key.
  if (in.start && a.start)
    j["start"] = {{"file", in.start->file},
                  {"dt", in.start->wave.dt},
                  {"acc", plot_numbers(in.start->wave.acc)},
                  {"exact", ordinates(a.start_exact, s.pseudo)},
                  {"measures", peaks(*a.start)}};
  else
    j["start"] = nullptr;
  j["freq"] = plot_numbers(a.freq);
  j["fourier"] = plot_numbers(a.fourier);
  return json_document(j);
}

}  // namespace fwt
