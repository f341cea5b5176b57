// Whether a matched motion passes: the checks of fitwave-report on its exact
// pseudo-acceleration, and its end at rest.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fitwave/fitwave.hpp"

namespace fw {

// The target at period t [s]: linear in frequency between rows, zero outside
// the table [gal].
double target_sa(const fitwave::target_spectrum& target, double t);

// The exact pseudo-acceleration w^2 max|x| [gal] at each period.
std::vector<double> pseudo_acceleration(const fitwave::motion& m, std::span<const double> period,
                                        double damping, int threads);

struct verdict {
  std::vector<fitwave::spectrum_check> checks;  // band, floor, mean
  double final_velocity = 0.0;                   // [cm/s]
  double final_displacement = 0.0;               // [cm]
  bool passed = false;                           // every check passed and the end is at rest
  std::string failure;                           // why not, each reason once; empty when passed
};

// The checks of one motion with `limits` over the periods from..to [s] (or
// the parts of it that fundamental period t1 [s] gives each check), and the
// end of the motion within match_end_velocity and match_end_displacement.
verdict judge(std::span<const double> period, std::span<const double> target, std::span<const double> psa,
              double from, double to, const fitwave::motion& m, const fitwave::check_limits& limits = {},
              std::optional<double> t1 = {});

// The (period, psa, target) samples of the checks.
std::vector<fitwave::spectrum_sample> spectrum_samples(std::span<const double> period,
                                                       std::span<const double> psa,
                                                       std::span<const double> target);

// Whether `written`, the matched motion `m` with its samples rounded (as a
// wave file holds them), passes, from `psa`, the exact pseudo-acceleration of
// m: a change of the ground acceleration by at most e moves x by at most e
// times the integral of |impulse response| over all time, (1+q) / ((1-q) w^2)
// with q = exp(-pi h / sqrt(1-h^2)), so each ordinate of `written` lies
// within w^2 that e of psa. When the checks pass with every ordinate moved
// against them by so much, `written` passes; otherwise (or without damping,
// or with another sampling) its spectrum is computed anew and checked. The
// end is always taken from `written`.
verdict judge_written(std::span<const double> period, std::span<const double> target,
                      std::span<const double> psa, double from, double to, double damping,
                      const fitwave::motion& m, const fitwave::motion& written, int threads,
                      const fitwave::check_limits& limits = {}, std::optional<double> t1 = {});

}  // namespace fw
