// The dot product of the matching's gain matrix and its normal equations.
#pragma once
#include <cstddef>

namespace fw {

// Sum of a[i] b[i] over i < n in one fixed order, the same to the bit on every
// machine and instruction set: sixteen running sums (element i into sum
// i % 16), added in a fixed tree at the end.
double dot(const double* a, const double* b, std::size_t n);

}  // namespace fw
