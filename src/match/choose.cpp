#include "match/choose.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "match/wavelet.hpp"

namespace fw {

namespace {

constexpr int MIN_SEPARATION = 2;        // chosen periods at least this many grid steps apart ...
constexpr double TIME_SEPARATION = 1.0;  // ... unless their peaks are further apart than this many gamma
constexpr double DUPLICATE_TIME = 0.25;  // same wavelet frequency (3 %) and peaks closer than this / f
// Further excursions above the band worked on, besides the peak, for a
// period an update left above it: lowering the peak alone lets the next
// excursion take its place (records far from the target's shape stalled
// above the band without; taking them from the first iteration on overshot).
// A long record's long periods have many such excursions: with 6 of them a
// 300 s record's 10 s ordinate came down 2 % an update (23 iterations to the
// EN 1998-1 target; 15 with 24).
constexpr int EXTRA_PEAKS = 24;

// Whether a wavelet for period i at time t [s] is no near-duplicate of those
// placed so far: not a grid neighbour peaking at nearly the same time, nor a
// wavelet of the same frequency at nearly the same place.
bool apart(std::size_t i, double t, const std::vector<std::size_t>& rows,
           const std::vector<displacement_peak>& points, std::span<const double> frequency) {
  const double gamma = wavelet_width(frequency[i]);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::size_t j = rows[r];
    const double gap = std::fabs(t - points[r].time);
    const std::size_t grid = i > j ? i - j : j - i;
    if ((grid < static_cast<std::size_t>(MIN_SEPARATION) && gap < TIME_SEPARATION * gamma) ||
        (std::fabs(std::log(frequency[i] / frequency[j])) < 0.03 && gap < DUPLICATE_TIME / frequency[i]))
      return false;
  }
  return true;
}

// The periods outside the free band, worst first, thinned so that no two are
// near-duplicates.
std::vector<std::size_t> select_periods(const match_rows& rows, const row_standing& s,
                                        std::span<const double> frequency, double aim,
                                        const fitwave::match_options& o) {
  std::vector<std::pair<double, std::size_t>> order;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!(rows.target(i) > 0.0)) continue;
    const double r = s.value[i] / rows.target(i);
    if (r < o.free_low || r > o.free_high) order.push_back({-std::fabs(std::log(r / aim)), i});
  }
  std::stable_sort(order.begin(), order.end());
  std::vector<std::size_t> out;
  std::vector<displacement_peak> at;
  for (const auto& [key, i] : order)
    if (apart(i, s.peaks[i].time, out, at, frequency)) out.push_back(i), at.push_back(s.peaks[i]);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

chosen_points choose_rows(const match_rows& rows, const row_standing& now, std::span<const double> acc,
                          std::span<const char> was_above, std::span<const double> frequency, double aim,
                          const fitwave::match_options& o) {
  const std::vector<std::size_t> chosen = select_periods(rows, now, frequency, aim, o);
  chosen_points c;
  for (std::size_t i : chosen) c.row.push_back(i), c.point.push_back(now.peaks[i]);
  for (std::size_t i : chosen) {
    if (!(now.value[i] > o.free_high * rows.target(i)) || !was_above[i]) continue;
    const std::vector<displacement_peak> more = rows.excursions_above(i, acc, o.free_high * rows.target(i));
    int added = 0;
    for (const displacement_peak& e : more) {
      if (added == EXTRA_PEAKS) break;
      if (std::fabs(e.time - now.peaks[i].time) < DUPLICATE_TIME / frequency[i]) continue;  // the peak itself
      if (!apart(i, e.time, c.row, c.point, frequency)) continue;
      c.row.push_back(i);
      c.point.push_back(e);
      ++added;
    }
  }
  return c;
}

}  // namespace fw
