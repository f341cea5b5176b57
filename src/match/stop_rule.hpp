// When the matching stops: the checks of the result, with their ratio limits
// tightened by the margin, over the same ranges the result is checked on.
#pragma once
#include <optional>

#include "fitwave/fitwave.hpp"
#include "match/rows.hpp"

namespace fw {

struct standing_verdict {
  fitwave::match_iteration iteration;  // the ratios where the motion stands
  bool done = false;                   // every tightened check passes
};

class stop_rule {
 public:
  // Over `whole`, the target's range [s], with the options' limits, margin and t1.
  stop_rule(fitwave::period_range whole, const fitwave::match_options& o);
  standing_verdict stand(const match_rows& rows, const row_standing& now) const;

 private:
  fitwave::period_range whole_;
  std::optional<double> t1_;
  fitwave::check_limits limits_;
};

}  // namespace fw
