// How much one wavelet changes the peak of one oscillator: the gain matrix of
// the wavelet adjustment, and its regularised solution.
#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "match/impulse_responses.hpp"
#include "match/placed_wavelet.hpp"
#include "response/exact_spectrum.hpp"

namespace fw {

// Row r, column j: the change of the pseudo-acceleration w^2 x [gal] of
// oscillator `rows[r]` at the point `points[r]` (its step and part) per unit
// amplitude of wavelet j, end correction included. Rows on `threads` threads.
std::vector<double> gain_matrix(const exact_oscillators& osc, const impulse_responses& impulses,
                                std::span<const std::size_t> rows,
                                std::span<const displacement_peak> points,
                                std::span<const placed_wavelet> columns, std::size_t n, int threads);

// The amplitudes b minimising |C b - r|^2 + lambda |S b|^2 with S the column
// norms of C (the Tikhonov-regularised least squares of the column-scaled
// system); C is m x m, row by row.
std::vector<double> regularised_solve(std::span<const double> c, std::span<const double> r,
                                      std::size_t m, double lambda);

}  // namespace fw
