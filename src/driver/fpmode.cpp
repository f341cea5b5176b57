#include "driver/fpmode.hpp"

#include <xmmintrin.h>

namespace fw {

void enable_flush_to_zero() {
  // MXCSR bit 15 is flush-to-zero, bit 6 denormals-are-zero.
  _mm_setcsr(_mm_getcsr() | 0x8040u);
}

}  // namespace fw
