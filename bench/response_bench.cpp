// Response kernel against the serial recurrence, and the share of each stage
// in one fitting pass, at the transform lengths of phase modes 0 (8192) and
// 1 (16384). After the usual table it prints the speed-up of the kernel and
// the share of every stage in a pass.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "core/arrays.hpp"
#include "driver/fpmode.hpp"
#include "driver/run.hpp"
#include "files/result_files.hpp"
#include "textio/units.hpp"
#include "response/baseline.hpp"
#include "response/correction.hpp"
#include "response/response_spectrum.hpp"
#include "spectral/final_analysis.hpp"
#include "spectral/envelope.hpp"
#include "spectral/fft.hpp"
#include "spectral/grid.hpp"
#include "spectral/phases.hpp"
#include "spectral/synthesis.hpp"

namespace {

// The working arrays of one fitting pass, prepared as the driver prepares
// them, for a design spectrum of 1 g plateau and the fixed random phases.
struct pass_data {
  int idphs, nfft, nfreq;
  double dt, T, df;
  std::vector<double> period, envelope, phase, amp, target_sa, target_sv, table_freq,
      table_freq_sa, acc, vel, disp, sv, sa, ratio;
  std::vector<double> table_period, table_sa, fourier_amp, final_phase;
  std::vector<fw::cfloat> spec, spec_final;

