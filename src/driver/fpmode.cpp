#include "driver/fpmode.hpp"

#include <xmmintrin.h>

namespace fw {

namespace {
constexpr unsigned FTZ_DAZ = 0x8040u;  // MXCSR bit 15 is flush-to-zero, bit 6 denormals-are-zero
}

void enable_flush_to_zero() { _mm_setcsr(_mm_getcsr() | FTZ_DAZ); }

flush_to_zero_scope::flush_to_zero_scope() : saved_(_mm_getcsr()) { enable_flush_to_zero(); }

flush_to_zero_scope::~flush_to_zero_scope() { _mm_setcsr(saved_); }

}  // namespace fw
