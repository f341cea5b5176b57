/*
 * Tests fw::stop_rule, which decides whether matching may stop, on ten hand-set rows. Each case
 * gives one ratio to the target per row. stand() must demand the checks with the margin: band 0.95
 * to 1.25, at most 5 adjacent rows below the target, and a mean of at least 1. With a t1, the mean
 * covers only 0.2 t1 to 1.5 t1.
 */
#include "match/stop_rule.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "match/psa_rows.hpp"

namespace {

// Ten rows from 0.1 to 1.0 s at 100 gal; the matching's standing given as ratios.
struct rows_at {
  fw::psa_rows rows{0.01, 100, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}, std::vector<double>(10, 100.0), 0.05};
  // Each value is 100 gal times its ratio, so against the 100 gal target every row's ratio is the
  // one given; peaks is only sized to match.
  fw::row_standing standing(const std::vector<double>& ratio) const {
    fw::row_standing s;
    s.peaks.resize(ratio.size());
    for (double r : ratio) s.value.push_back(100.0 * r);
    return s;
  }
};

fitwave::match_options with_t1(std::optional<double> t1) {
  fitwave::match_options o;
  o.t1 = t1;
  return o;
}

// The stop rule holds the checks with the margin over the ranges the result
// is checked on: with t1 = 0.4 s the mean runs over 0.1 .. 0.6 s only.
TEST(StopRule, TheSameChecksTightenedOverTheSameRanges) {
  const rows_at r;
  struct stop_case {
    const char* what;
    std::vector<double> ratio;
    std::optional<double> t1;
    bool done;
  };
  // Worked case: 0.98, 0.98, four 1.0 and four 1.1 average 1.036 over 0.1 to 1.0 s. With t1 = 0.4
  // s only 0.1 to 0.6 s count, and (2 × 0.98 + 4 × 1.0) / 6 ≈ 0.993 falls below 1.
  const stop_case cases[] = {
      {"inside the stop band", {1.1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1}, {}, true},
      {"one ratio passes the checks, not the margin", {1.1, 1.1, 0.93, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1}, {}, false},
      {"one ratio above 1.30 - margin", {1.1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.27}, {}, false},
      {"6 adjacent below, the margin allows 5", {1.2, 0.97, 0.97, 0.97, 0.97, 0.97, 0.97, 1.2, 1.2, 1.2}, {}, false},
      {"mean low over the whole range", {0.96, 0.96, 0.96, 0.96, 0.96, 1.02, 1.02, 1.02, 1.02, 1.02}, {}, false},
      {"mean above 1 over the whole range", {0.98, 0.98, 1.0, 1.0, 1.0, 1.0, 1.1, 1.1, 1.1, 1.1}, {}, true},
      {"... but below 1 over 0.2 t1 .. 1.5 t1", {0.98, 0.98, 1.0, 1.0, 1.0, 1.0, 1.1, 1.1, 1.1, 1.1}, 0.4, false},
  };
  for (const stop_case& c : cases) {
    const fw::stop_rule stop({0.1, 1.0}, with_t1(c.t1));
    EXPECT_EQ(stop.stand(r.rows, r.standing(c.ratio)).done, c.done) << c.what;
  }
}

TEST(StopRule, StandingOverTheWholeRange) {
  const rows_at r;
  const fw::stop_rule stop({0.1, 1.0}, with_t1(0.4));
  // Min and max run over the whole range. The run of 2 is the adjacent 0.95 pair at 0.2 and 0.3 s,
  // since the 0.92 at 1.0 s stands alone. The mean covers only 0.1 to 0.6 s.
  const fitwave::match_iteration m =
      stop.stand(r.rows, r.standing({1.0, 0.95, 0.95, 1.0, 1.0, 1.0, 1.0, 1.0, 1.25, 0.92})).iteration;
  EXPECT_DOUBLE_EQ(m.min_ratio, 0.92);
  EXPECT_DOUBLE_EQ(m.min_period, 1.0);
  EXPECT_DOUBLE_EQ(m.max_ratio, 1.25);
  EXPECT_DOUBLE_EQ(m.max_period, 0.9);
  EXPECT_EQ(m.longest_below, 2);
  EXPECT_DOUBLE_EQ(m.mean_ratio, (1.0 + 0.95 + 0.95 + 1.0 + 1.0 + 1.0) / 6.0);  // 0.1 .. 0.6 s
}

}  // namespace
