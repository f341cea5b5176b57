// Constants shared by the engine and the companion commands.
#pragma once
#include <cstdint>

#include "fitwave/fitwave.hpp"

namespace fw {

// A value rounded to single precision and widened back: the engine's
// arithmetic rounds its grid counts, times and constants this way, and the
// results are reproduced to the bit only if it keeps doing so.
constexpr double widen(double x) { return static_cast<double>(static_cast<float>(x)); }

constexpr double PI_SINGLE = 3.1415927410125732;       // widen(pi)
constexpr double HALF_PI_SINGLE = 1.5707963705062866;  // widen(pi / 2)
constexpr double TWO_PI_SINGLE = 6.2831854820251465;   // widen(2 pi)

// The damping ratio of the fitted spectra, and 2h as the Newmark recurrence
// uses it, both single precision widened.
constexpr double DAMPING_RATIO = 0.05;
constexpr double TWO_H_SINGLE = 0.10000000149011612;  // widen(2 * 0.05)

using fitwave::gal_per_g;  // [gal]

// The most samples a record, and the most rows a target table, may hold.
constexpr std::int64_t ARRAY_CAPACITY = 10'000'000;

// Transform length of every recorded-phase run: the record's first 8192
// samples are fitted whatever its length.
constexpr std::int32_t RECORDED_TRANSFORM_LENGTH = 8192;

}  // namespace fw
