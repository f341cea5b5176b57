/*
 * Sizes and zero-fills every working array of a run from its transform length, record length and
 * target row count, keeping the record samples in acc and the target rows already read.
 */
#include "core/arrays.hpp"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

namespace fw {

void size_arrays(run_arrays& a, const run_params& p) {
  const std::size_t nfft = static_cast<std::size_t>(p.nfft);
  // Frequency indices 0 .. nfft/2, and the phase stream's one draw more.
  const std::size_t freq = nfft / 2 + 2;
  // A negative table_count or ndata counts as zero.
  const std::size_t rows = static_cast<std::size_t>(std::max(p.table_count, 0));
  // resize keeps the samples already in acc. acc is at least nfft long, longer if the record is.
  a.acc.resize(std::max(nfft, static_cast<std::size_t>(std::max(p.ndata, 0))), 0.0);
  for (std::vector<double>* v : {&a.envelope, &a.vel, &a.disp}) v->assign(nfft, 0.0);
  for (std::vector<double>* v : {&a.period, &a.phase, &a.target_sa, &a.target_sv, &a.amp, &a.sv,
                                 &a.sa, &a.ratio, &a.fourier_amp, &a.final_phase})
    v->assign(freq, 0.0);
  // resize keeps the table rows read so far; the frequency copies are recomputed, so assign zeroes
  // them.
  a.table_period.resize(rows, 0.0);
  a.table_sa.resize(rows, 0.0);
  a.table_freq.assign(rows, 0.0);
  a.table_freq_sa.assign(rows, 0.0);
  a.spec.assign(nfft, cfloat{0.0f, 0.0f});
  a.spec_final.assign(nfft, cfloat{0.0f, 0.0f});
}

}  // namespace fw
