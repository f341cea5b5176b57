/*
 * Builds the three descriptions of a finished suite from a suite_description: manifest.csv with
 * one row per member, suite.txt for people to read, and JSON for the plotting script. All three
 * number motions from 1 and name them with source_of. The manifest's file columns come from the
 * same motion_formats table the writers use, so the names match the files written. Checks are
 * found by name in each member's list, and an absent check leaves its field empty.
 */
#include "suite/suite_files.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/json_text.hpp"
#include "common/library.hpp"
#include "suite/motion_formats.hpp"

namespace fwt {


std::string source_of(const suite_description& d, int index) {
  // record_paths, when given, is indexed in parallel with result.members; index must be in range
  // for whichever is used.
  if (!d.record_paths.empty()) return d.record_paths[static_cast<std::size_t>(index)];
  return "seed " + std::to_string(d.result.members[static_cast<std::size_t>(index)].seed);
}

namespace {

// A linear search by name; it returns nullptr when this member has no such check.
const fitwave::spectrum_check* find_check(const fitwave::suite_member& m, std::string_view name) {
  for (const fitwave::spectrum_check& c : m.checks)
    if (c.name == name) return &c;
  return nullptr;
}

std::string csv_field(const std::string& s) {
  // Fields with a comma, quote or newline are wrapped in quotes, with each inner quote doubled:
  // a,"b becomes "a,""b".
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// An absent check gives an empty string, which leaves the manifest field blank and prints blank in
// suite.txt.
std::string verdict(const fitwave::spectrum_check* c) { return !c ? "" : c->pass ? "pass" : "FAIL"; }

std::string phase_words(const suite_description& d) {
  const fitwave::suite_plan& p = d.plan;
  const int n = static_cast<int>(d.result.members.size());
  const std::string records = std::to_string(n) + (n == 1 ? " record" : " records");
  // There are three cases: records that lend only their phases, records matched whole, or random
  // phases.
  if (!d.record_paths.empty() && p.record_phases)
    return "phases of " + records + " (mode 2, the first 8192 samples of each at most)";
  if (!d.record_paths.empty()) return records + ", each whole at its own dt";
  // The default length follows the mode (120 s for mode 1, else 60 s); an explicit duration
  // replaces it and may add its strong-motion and D5-95 aims.
  std::string lasting = format("mode %d (%s s)", p.mode, p.mode == 1 ? "120" : "60");
  if (!p.duration.empty()) {
    lasting = format("%g s", p.duration.length.value_or(p.mode == 1 ? 120.0 : 60.0));
    if (p.duration.strong_duration) lasting += format(", strong motion %g s", *p.duration.strong_duration);
    if (p.duration.d5_95) lasting += format(", D5-95 aimed at %g s", *p.duration.d5_95);
  }
  // Seeds are consecutive from first_seed: with 11 motions from seed 5 they run 5 to 15.
  return format("random phases, %s, seeds %llu to %llu", lasting.c_str(),
                static_cast<unsigned long long>(p.first_seed),
                static_cast<unsigned long long>(p.first_seed + static_cast<std::uint64_t>(n - 1)));
}

// The ratio line appears only when the check had points, and the failure line only when it failed.
void check_lines(std::string& out, const fitwave::spectrum_check& c, const std::string& label) {
  out += format("  %-24s %s   %.4f to %.4f s, %d points\n", label.c_str(), c.pass ? "PASS" : "FAIL", c.from,
                c.to, c.points);
  out += "    rule: " + c.rule + "\n";
  if (c.points > 0)
    out += format("    lowest ratio %.3f at %.4f s, highest %.3f at %.4f s\n", c.min_ratio, c.min_period,
                  c.max_ratio, c.max_period);
  if (!c.pass) out += "    " + c.failure + "\n";
}

}  // namespace

std::string manifest_text(const suite_description& d) {
  std::string out = "motion,";
  // The header is motion, one column per format, the measures, one column per motion check, then
  // status; every row below must write the same number of fields.
  for (const motion_format& f : motion_formats()) out += std::string(f.column) + ",";
  out += "source,dt_s,count,pga_gal,pgv_cm_s,pgd_cm,arias_m_s,d5_75_s,d5_95_s,scale_factor,generation_passes,"
         "match_iterations,";
  for (const fitwave::check_kind& k : fitwave::motion_checks()) out += std::string(k.name) + ",";
  out += "status\n";
  const int n = static_cast<int>(d.result.members.size());
  for (int i = 0; i < n; ++i) {
    const fitwave::suite_member& m = d.result.members[static_cast<std::size_t>(i)];
    out += std::to_string(i + 1) + ",";
    // An unmade motion gets empty file names, which keeps its row's column count.
    for (const std::string& file : motion_files(i, n)) out += (m.made ? file : "") + ",";
    if (m.made) {
      const fitwave::motion_measures& q = m.measures;
      out += csv_field(source_of(d, i)) + "," + exact_number(m.wave.dt) + "," + std::to_string(m.wave.acc.size()) + ",";
      out += format("%.3f,%.3f,%.3f,%.5f,%.3f,%.3f,%.6f,%d,%d,", q.pga, q.pgv, q.pgd, q.arias, q.d5_75,
                    q.d5_95, m.scale_factor, m.generation_passes, m.iterations);
      for (const fitwave::check_kind& k : fitwave::motion_checks()) out += verdict(find_check(m, k.name)) + ",";
    } else {
      // The first comma ends the source field; the other eleven leave dt_s through
      // match_iterations empty. One more comma is then added per check.
      out += csv_field(source_of(d, i)) + ",,,,,,,,,,,,";
      for (std::size_t k = 0; k < fitwave::motion_checks().size(); ++k) out += ",";
    }
    // The failure text is quoted, since it may hold commas.
    out += m.passed ? "passed" : csv_field("FAILED: " + m.failure);
    out += "\n";
  }
  return out;
}

std::string suite_text(const suite_description& d) {
  const fitwave::suite_result& r = d.result;
  const fitwave::suite_plan& p = d.plan;
  const int n = static_cast<int>(r.members.size());
  int passed = 0;
  for (const fitwave::suite_member& m : r.members) passed += m.passed ? 1 : 0;

  std::string out = format("fitwave-suite: %d motion%s for %s\n", n, n == 1 ? "" : "s", d.target_path.c_str());
  out += format("target: %s\n        %zu rows from %.4f to %.4f s, largest Sa %.3f gal\n", p.target.title.c_str(),
                p.target.period.size(), p.target.period.front(), p.target.period.back(),
                *std::max_element(p.target.sa.begin(), p.target.sa.end()));
  // Phases are generated (and itmax applies) for random phases or when records lend only their
  // phases.
  const bool generated = d.record_paths.empty() || p.record_phases;
  out += "phases: " + phase_words(d) +
         (generated ? format("; generated with itmax %d, then matched\n", p.itmax) : std::string("; matched\n"));
  out += format("checks: exact %g %% pseudo-acceleration at %zu periods, %d per decade", p.matching.damping * 100.0,
                r.period.size(), p.per_decade);
  if (p.t1) out += format("; T1 = %g s", *p.t1);
  out += "\n\n";
  out += format("Verdict: %s (%d of %d motions pass; suite mean %s)\n\n", r.passed ? "PASS" : "FAIL", passed, n,
                r.mean_check.pass ? "passes" : "FAILS");

  out += "Suite\n";
  check_lines(out, r.mean_check, std::string(fitwave::suite_mean_check().title));
  // The correlation line is written only when a pair was recorded, that is, when max_pair_first is
  // not negative.
  if (r.max_pair_first >= 0) {
    out += format("  %-24s %s   largest |r| %.3f, motions %d and %d\n", std::string(fitwave::correlation_title()).c_str(),
                  r.max_correlation > correlation_limit ? "HIGH" : "low ", r.max_correlation,
                  r.max_pair_first + 1, r.max_pair_second + 1);
    out += "    rule: " + fitwave::correlation_rule(fitwave::suite_limits(p)) + "\n";
  }
  out += "\nMotions (PGA gal, PGV cm/s, PGD cm, Arias m/s, durations s; band: lowest and highest ratio, "
         "longest run below)\n";
  out += "   no  source              dt      count      PGA      PGV      PGD   Arias  D5-75  D5-95     scale"
         "  it   band low  high run   floor  mean  status\n";
  for (int i = 0; i < n; ++i) {
    const fitwave::suite_member& m = r.members[static_cast<std::size_t>(i)];
    std::string source = source_of(d, i);
    // Long sources keep their last 15 characters behind "...", filling the 18-character column
    // exactly.
    if (source.size() > 18) source = "..." + source.substr(source.size() - 15);
    out += format("  %3d  %-18s", i + 1, source.c_str());
    // An unmade motion gets its failure instead of measures, and no check columns.
    if (!m.made) {
      out += "  not made: " + m.failure + "\n";
      continue;
    }
    const fitwave::motion_measures& q = m.measures;
    // The band, floor and mean columns come from checks found by name; an absent band prints a
    // blank verdict with zeros.
    const fitwave::spectrum_check* band = find_check(m, "band");
    out += format(" %8.6g %8zu %8.2f %8.2f %8.2f %7.3f %6.2f %6.2f %9.4f %3d", m.wave.dt,
                  m.wave.acc.size(), q.pga, q.pgv, q.pgd, q.arias, q.d5_75, q.d5_95, m.scale_factor,
                  m.iterations);
    out += format("   %4s %5.3f %5.3f %3d", verdict(band).c_str(), band ? band->min_ratio : 0.0,
                  band ? band->max_ratio : 0.0, band ? band->longest_below : 0);
    out += format("   %-5s %-5s %s\n", verdict(find_check(m, "floor")).c_str(),
                  verdict(find_check(m, "mean")).c_str(), m.passed ? "passed" : "FAILED");
  }
  bool any_warned = false;
  for (int i = 0; i < n; ++i)
    for (const std::string& w : r.members[static_cast<std::size_t>(i)].warnings) {
      // The Warnings heading is written once, before the first warning of any motion.
      if (!any_warned) out += "\nWarnings\n";
      any_warned = true;
      out += format("  %3d  %s: %s\n", i + 1, source_of(d, i).c_str(), w.c_str());
    }
  bool any_failed = false;
  for (int i = 0; i < n; ++i) {
    const fitwave::suite_member& m = r.members[static_cast<std::size_t>(i)];
    if (m.passed) continue;
    if (!any_failed) out += "\nFailed motions\n";
    any_failed = true;
    out += format("  %3d  %s: %s\n", i + 1, source_of(d, i).c_str(), m.failure.c_str());
  }

  // The matrix is printed only up to 30 motions. r.correlation is n by n row by row, so motions i
  // and j are at i*n+j.
  if (n <= 30 && r.max_pair_first >= 0) {
    out += "\nCorrelation of the accelerations (Pearson's r)\n     ";
    for (int j = 0; j < n; ++j) out += format(" %6d", j + 1);
    out += "\n";
    for (int i = 0; i < n; ++i) {
      out += format("  %3d", i + 1);
      for (int j = 0; j < n; ++j) out += format(" %6.3f", r.correlation[static_cast<std::size_t>(i * n + j)]);
      out += "\n";
    }
  }

  out += format("\nSpectra (pseudo-acceleration, gal, %g %% damping; every tenth period of the check)\n",
                p.matching.damping * 100.0);
  out += "      T(s)    target      mean   mean-sd   mean+sd    lowest   highest\n";
  // The step is per_decade/10, at least 1: 50 per decade gives every fifth period, about ten rows
  // a decade, and below 10 per decade gives every period.
  for (std::size_t i = 0; i < r.period.size(); i += std::max<std::size_t>(1, static_cast<std::size_t>(p.per_decade) / 10)) {
    // The lowest and highest are taken over made motions only; when none was made, both print as
    // 0.
    double lo = INFINITY, hi = -INFINITY;
    for (const fitwave::suite_member& m : r.members)
      if (m.made) lo = std::min(lo, m.psa[i]), hi = std::max(hi, m.psa[i]);
    if (!std::isfinite(lo)) lo = hi = 0.0;
    out += format("  %8.4f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f\n", r.period[i], r.target[i], r.mean[i],
                  r.mean[i] - r.sd[i], r.mean[i] + r.sd[i], lo, hi);
  }

  // Finds a format by its manifest column and returns the first motion's file name, as an example
  // for the reader; it returns an empty string for an unknown column.
  auto file = [n](const char* column) {
    for (const motion_format& f : motion_formats())
      if (std::string_view(f.column) == column) return motion_file(0, n, f);
    return std::string();
  };
  const std::string g = file("opensees_g_file");
  out += "\nFiles of each motion (see manifest.csv): " + file("wave_file") + " (fitwave's wave file, gal), " +
         file("at2_file") + " (PEER, g),\n  " + file("csv_file") + " (time s, acceleration gal), " + g +
         " (one value a line, g) for OpenSees:\n  timeSeries Path 1 -dt DT -filePath " + g +
         " -factor G   (DT from manifest.csv, G = g in the model's units, 9.80665 in m/s2)\n";
  return out;
}

// The JSON mirrors suite.txt: motions are numbered from 1, band holds the two band limits, and
// each motion's checks map name to pass.
std::string plot_data_json(const suite_description& d) {
  const fitwave::suite_result& r = d.result;
  json j;
  j["title"] = d.plan.target.title;
  j["target_file"] = d.target_path;
  j["phases"] = phase_words(d);
  j["period"] = plot_numbers(r.period);
  j["target"] = plot_numbers(r.target);
  const fitwave::check_limits limits = fitwave::suite_limits(d.plan);
  j["band"] = plot_numbers({limits.band_low, limits.band_high});
  j["mean"] = plot_numbers(r.mean);
  j["sd"] = plot_numbers(r.sd);
  j["mean_factor"] = plot_number(d.plan.mean_factor);
  j["damping_percent"] = plot_number(d.plan.matching.damping * 100.0);
  json& motions = j["motions"] = json::array();
  const int n = static_cast<int>(r.members.size());
  for (int i = 0; i < n; ++i) {
    const fitwave::suite_member& m = r.members[static_cast<std::size_t>(i)];
    json checks = json::object();
    for (const auto& c : m.checks) checks[c.name] = c.pass;
    motions.push_back({{"number", i + 1},
                       {"source", source_of(d, i)},
                       {"made", m.made},
                       {"passed", m.passed},
                       {"checks", checks},
                       {"pga", plot_number(m.measures.pga)},
                       {"d5_95", plot_number(m.measures.d5_95)},
                       {"scale", plot_number(m.scale_factor)},
                       {"iterations", m.iterations},
                       {"psa", plot_numbers(m.psa)}});
  }
  const fitwave::spectrum_check& c = r.mean_check;
  j["suite_mean"] = {{"pass", c.pass},
                     {"from", plot_number(c.from)},
                     {"to", plot_number(c.to)},
                     {"min_ratio", plot_number(c.min_ratio)},
                     {"min_period", plot_number(c.min_period)}};
  j["max_correlation"] = plot_number(r.max_correlation);
  // Shifted by one, to match the motion numbers above.
  j["max_pair"] = {r.max_pair_first + 1, r.max_pair_second + 1};
  j["correlation_limit"] = plot_number(correlation_limit);
  j["passed"] = r.passed;
  return json_document(j);
}

}  // namespace fwt
