// Response of damped single-degree-of-freedom oscillators to a ground motion,
// by the exact solution for ground acceleration varying linearly between
// samples (Nigam and Jennings, 1969).
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/cpu_features.hpp"
#include "fitwave/fitwave.hpp"

namespace fw {

// The oscillator x'' + 2 h w x' + w^2 x = -a(t), w = 2 pi / period, h the
// damping ratio (0 <= h < 1), a in gal; x in cm, x' in cm/s.
//
// Relative displacement and velocity at every sample (x(0) = x'(0) = 0).
void sdof_history(std::span<const double> acc, double dt, double period, double damping,
                  std::vector<double>& x, std::vector<double>& v);

struct sdof_peaks {
  double sd = 0.0;  // peak |x| [cm]
  double sv = 0.0;  // peak |x'| [cm/s]
  double sa = 0.0;  // peak |x'' + a|, absolute acceleration [gal]
};

// Peaks over the motion and the free vibration after it. Each sample step is
// cut into sub-steps of at most period/50, the excitation still linear across
// them, so that a peak between samples is not missed by more than 0.2 %; the
// motion is followed by one period of zero excitation, in which the first
// extremum of the free vibration falls. One oscillator, step by step: the
// reference the vector kernel below is tested against.
sdof_peaks sdof_peak_response(std::span<const double> acc, double dt, double period, double damping);

// One step of length tau from a state at rest or not:
//   [x, v](t + tau) = [[a11, a12], [a21, a22]] [x, v](t) + [[b11, b12], [b21, b22]] [a(t), a(t + tau)]
// for ground acceleration linear from a(t) to a(t + tau).
struct step_matrix {
  double a11, a12, a21, a22, b11, b12, b21, b22;
};
step_matrix nigam_jennings(double w, double damping, double tau);

// The peak relative displacement of one oscillator, where and with which sign.
// The checked points are the sample times k dt and, when the step is cut into
// `sub` parts, the points k dt + j dt / sub between them (j = 1 .. sub-1).
struct displacement_peak {
  double sd = 0.0;     // peak |x| [cm]
  double x = 0.0;      // x at the peak, signed [cm]
  double time = 0.0;   // [s] from the first sample
  std::size_t step = 0;  // the peak lies at step dt + part dt / sub ...
  int part = 0;          // ... with 0 <= part < sub
};

// Many oscillators of one damping ratio on records of one sampling interval,
// integrated side by side in vector registers and on several threads. The
// step matrices of every period and sub-step are computed once, here, and
// serve every record given afterwards (the matching calls it a few dozen
// times on the same periods). Every period's result depends only on that
// period and the record: the same bits for any thread count and any vector
// width, and the same values as sdof_peak_response to rounding.
//
// Thread safety: the methods are const and may run concurrently.
class exact_oscillators {
 public:
  exact_oscillators(double dt, std::span<const double> periods, double damping);

  std::size_t size() const { return period_.size(); }
  double dt() const { return dt_; }
  double period(std::size_t i) const { return period_[i]; }
  double damping() const { return damping_; }
  // Parts each sample step is cut into, and the free-vibration samples after
  // the record, for period i.
  int sub(std::size_t i) const { return sub_[i]; }
  std::size_t tail(std::size_t i) const { return tail_[i]; }

  // x at step dt + part dt / sub from the state at sample `step` and the
  // ground acceleration at samples step and step+1 (0 < part < sub):
  //   x = m11 x_step + m12 v_step + p a_step + q a_step+1.
  struct point_coefficients {
    double m11, m12, p, q;
  };
  point_coefficients point(std::size_t i, int part) const;
  const step_matrix& step(std::size_t i) const { return step_[i]; }
  // The most one step of unit ground acceleration can move x from rest
  // [cm per gal]: the integral of |impulse response| over dt.
  double reach(std::size_t i) const { return reach_[i]; }

  // Peak |x| with its place and sign, for every period (out.size() == size()).
  // `threads` 0 means every core.
  void displacement_peaks(std::span<const double> acc, std::span<displacement_peak> out,
                          int threads) const;
  // Peak |x|, |x'| and |x'' + a|, for every period.
  void peaks(std::span<const double> acc, std::span<sdof_peaks> out, int threads) const;

  // Up to `width` neighbouring periods integrated together: their step
  // matrices and sub-step coefficients lane by lane (layout in the .cpp).
  struct group {
    std::size_t first = 0;  // first period
    int count = 0;          // periods in the group (the other lanes repeat the last)
    int slots = 0;          // points between samples: the largest sub - 1
    std::size_t tail = 0;   // the longest free-vibration tail
    std::vector<double> c;  // coefficient table
  };

 private:
  template <class Run>
  void run_groups(std::size_t n, int threads, bool full, const Run& run) const;

  double dt_, damping_;
  std::vector<double> period_;
  std::vector<int> sub_;
  std::vector<std::size_t> tail_;
  std::vector<step_matrix> step_;
  std::vector<double> reach_;
  std::vector<group> groups_;
  int width_;  // oscillators per group: the vector width of the kernel
  isa_level isa_;  // the kernels' instruction set
};

// Why a damping ratio [-] is refused at the public entry points ("" when it
// lies from fitwave::smallest_damping to largest_damping); the engine itself
// also takes 0 and up to below 1.
std::string damping_refusal(double damping);

// The public exact spectrum and its log-spaced periods (fitwave.hpp).
using fitwave::exact_spectrum;
using fitwave::log_periods;
using fitwave::spectrum_point;

}  // namespace fw
