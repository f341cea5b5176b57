// The zero-period end of the matching. The pseudo-acceleration of the stiffest
// oscillators is the peak ground acceleration, which all frequencies above the
// target's make together: a wavelet at those periods cannot lower it. The
// largest acceleration cycles are lowered locally instead, to a little above
// the target's zero-period acceleration.
#pragma once
#include <span>

#include "fitwave/fitwave.hpp"
#include "match/rows.hpp"

namespace fw {

// The level [gal] the acceleration peaks are held to: a little above the
// target at its shortest period with Sa above 0.
double zero_period_level(const match_rows& rows);

// Whether a row of the rigid end (the shortest periods, whose
// pseudo-acceleration is about the peak ground acceleration: the oscillators
// move with the ground) stays above the stop rule's upper limit after an
// update of wavelets (`was_above`: above the free band before), and that peak
// lies above `level` [gal]. Wavelets alone lower such rows on many records;
// the cycles are lowered only where they did not (lowered earlier, on rows
// wavelets would have brought in, the matching took more iterations).
bool peaks_govern(const match_rows& rows, const row_standing& now, std::span<const double> acc,
                  std::span<const char> was_above, double level, const fitwave::match_options& o);

// Lowers every acceleration cycle [gal] whose peak is above `level` [gal] to
// it, by a factor tapered as a raised cosine from 1 at the cycle's troughs to
// level / peak at its peak: the cycle keeps its place, sign and zero
// crossings. Returns the cycles lowered.
int lower_peak_cycles(std::span<double> acc, double level);

}  // namespace fw
