#include <gtest/gtest.h>

#include <vector>

#include "spectral/grid.hpp"

namespace {

TEST(PeriodGrid, ModeZeroValues) {
  const double dt = static_cast<double>(0.01f);
  const double T = static_cast<double>(static_cast<float>(8192)) * dt;
  const double df = 1.0 / T;
  EXPECT_EQ(T, 81.91999816894531);
  std::vector<double> period(4097);
  fw::build_period_grid(period.data(), 8192, T, df);
  EXPECT_EQ(period[0], 163.83999633789062);
  EXPECT_EQ(period[1], 81.91999816894531);
  EXPECT_EQ(fw::grid_frequency(4096, df), 50.00000111758712);
  EXPECT_EQ(period[4096], 0.019999999552965164);
}

// Target on a small grid: nfft 8 and df 1 Hz give frequencies 0, 1, 2, 3, 4.
struct target_case {
  const char* name;
  std::vector<double> periods, sa;
  std::vector<double> want_sa;  // indices 0 .. 4
};

TEST(TargetResampling, EdgeCasesOfTheTable) {
  const target_case cases[] = {
      {"empty table", {}, {}, {0, 0, 0, 0, 0}},
      {"one row", {0.5}, {100}, {0, 0, 0, 0, 0}},
      // frequencies 0.5 .. 2.5 Hz: 1 and 2 interpolate linearly in frequency
      {"ascending", {1.0 / 2.5, 1.0 / 0.5}, {300, 100}, {0, 150, 250, 0, 0}},
      // the lowest table frequency (1 Hz) is an open end: index 1 gets 0
      {"grid on lowest frequency", {0.25, 1.0}, {400, 100}, {0, 0, 200, 300, 400}},
      // grid on an inner table frequency takes the interval ending there
      {"grid on inner row", {0.25, 0.5, 1.0}, {400, 200, 100}, {0, 0, 200, 300, 400}},
      // period 0: infinite frequency; everything above the second row's frequency
      // takes that row's Sa, nothing is cut off above the table
      {"period zero row", {0.0, 0.5}, {999, 200}, {0, 0, 0, 200, 200}},
      {"descending", {1.0, 0.25}, {100, 400}, {0, 0, 0, 0, 0}},
      // two equal periods: the zero-width interval never matches
      {"repeated period", {0.25, 0.5, 0.5, 1.0}, {400, 200, 50, 100}, {0, 0, 50, 300, 400}},
  };
  for (const auto& c : cases) {
    const int n = static_cast<int>(c.periods.size());
    std::vector<double> tf(n + 1), ts(n + 1), sa(5, -1), sv(5, -1);
    fw::resample_target(n, c.periods.data(), c.sa.data(), 8, 1.0,
                        {tf.data(), ts.data(), sa.data(), sv.data()});
    for (int j = 0; j < 5; ++j) {
      EXPECT_DOUBLE_EQ(sa[j], c.want_sa[j]) << c.name << " index " << j;
      double want_sv = j == 0 ? 0.0 : sa[j] / (j * 6.2831854820251465);
      EXPECT_EQ(sv[j], want_sv) << c.name << " index " << j;
    }
  }
}

TEST(TargetResampling, TableIsTurnedAroundIntoAscendingFrequency) {
  const double periods[] = {0.1, 0.5, 2.0};
  const double sa[] = {500, 400, 100};
  std::vector<double> tf(3), ts(3), tsa(5), tsv(5);
  fw::resample_target(3, periods, sa, 8, 1.0, {tf.data(), ts.data(), tsa.data(), tsv.data()});
  EXPECT_EQ(tf, (std::vector<double>{0.5, 2.0, 1.0 / 0.1}));
  EXPECT_EQ(ts, (std::vector<double>{100, 400, 500}));
}

}  // namespace