  explicit pass_data(int mode) : idphs(mode) {
    nfft = mode == 1 ? 16384 : 8192;
    nfreq = nfft / 2 + 1;
    // The value 0.01 is rounded to float and widened back, so dt carries single-precision
    // rounding; T is likewise built from a float nfft, giving 8192 × dt ≈ 81.92 s in mode 0 and df
    // = 1/T ≈ 0.0122 Hz.
    dt = static_cast<double>(0.01f);
    T = static_cast<double>(static_cast<float>(nfft)) * dt;
    df = 1.0 / T;
    // Every real array is sized nfft + 2 and zeroed, two more than the transform length.
    for (auto* v : {&period, &envelope, &phase, &amp, &target_sa, &target_sv, &table_freq,
                    &table_freq_sa, &acc, &vel, &disp, &sv, &sa, &ratio})
      v->assign(nfft + 2, 0.0);
    for (auto* v : {&fourier_amp, &final_phase}) v->assign(nfft + 2, 0.0);
    spec.assign(nfft, fw::cfloat{0.0f, 0.0f});
    spec_final.assign(nfft, fw::cfloat{0.0f, 0.0f});
    fw::build_period_grid(period.data(), nfft, T, df);
    fw::build_envelope(envelope.data(), idphs, dt, nfft);
    fw::phase_stream stream;
    // Fills nfreq + 1 phases, one past the nfreq = nfft/2 + 1 frequencies (4097 in mode 0).
    fw::random_phases(stream, phase.data(), nfreq + 1);
    // 53 rows from 0.02 s to 10 s, as in the bundled example.
    for (double t = 0.02; t < 10.0; t *= 1.127) {
      table_period.push_back(t);
      // Ordinates in gal: 980.665 on the plateau below 0.6 s, then 980.665 × 0.6/t, so t = 1.2 s
      // gives about 490.3 gal.
      table_sa.push_back(980.665 * (t < 0.6 ? 1.0 : 0.6 / t));
    }
    // The order matters: resample fills target_sv, which sets amp; synthesize builds acc from amp;
    // baseline and envelope then act on that acc. The response and peak benchmarks start from the
    // acc left here.
    resample();
    synthesize();
    baseline();
    envelope_multiply();
  }
  void resample() {
    fw::resample_target(static_cast<int>(table_period.size()), table_period.data(),
                        table_sa.data(), nfft, df,
                        {table_freq.data(), table_freq_sa.data(), target_sa.data(),
                         target_sv.data()});
    // The starting amplitudes are 1.5 times the target velocity ordinate at each frequency.
    for (int j = 0; j < nfreq; ++j) amp[j] = 1.5 * target_sv[j];
  }
  void synthesize() {
    fw::synthesize_motion(amp.data(), phase.data(), T, nfft, spec.data(), acc.data());
  }
  void baseline() { fw::baseline_correct(acc.data(), vel.data(), disp.data(), dt, nfft); }
  void envelope_multiply() {
    // Works in place, so each call scales the current acc again; repeated calls keep multiplying
    // by the envelope.
    for (int k = 0; k < nfft; ++k) acc[k] = acc[k] * envelope[k];
  }
  // Largest absolute acceleration over the nfft samples; 0 when every sample is 0.
  double peak() const {
    double p = 0.0;
    for (int k = 0; k < nfft; ++k)
      if (std::fabs(acc[k]) > p) p = std::fabs(acc[k]);
    return p;
  }
  // plain selects the serial recurrence, otherwise the vector kernel.
  void response(bool plain) {
    if (plain)
      fw::response_spectrum_plain(acc.data(), sv.data(), sa.data(), period.data(), dt, nfft, nfreq);
    else
      fw::response_spectrum(acc.data(), sv.data(), sa.data(), period.data(), dt, nfft, nfreq);
  }
  double correction() {
    // amp is corrected in place; a copy keeps every repetition alike.
    std::vector<double> a(amp);
    fw::correction_ratio(nfreq, target_sv.data(), sv.data(), target_sa.data(), sa.data(),
                         a.data(), ratio.data());
    // Returns the fit error of the ratios, which BM_pass_stage passes to DoNotOptimize.
    return fw::fit_error_of(ratio.data(), nfreq);
  }
};

// Both passes are built on the first call and shared by every benchmark, so arrays changed by one
// benchmark are seen by the next; any mode other than 1 gets mode 0.
pass_data& data(int mode) {
  static pass_data m0(0), m1(1);
  return mode == 1 ? m1 : m0;
}

void set_steps(benchmark::State& s, const pass_data& d) {
  // (nfft - 1) × nfreq oscillator steps per iteration, e.g. 8191 × 4097 = 33,558,527 in mode 0;
  // the invariant-rate flag multiplies by the iteration count and divides by the time.
  s.counters["steps/s"] = benchmark::Counter(static_cast<double>(d.nfft - 1) * d.nfreq,
                                             benchmark::Counter::kIsIterationInvariantRate);
}

void BM_response_plain(benchmark::State& s) {
  auto& d = data(static_cast<int>(s.range(0)));
  for (auto _ : s) d.response(true);
  set_steps(s, d);
}

void BM_response_fast(benchmark::State& s) {
  auto& d = data(static_cast<int>(s.range(0)));
  for (auto _ : s) d.response(false);
  set_steps(s, d);
  // Labels the run with the instruction set the kernel reports.
  s.SetLabel(fw::response_spectrum_isa());
}

// The stages of one fitting pass in the driver's order.
void BM_pass_stage(benchmark::State& s) {
  auto& d = data(static_cast<int>(s.range(0)));
  // The stage index matches the case numbers below and the order of STAGES.
  const int stage = static_cast<int>(s.range(1));
  for (auto _ : s) {
    switch (stage) {
      case 0: d.synthesize(); break;
      case 1: d.baseline(); break;
      case 2: d.envelope_multiply(); break;
      case 3: benchmark::DoNotOptimize(d.peak()); break;
      case 4: d.response(false); break;
      case 5: benchmark::DoNotOptimize(d.correction()); break;
    }
    // Makes the compiler treat memory as read and written here, so each stage's stores are kept.
    benchmark::ClobberMemory();
  }
}

// The stages that run once per run, against one pass. The transform is also
// the bulk of synthesize_motion.
void BM_run_stage(benchmark::State& s) {
  auto& d = data(static_cast<int>(s.range(0)));
  const int stage = static_cast<int>(s.range(1));
  // The transform works in place on this copy, so later iterations transform the previous output
  // rather than spec.
  std::vector<fw::cfloat> x(d.spec);
  for (auto _ : s) {
    switch (stage) {
      case 0: fw::fft_unscaled(x.data(), d.nfft); break;
      case 1: d.resample(); break;
      case 2:
        fw::final_analysis(d.acc.data(), d.spec_final.data(), d.fourier_amp.data(),
                           d.final_phase.data(), d.nfft, d.T);
        break;
    }
    benchmark::ClobberMemory();
  }
}

// The result files of a run (out_wave.txt, the wave file, out_spectrum.txt),
// written into a scratch directory and closed, with the console line sent to
// /dev/null.
void BM_write_results(benchmark::State& s) {
  auto& d = data(static_cast<int>(s.range(0)));
  fw::run_params p;
  p.idphs = d.idphs;
  // 12000 samples in mode 1, 6000 otherwise.
  p.ndata = d.idphs == 1 ? 12000 : 6000;
  p.dt = d.dt;
  p.nfft = d.nfft;
  p.nfreq = d.nfreq;
  p.T = d.T;
  p.df = d.df;
  // The peak of whatever acc the earlier benchmarks left.
  p.peak_acc = d.peak();
  fw::run_arrays a;
  a.acc = d.acc;
  a.envelope = d.envelope;
  a.period = d.period;
  a.target_sa = d.target_sa;
  a.target_sv = d.target_sv;
  a.sv = d.sv;
  a.sa = d.sa;
  a.fourier_amp = d.fourier_amp;
  a.final_phase = d.final_phase;

  // Kept so the working directory can be restored before the scratch directory is removed.
  const auto home = std::filesystem::current_path();
  char dir[] = "/tmp/fitwave_bench_XXXXXX";
  // mkdtemp rewrites the XXXXXX in dir; on failure the run is skipped before the working directory
  // changes.
  if (!::mkdtemp(dir)) {
    s.SkipWithError("no scratch directory");
    return;
  }
  // The result files are opened by relative name, so they land in the scratch directory.
  std::filesystem::current_path(dir);
  // Pending output is flushed first so it reaches the console; descriptor 1 is then saved and
  // pointed at /dev/null for the write loop.
  std::cout.flush();
  const int console = ::dup(1), null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, 1);
  for (auto _ : s) {
    // Opening the three units is left out of the timing; writing, closing and flushing are timed.
    s.PauseTiming();
    fw::unit_table u;
    u.open(fw::UNIT_WAVE, "bench_wave.txt", fw::unit_use::write);
    u.open(fw::UNIT_OUT_WAVE, "out_wave.txt", fw::unit_use::write);
    u.open(fw::UNIT_OUT_SPEC, "out_spectrum.txt", fw::unit_use::write);
    s.ResumeTiming();
    fw::write_results(u, p, a);
    for (int unit : {fw::UNIT_WAVE, fw::UNIT_OUT_WAVE, fw::UNIT_OUT_SPEC}) u.close(unit);
    u.flush();
  }
  ::dup2(console, 1);
  ::close(console);
  ::close(null);
  // Restored first, because the scratch directory is removed next.
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
}

