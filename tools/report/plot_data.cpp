#include <cmath>

#include "common/text_file.hpp"
#include "report/report.hpp"

namespace fwt {

namespace {

std::string quoted(const std::string& s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') q += '\\', q += c;
    else if (static_cast<unsigned char>(c) < 0x20) q += format("\\u%04x", c);
    else q += c;
  }
  return q + "\"";
}

// Enough digits for a plot; non-finite values become null.
std::string number(double v) { return std::isfinite(v) ? format("%.7g", v) : std::string("null"); }

std::string array(const std::vector<double>& v) {
  std::string out = "[";
  for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + number(v[i]);
  return out + "]";
}

std::string ordinates(const std::vector<spectrum_point>& points, bool pseudo) {
  std::vector<double> y;
  for (const spectrum_point& p : points) y.push_back(pseudo ? p.psa : p.sa);
  return array(y);
}

// The signed peaks and the Arias times of one motion.
std::string peaks(const motion_view& v) {
  const motion_measures& m = v.measures;
  return "{\"pga\": " + number(v.pga) + ", \"pga_time\": " + number(m.pga_time) + ", \"pgv\": " + number(v.pgv) +
         ", \"pgv_time\": " + number(m.pgv_time) + ", \"pgd\": " + number(v.pgd) + ", \"pgd_time\": " +
         number(m.pgd_time) + ", \"arias\": " + number(m.arias) + ", \"t5\": " + number(m.t5) +
         ", \"t75\": " + number(m.t75) + ", \"t95\": " + number(m.t95) + "}";
}

}  // namespace

std::string plot_data_json(const run_inputs& in, const report_settings& s, const report_analysis& a) {
  std::string j = "{\n";
  auto field = [&](const std::string& name, const std::string& value, bool last = false) {
    j += "  " + quoted(name) + ": " + value + (last ? "\n" : ",\n");
  };
  field("page_title", quoted(report_heading(in)));
  std::string about;
  if (in.run)
    about = "run \"" + in.run->title + "\", itmax " + std::to_string(in.run->itmax) +
            (in.run->mode == 2 ? ", phases of " + in.run->recorded_wave : std::string(", random phases"));
  if (in.start) about += std::string(about.empty() ? "" : "; ") + "start " + in.start->file;
  field("page_subtitle", quoted(about));
  field("target_file", quoted(in.target_file));
  field("motion_file", quoted(in.motion.file));
  field("ordinate", quoted(s.pseudo ? "pseudo-acceleration" : "absolute acceleration"));
  field("target_period", array(in.target.period));
  field("target_sa", array(in.target.sa));
  // fitwave's spectrum only where the target is defined.
  std::vector<double> fp, fs;
  if (in.fitwave)
    for (std::size_t i = 0; i < in.fitwave->period.size(); ++i)
      if (in.fitwave->period[i] >= in.target.period.front() && in.fitwave->period[i] <= in.target.period.back())
        fp.push_back(in.fitwave->period[i]), fs.push_back(in.fitwave->sa[i]);
  field("fitwave_period", array(fp));
  field("fitwave_sa", array(fs));
  field("period", array(a.periods));
  field("damping", array(s.damping));
  std::string spectra = "[";
  for (std::size_t d = 0; d < a.exact.size(); ++d) spectra += (d ? "," : "") + ordinates(a.exact[d], s.pseudo);
  field("exact", spectra + "]");
  field("band", array({s.band_low, s.band_high}));
  field("shortest_represented", number(a.shortest_represented));
  field("checked", array({a.checked.first, a.checked.second}));
  std::string checks = "[";
  for (std::size_t i = 0; i < a.checks.size(); ++i) {
    const check_result& c = a.checks[i];
    checks += std::string(i ? "," : "") + "{\"name\": " + quoted(c.name) + ", \"pass\": " +
              (c.pass ? "true" : "false") + ", \"from\": " + number(c.from) + ", \"to\": " + number(c.to) + "}";
  }
  field("checks", checks + "]");
  field("dt", format("%.9g", in.motion.wave.dt));
  field("acc", array(in.motion.wave.acc));
  field("envelope", array(in.motion.wave.envelope));
  field("vel", array(a.motion.vel));
  field("disp", array(a.motion.disp));
  field("measures", peaks(a.motion));
  if (in.start && a.start)
    field("start", "{\"file\": " + quoted(in.start->file) + ", \"dt\": " + format("%.9g", in.start->wave.dt) +
                       ", \"acc\": " + array(in.start->wave.acc) + ", \"exact\": " +
                       ordinates(a.start_exact, s.pseudo) + ", \"measures\": " + peaks(*a.start) + "}");
  else
    field("start", "null");
  field("freq", array(a.freq));
  field("fourier", array(a.fourier), true);
  return j + "}\n";
}

}  // namespace fwt
