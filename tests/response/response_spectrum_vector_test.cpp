// The vector kernels against the serial recurrence: every period's sv and sa
// must be the serial ones to the bit, whatever the record, the number of
// periods (full groups or a ragged last group) and the number of threads.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "response/response_kernel.hpp"
#include "response/response_spectrum.hpp"

namespace {

const double DT = static_cast<double>(0.01f);

struct record_case {
  std::string name;
  std::vector<double> acc;
  int nper;
  double dt = DT;
};

// A ground motion of uniform noise under a rise-and-decay envelope, gal.
std::vector<double> noise_record(int n, std::uint32_t seed) {
  std::vector<double> acc(n);
  for (int k = 0; k < n; ++k) {
    seed = seed * 1664525u + 1013904223u;
    const double u = static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
    const double t = k * DT;
    acc[k] = 400.0 * u * (t < 5.0 ? t * t / 25.0 : std::exp(-0.1 * (t - 5.0)));
  }
  return acc;
}

std::vector<double> sine_record(int n, double period, double amplitude) {
  std::vector<double> acc(n);
  for (int k = 0; k < n; ++k) acc[k] = amplitude * std::sin(2.0 * M_PI * k * DT / period);
  return acc;
}

std::vector<record_case> record_cases() {
  std::vector<record_case> cases;
  cases.push_back({"noise, threaded size", noise_record(2048, 7), 700});
  // Every sample subnormal: in the flush-to-zero mode the whole record reads
  // as zero, on the helper threads as on the caller.
  std::vector<double> faint = noise_record(2048, 5);
  for (double& a : faint) a *= 1.0e-312;
  cases.push_back({"subnormal record, threaded size", faint, 700});
  cases.push_back({"noise, ragged groups", noise_record(1500, 11), 101});
  cases.push_back({"noise, one period", noise_record(700, 13), 1});
  cases.push_back({"noise, coarse steps", noise_record(900, 17), 45, 0.02});
  cases.push_back({"resonant sine", sine_record(3000, 0.5, 1.0), 67});
  cases.push_back({"all zero", std::vector<double>(800, 0.0), 33});
  std::vector<double> impulse(1000, 0.0);
  impulse[400] = 981.0;
  cases.push_back({"impulse", impulse, 70});
  std::vector<double> last(600, 0.0);
  last.back() = -37.5;
  cases.push_back({"last sample only", last, 19});
  std::vector<double> step(500, 0.0);
  for (int k = 0; k < 500; ++k) step[k] = k < 250 ? 120.0 : -0.0;
  cases.push_back({"step from a nonzero first sample", step, 24});
  // Subnormal samples (read as zero by the flush-to-zero mode), a huge pulse
  // that drives the short periods to infinity and NaN, and a NaN sample: the
  // peaks must stop growing exactly where the serial ones do.
  std::vector<double> odd = noise_record(400, 19);
  odd[0] = 4.9e-324;
  odd[50] = -2.0e-310;
  cases.push_back({"subnormal samples", odd, 41});
  std::vector<double> huge = noise_record(400, 23);
  huge[200] = 1.0e306;
  cases.push_back({"overflowing pulse", huge, 41});
  std::vector<double> nan = noise_record(400, 29);
  nan[300] = std::numeric_limits<double>::quiet_NaN();
  cases.push_back({"NaN sample", nan, 41});
  cases.push_back({"two samples", {3.0, -5.0}, 9});
  cases.push_back({"three samples", {0.0, 2.5, -1.0}, 17});
  return cases;
}

// period(0) = 2T, period(j) = 1/(j df): seconds down to twice the step.
std::vector<double> period_grid(int n, int nper, double dt) {
  const double T = static_cast<double>(static_cast<float>(n)) * dt;
  std::vector<double> period(nper);
  if (nper > 0) period[0] = T + T;
  for (int j = 1; j < nper; ++j) period[j] = T / static_cast<double>(static_cast<float>(j));
  return period;
}

std::vector<const fw::detail::response_kernel*> kernels_here() {
  std::vector<const fw::detail::response_kernel*> ks;
  for (const auto* k :
       {&fw::detail::kernel_avx512f, &fw::detail::kernel_avx, &fw::detail::kernel_sse2})
    if (fw::detail::kernel_supported(*k)) ks.push_back(k);
  return ks;
}

constexpr int GUARD = 80;  // elements past nper that must stay untouched
const double SENTINEL = std::bit_cast<double>(0x7ff4dead0000beefULL);

struct spectra {
  std::vector<double> sv, sa;
  explicit spectra(int nper) : sv(nper + GUARD, SENTINEL), sa(nper + GUARD, SENTINEL) {}
};

void expect_same_bits(const spectra& want, const spectra& got, int nper) {
  for (int j = 0; j < nper + GUARD; ++j) {
    ASSERT_EQ(std::bit_cast<std::uint64_t>(got.sv[j]), std::bit_cast<std::uint64_t>(want.sv[j]))
        << "sv at period index " << j << ": " << got.sv[j] << " against " << want.sv[j];
    ASSERT_EQ(std::bit_cast<std::uint64_t>(got.sa[j]), std::bit_cast<std::uint64_t>(want.sa[j]))
        << "sa at period index " << j << ": " << got.sa[j] << " against " << want.sa[j];
  }
}

TEST(ResponseSpectrumVector, EveryKernelAndThreadCountGivesTheSerialBits) {
  const auto kernels = kernels_here();
  ASSERT_FALSE(kernels.empty());
  for (const record_case& rc : record_cases()) {
    const int n = static_cast<int>(rc.acc.size());
    const std::vector<double> period = period_grid(n, rc.nper, rc.dt);
    spectra want(rc.nper);
    fw::response_spectrum_plain(rc.acc.data(), want.sv.data(), want.sa.data(), period.data(),
                                rc.dt, n, rc.nper);
    for (const auto* k : kernels) {
      for (int threads : {1, 2, 24}) {  // 24: more than the cores, and than any group count allows
        SCOPED_TRACE(rc.name + ", " + fw::isa_name(k->isa) + ", " + std::to_string(threads) + " thread(s)");
        spectra got(rc.nper);
        fw::detail::response_spectrum_using(*k, threads, rc.acc.data(), got.sv.data(),
                                            got.sa.data(), period.data(), rc.dt, n, rc.nper);
        expect_same_bits(want, got, rc.nper);
      }
    }
    SCOPED_TRACE(rc.name + ", driver's entry");
    spectra got(rc.nper);
    fw::response_spectrum(rc.acc.data(), got.sv.data(), got.sa.data(), period.data(), rc.dt, n,
                          rc.nper);
    expect_same_bits(want, got, rc.nper);
  }
}

// A record of the run's transform length with every grid period (4097, one
// more than a whole number of groups), shared between threads group by group.
TEST(ResponseSpectrumVector, RunSizedRecordGivesTheSerialBits) {
  const int n = 8192, nper = n / 2 + 1;
  const std::vector<double> acc = noise_record(n, 31);
  const std::vector<double> period = period_grid(n, nper, DT);
  spectra want(nper), got(nper);
  fw::response_spectrum_plain(acc.data(), want.sv.data(), want.sa.data(), period.data(), DT, n,
                              nper);
  fw::response_spectrum(acc.data(), got.sv.data(), got.sa.data(), period.data(), DT, n, nper);
  expect_same_bits(want, got, nper);
}

// No step (n below 2) leaves every oscillator at rest; no period writes nothing.
TEST(ResponseSpectrumVector, DegenerateSizes) {
  const std::vector<double> acc{5.0, 1.0};
  const std::vector<double> period = period_grid(2, 40, DT);
  struct {
    int n, nper;
  } sizes[] = {{1, 40}, {0, 40}, {1, 1}, {2, 0}, {1, 0}};
  for (const auto& s : sizes) {
    for (const auto* k : kernels_here()) {
      SCOPED_TRACE("n " + std::to_string(s.n) + ", nper " + std::to_string(s.nper) + ", " + fw::isa_name(k->isa));
      spectra want(s.nper), got(s.nper);
      fw::response_spectrum_plain(acc.data(), want.sv.data(), want.sa.data(), period.data(), DT,
                                  s.n, s.nper);
      fw::detail::response_spectrum_using(*k, 2, acc.data(), got.sv.data(), got.sa.data(),
                                          period.data(), DT, s.n, s.nper);
      expect_same_bits(want, got, s.nper);
    }
  }
}

}  // namespace