// STAGES follows the case numbers of BM_pass_stage and RUN_STAGES those of BM_run_stage; summarize
// indexes both by them.
const char* const STAGES[] = {"synthesize_motion", "baseline_correct", "envelope", "peak",
                              "response_spectrum", "correction"};
const char* const RUN_STAGES[] = {"fft (in synthesis)", "resample_target", "final_analysis"};

// Wall-clock time is used, so work done on other threads counts.
BENCHMARK(BM_response_plain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_response_fast)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
// The product gives 12 runs, each mode with each of the six stages, named like BM_pass_stage/0/4.
BENCHMARK(BM_pass_stage)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_run_stage)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_write_results)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Keeps every run's time per iteration, and its steps/s counter, by name.
class collecting_reporter : public benchmark::ConsoleReporter {
 public:
  // Seconds per iteration and the steps/s rate, keyed as function name, slash, arguments, e.g.
  // BM_response_fast/1.
  std::map<std::string, double> seconds, rate;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      // Aggregates such as means and errored runs, e.g. a skipped BM_write_results, are left out.
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const std::string name = r.run_name.function_name + "/" + r.run_name.args;
      // The adjusted time is in the run's own unit; dividing by the unit multiplier gives seconds,
      // e.g. 2.5 ms / 1000 = 0.0025 s.
      seconds[name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      auto it = r.counters.find("steps/s");
      // Only the two response benchmarks set steps/s.
      if (it != r.counters.end()) rate[name] = it->second;
    }
  }
};

