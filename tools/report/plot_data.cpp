#include <cmath>

#include "common/json_text.hpp"
#include "common/library.hpp"
#include "report/report.hpp"

namespace fwt {

namespace {

std::string ordinates(const std::vector<spectrum_point>& points, bool pseudo) {
  std::vector<double> y;
  for (const spectrum_point& p : points) y.push_back(pseudo ? p.psa : p.sa);
  return json_array(y);
}

// The signed peaks and the Arias times of one motion.
std::string peaks(const motion_view& v) {
  const motion_measures& m = v.measures;
  return "{\"pga\": " + json_number(v.pga) + ", \"pga_time\": " + json_number(m.pga_time) + ", \"pgv\": " + json_number(v.pgv) +
         ", \"pgv_time\": " + json_number(m.pgv_time) + ", \"pgd\": " + json_number(v.pgd) + ", \"pgd_time\": " +
         json_number(m.pgd_time) + ", \"arias\": " + json_number(m.arias) + ", \"t5\": " + json_number(m.t5) +
         ", \"t75\": " + json_number(m.t75) + ", \"t95\": " + json_number(m.t95) + "}";
}

}  // namespace

std::string plot_data_json(const run_inputs& in, const report_settings& s, const report_analysis& a) {
  std::string j = "{\n";
  auto field = [&](const std::string& name, const std::string& value, bool last = false) {
    j += "  " + json_string(name) + ": " + value + (last ? "\n" : ",\n");
  };
  field("page_title", json_string(report_heading(in)));
  std::string about;
  if (in.run)
    about = "run \"" + in.run->title + "\", itmax " + std::to_string(in.run->itmax) +
            (in.run->mode == 2 ? ", phases of " + in.run->recorded_wave : std::string(", random phases"));
  if (in.start) about += std::string(about.empty() ? "" : "; ") + "start " + in.start->file;
  field("page_subtitle", json_string(about));
  field("target_file", json_string(in.target_file));
  field("motion_file", json_string(in.motion.file));
  field("ordinate", json_string(s.pseudo ? "pseudo-acceleration" : "absolute acceleration"));
  field("target_period", json_array(in.target.period));
  field("target_sa", json_array(in.target.sa));
  // fitwave's spectrum only where the target is defined.
  std::vector<double> fp, fs;
  if (in.fitwave)
    for (std::size_t i = 0; i < in.fitwave->period.size(); ++i)
      if (in.fitwave->period[i] >= in.target.period.front() && in.fitwave->period[i] <= in.target.period.back())
        fp.push_back(in.fitwave->period[i]), fs.push_back(in.fitwave->sa[i]);
  field("fitwave_period", json_array(fp));
  field("fitwave_sa", json_array(fs));
  field("period", json_array(a.periods));
  field("damping", json_array(s.damping));
  std::string spectra = "[";
  for (std::size_t d = 0; d < a.exact.size(); ++d) spectra += (d ? "," : "") + ordinates(a.exact[d], s.pseudo);
  field("exact", spectra + "]");
  field("band", json_array({s.limits.band_low, s.limits.band_high}));
  field("shortest_represented", json_number(a.shortest_represented));
  field("checked", json_array({a.checked.first, a.checked.second}));
  std::string checks = "[";
  for (std::size_t i = 0; i < a.checks.size(); ++i) {
    const fitwave::spectrum_check& c = a.checks[i];
    checks += std::string(i ? "," : "") + "{\"name\": " + json_string(c.name) + ", \"pass\": " +
              (c.pass ? "true" : "false") + ", \"from\": " + json_number(c.from) + ", \"to\": " + json_number(c.to) + "}";
  }
  field("checks", checks + "]");
  field("dt", format("%.9g", in.motion.wave.dt));
  field("acc", json_array(in.motion.wave.acc));
  field("envelope", json_array(in.motion.wave.envelope));
  field("vel", json_array(a.motion.vel));
  field("disp", json_array(a.motion.disp));
  field("measures", peaks(a.motion));
  if (in.start && a.start)
    field("start", "{\"file\": " + json_string(in.start->file) + ", \"dt\": " + format("%.9g", in.start->wave.dt) +
                       ", \"acc\": " + json_array(in.start->wave.acc) + ", \"exact\": " +
                       ordinates(a.start_exact, s.pseudo) + ", \"measures\": " + peaks(*a.start) + "}");
  else
    field("start", "null");
  field("freq", json_array(a.freq));
  field("fourier", json_array(a.fourier), true);
  return j + "}\n";
}

}  // namespace fwt
