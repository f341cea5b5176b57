// Time per motion of fitwave::match on the bundled example target (ASCE 7-16,
// SDS 1.0 g, SD1 0.6 g, TL 8 s): fitwave's results in phase modes 0, 1 and 2
// (the El Centro phases, itmax 10) and the raw El Centro record; and the
// exact spectrum the matching computes a few times an iteration (271 periods,
// peak place and sign), by the vector kernel and step by step.
// usage: match_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "fitwave/fitwave.hpp"
#include "response/exact_spectrum.hpp"
#include "support/el_centro.hpp"

namespace {

const fitwave::target_spectrum& example_target() {
  static const fitwave::target_spectrum t = fitwave::read_target(FITWAVE_SOURCE_DIR "/examples/target_spectrum.txt");
  return t;
}

// The start motions, made once: "mode0", "mode1", "mode2", "record".
const fitwave::motion& start(const std::string& name) {
  static const std::map<std::string, fitwave::motion> motions = [] {
    std::map<std::string, fitwave::motion> m;
    m["record"] = fwtest::el_centro(FITWAVE_SOURCE_DIR);
    for (int mode : {0, 1, 2}) {
      fitwave::generate_options o;
      o.mode = mode;
      if (mode == 2) o.record = m["record"];
      m["mode" + std::to_string(mode)] = fitwave::generate(example_target(), o).wave;
    }
    return m;
  }();
  return motions.at(name);
}

void match_motion(benchmark::State& state, const std::string& name) {
  const fitwave::motion& m = start(name);
  fitwave::match_options o;
  o.threads = static_cast<int>(state.range(0));
  fitwave::match_result r;
  for (auto _ : state) {
    r = fitwave::match(m, example_target(), o);
    benchmark::DoNotOptimize(r.wave.acc.data());
  }
  state.counters["iterations"] = r.iterations;
  state.counters["passed"] = r.passed ? 1 : 0;
  state.counters["samples"] = static_cast<double>(r.wave.acc.size());
  state.SetLabel(name + (o.threads == 0 ? ", every core" : ", 1 thread"));
}

void exact_spectrum_kernel(benchmark::State& state, const std::string& name) {
  const fitwave::motion& m = start(name);
  const std::vector<double> periods = fitwave::log_periods(0.02, 10.0, 100);
  const fw::exact_oscillators osc(m.dt, periods, 0.05);
  std::vector<fw::displacement_peak> p(periods.size());
  for (auto _ : state) {
    osc.displacement_peaks(m.acc, p, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(p.data());
  }
  state.SetLabel(name + ", 271 periods");
}

void exact_spectrum_step_by_step(benchmark::State& state, const std::string& name) {
  const fitwave::motion& m = start(name);
  const std::vector<double> periods = fitwave::log_periods(0.02, 10.0, 100);
  for (auto _ : state)
    for (double t : periods) benchmark::DoNotOptimize(fw::sdof_peak_response(m.acc, m.dt, t, 0.05));
  state.SetLabel(name + ", 271 periods, one oscillator at a time");
}

}  // namespace

BENCHMARK_CAPTURE(match_motion, mode0, std::string("mode0"))->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(match_motion, mode1, std::string("mode1"))->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(match_motion, mode2, std::string("mode2"))->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(match_motion, record, std::string("record"))->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exact_spectrum_kernel, mode0, std::string("mode0"))->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exact_spectrum_kernel, mode1, std::string("mode1"))->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exact_spectrum_step_by_step, mode0, std::string("mode0"))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