void summarize(const collecting_reporter& rep) {
  std::printf("\nresponse kernel (%s) against the serial recurrence\n", fw::response_spectrum_isa());
  for (int mode : {0, 1}) {
    const std::string arg = "/" + std::to_string(mode);
    auto p = rep.seconds.find("BM_response_plain" + arg);
    auto f = rep.seconds.find("BM_response_fast" + arg);
    // A mode is left out when a benchmark filter dropped either run.
    if (p == rep.seconds.end() || f == rep.seconds.end()) continue;
    // The ratio is serial time over vector time, so 4.0x means the kernel took a quarter of the
    // time.
    std::printf("  mode %d (n %d, nper %d): serial %.3g steps/s, vector %.3g steps/s, ratio %.1fx\n",
                mode, data(mode).nfft, data(mode).nfreq, rep.rate.at("BM_response_plain" + arg),
                rep.rate.at("BM_response_fast" + arg), p->second / f->second);
  }
  for (int mode : {0, 1}) {
    // A pass's total is the sum of its six stage times; if any stage is missing the mode is not
    // printed.
    double total = 0.0, t[6];
    bool all = true;
    for (int st = 0; st < 6; ++st) {
      auto it = rep.seconds.find("BM_pass_stage/" + std::to_string(mode) + "/" +
                                 std::to_string(st));
      if (it == rep.seconds.end()) {
        all = false;
        break;
      }
      t[st] = it->second;
      total += t[st];
    }
    if (!all) continue;
    std::printf("one fitting pass, mode %d: %.2f ms\n", mode, total * 1e3);
    for (int st = 0; st < 6; ++st)
      std::printf("  %-20s %8.3f ms %6.2f %% of the pass\n", STAGES[st], t[st] * 1e3,
                  100.0 * t[st] / total);
    // Run stages are shown as a share of one pass but not added to it; the fft is already inside
    // synthesize_motion.
    for (int st = 0; st < 3; ++st) {
      auto it = rep.seconds.find("BM_run_stage/" + std::to_string(mode) + "/" +
                                 std::to_string(st));
      if (it != rep.seconds.end())
        std::printf("  %-20s %8.3f ms %6.2f %% of a pass (%s)\n", RUN_STAGES[st],
                    it->second * 1e3, 100.0 * it->second / total,
                    st == 0 ? "part of synthesize_motion" : "once per run");
    }
    auto w = rep.seconds.find("BM_write_results/" + std::to_string(mode));
    if (w != rep.seconds.end())
      std::printf("  %-20s %8.3f ms %6.2f %% of a pass (once per run)\n", "write_results",
                  w->second * 1e3, 100.0 * w->second / total);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Set before any benchmark runs, so every timing uses that floating-point mode.
  fw::enable_flush_to_zero();
  benchmark::Initialize(&argc, argv);
  // Exits with 1 when an argument is not a benchmark option.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  collecting_reporter rep;
  // The reporter prints the usual table while it collects the times that summarize then reads.
  benchmark::RunSpecifiedBenchmarks(&rep);
  summarize(rep);
  benchmark::Shutdown();
  return 0;
}
