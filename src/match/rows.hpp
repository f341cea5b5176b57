// The rows the matching shapes a motion by: at each (period, damping), what
// is measured and its target. A kind of row says how the measure is taken
// and how a wavelet changes it; the stages work on any kind. psa_rows
// measures the pseudo-acceleration of one component; another measure (the
// RotD100 of a pair) or a set of damping ratios is another kind beside it.
#pragma once
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "match/placed_wavelet.hpp"
#include "response/exact_spectrum.hpp"

namespace fw {

// Where a motion stands at every row.
struct row_standing {
  std::vector<displacement_peak> peaks;  // the place and sign of each row's peak
  std::vector<double> value;             // what is measured [gal]

  // The standing of the motion times f: the response scales with it, the
  // peaks stay where they are.
  void scale(double f);
};

// The points an update corrects: row[r] at point[r] of its response.
struct chosen_points {
  std::vector<std::size_t> row;
  std::vector<displacement_peak> point;
  bool empty() const { return row.empty(); }
};

class match_rows {
 public:
  match_rows(std::vector<double> period, std::vector<double> target)
      : period_(std::move(period)), target_(std::move(target)) {}
  virtual ~match_rows() = default;

  std::size_t size() const { return period_.size(); }
  const std::vector<double>& periods() const { return period_; }  // [s]
  const std::vector<double>& targets() const { return target_; }  // [gal]
  double period(std::size_t i) const { return period_[i]; }
  double target(std::size_t i) const { return target_[i]; }

  // The damping ratio of row i, which its wavelet is tuned to.
  virtual double damping(std::size_t i) const = 0;
  // The measure of every row of the motion acc [gal].
  virtual row_standing evaluate(std::span<const double> acc, int threads) const = 0;
  // The measure [gal] of row i at one point of its response.
  virtual double value_at(std::size_t i, const displacement_peak& p) const = 0;
  // The points where row i's response stands above `level` [gal], one a
  // stretch, largest first.
  virtual std::vector<displacement_peak> excursions_above(std::size_t i, std::span<const double> acc,
                                                          double level) const = 0;
  // Row r, column j: the change of the measure [gal] at chosen point r per
  // unit amplitude of wavelet j, end correction included; on a motion of n
  // samples. Keeps what it can reuse for the next update.
  virtual std::vector<double> gains(const chosen_points& chosen, std::span<const placed_wavelet> waves,
                                    std::size_t n, int threads) = 0;

 private:
  std::vector<double> period_, target_;
};

}  // namespace fw
