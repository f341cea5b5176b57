// Checks of a computed response spectrum against its target.
#pragma once
#include <string>
#include <vector>

#include "fitwave/fitwave.hpp"

namespace fw {

// One period of the comparison: the computed ordinate and the target's, gal.
struct spectrum_pair {
  double period = 0.0;
  double computed = 0.0;
  double target = 0.0;
};

struct check_result {
  std::string name;   // short name: band, floor, mean
  std::string rule;   // the rule in words, with its limits
  double from = 0.0;  // period range checked, s
  double to = 0.0;
  bool pass = false;
  int points = 0;     // periods inside the range
  double min_ratio = 0.0, min_period = 0.0;  // lowest computed/target and its period
  double max_ratio = 0.0, max_period = 0.0;  // highest and its period
  // band: the longest run of adjacent periods below the target
  int longest_below = 0;
  double below_from = 0.0, below_to = 0.0;
  // mean: mean computed over mean target across the range
  double mean_ratio = 0.0;
  std::string failure;  // why it failed, empty when it passed
};

// Band (nuclear practice): every ratio from `low` to `high` and no more than
// `max_adjacent_below` adjacent periods below the target.
check_result band_check(const std::vector<spectrum_pair>& s, double from, double to, double low,
                        double high, int max_adjacent_below);

// Floor (Eurocode 8 style): no ratio below `floor` in the range.
check_result floor_check(const std::vector<spectrum_pair>& s, double from, double to, double floor);

// Mean (ASCE 7 style): the mean of the computed spectrum over the range is at
// least `min_ratio` times the mean of the target over the same periods.
check_result mean_check(const std::vector<spectrum_pair>& s, double from, double to, double min_ratio);

// The check as the public API reports it.
fitwave::spectrum_check public_check(const check_result& c);

}  // namespace fw
