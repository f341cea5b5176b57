#include "report/report.hpp"

#include <cmath>

#include "common/text_file.hpp"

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
std::string array(const std::vector<double>& v) {
  std::string out = "[";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    out += std::isfinite(v[i]) ? format("%.7g", v[i]) : std::string("null");
  }
  return out + "]";
}

}  // namespace

std::string plot_data_json(const run_inputs& run, const report_settings& s, const report_analysis& a) {
  std::string j = "{\n";
  auto field = [&](const std::string& name, const std::string& value, bool last = false) {
    j += "  " + quoted(name) + ": " + value + (last ? "\n" : ",\n");
  };
  field("title", quoted(run.target.title));
  field("ordinate", quoted(s.pseudo ? "pseudo-acceleration" : "absolute acceleration"));
  field("target_period", array(run.target.period));
  field("target_sa", array(run.target.sa));
  // fitwave's spectrum only where the target is defined.
  std::vector<double> fp, fs;
  for (std::size_t i = 0; i < run.fitwave.period.size(); ++i)
    if (run.fitwave.period[i] >= run.target.period.front() && run.fitwave.period[i] <= run.target.period.back())
      fp.push_back(run.fitwave.period[i]), fs.push_back(run.fitwave.sa[i]);
  field("fitwave_period", array(fp));
  field("fitwave_sa", array(fs));
  field("period", array(a.periods));
  field("damping", array(s.damping));
  std::string spectra = "[";
  for (std::size_t d = 0; d < a.exact.size(); ++d) {
    std::vector<double> y;
    for (const spectrum_point& p : a.exact[d]) y.push_back(s.pseudo ? p.psa : p.sa);
    spectra += (d ? "," : "") + array(y);
  }
  field("exact", spectra + "]");
  field("band", array({s.band_low, s.band_high}));
  std::string checks = "[";
  for (std::size_t i = 0; i < a.checks.size(); ++i) {
    const check_result& c = a.checks[i];
    checks += std::string(i ? "," : "") + "{\"name\": " + quoted(c.name) + ", \"pass\": " +
              (c.pass ? "true" : "false") + ", \"from\": " + format("%.7g", c.from) +
              ", \"to\": " + format("%.7g", c.to) + "}";
  }
  field("checks", checks + "]");
  field("dt", format("%.9g", run.wave.dt));
  field("acc", array(run.wave.acc));
  field("envelope", array(run.wave.envelope));
  field("vel", array(a.vel));
  field("disp", array(a.disp));
  const motion_measures& m = a.measures;
  field("measures", format("{\"pga\": %.7g, \"pga_time\": %.7g, \"pgv\": %.7g, \"pgv_time\": %.7g, "
                           "\"pgd\": %.7g, \"pgd_time\": %.7g, \"arias\": %.7g, \"t5\": %.7g, "
                           "\"t75\": %.7g, \"t95\": %.7g}",
                           m.pga, m.pga_time, m.pgv, m.pgv_time, m.pgd, m.pgd_time, m.arias, m.t5,
                           m.t75, m.t95));
  field("freq", array(a.freq));
  field("fourier", array(a.fourier), true);
  return j + "}\n";
}

}  // namespace fwt
