#include "match/placed_wavelet.hpp"

#include "match/end_correction.hpp"

namespace fw {

placed_wavelet place_wavelet(const wavelet& w, double dt, std::size_t n) {
  placed_wavelet p;
  p.shape = sample_wavelet(w, dt, n);
  // The record starts at rest whatever its first sample, so a first sample
  // acts differently from the others: the wavelet is kept off it.
  if (p.shape.first == 0 && !p.shape.values.empty()) {
    p.shape.values.erase(p.shape.values.begin());
    p.shape.first = 1;
  }
  const sampled_wavelet& f = p.shape;
  if (f.values.empty() || n < 2) return p;
  // The end of the record, as fitwave integrates it, summed sample by
  // sample: for acceleration linear between samples, sample j (a hat of area
  // dt about j dt) adds dt to the final velocity and dt (D - j dt) to the
  // final displacement, D = (n-1) dt; the last sample (half a hat) adds dt/2
  // and dt^2/6. The wavelet never holds sample 0.
  end_state e;
  double sum = 0.0, moment = 0.0;
  const double last = static_cast<double>(n - 1);
  for (std::size_t i = 0; i < f.values.size(); ++i) {
    sum += f.values[i];
    moment += f.values[i] * (last - static_cast<double>(f.first + i));
  }
  e.velocity = sum * dt;
  e.displacement = moment * dt * dt;
  if (f.first + f.values.size() == n) {
    e.velocity -= 0.5 * f.values.back() * dt;
    e.displacement += f.values.back() * dt * dt / 6.0;
  }
  const end_line l = end_line_of(e, dt, n);
  p.c0 = l.c0;
  p.c1 = l.c1;
  return p;
}

}  // namespace fw
