#pragma once

namespace fw {

// Envelope of the random-phase motions (idphs 0: 60 s, 1: 120 s) for samples
// 0 .. nfft-1: quadratic rise to 5 s, plateau of 1, exponential decay.
void build_envelope(double* envelope, int idphs, double dt, int nfft);

}  // namespace fw
