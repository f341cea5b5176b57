// Band-limited resampling of a motion onto a finer time grid.
#pragma once
#include <span>
#include <vector>

namespace fw {

// The motion at k times its sampling rate: its transform (the record padded
// with zeros to at least twice its length, so that nothing wraps around) is
// padded with zeros above its Nyquist frequency, whose bin is split between
// the two sides. The original samples are kept as they are (sample i becomes
// sample k i); the result has k (n - 1) + 1 samples. Computed as k - 1
// transforms of the padded length, each shifted by r/k of a sample.
std::vector<double> upsample(std::span<const double> acc, int k);

}  // namespace fw
