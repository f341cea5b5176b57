/*
 * Multiplies each row's value, and its peak's sd and x, by f.
 */
#include "match/rows.hpp"

namespace fw {

void row_standing::scale(double f) {
  for (std::size_t i = 0; i < value.size(); ++i) {
    value[i] *= f;
    peaks[i].sd *= f;
    peaks[i].x *= f;
  }
}

}  // namespace fw
