// Response kernel on 128-bit registers (SSE2, every x86-64), two periods per vector.
#include <emmintrin.h>

#include "response/response_group.hpp"

namespace fw::detail {
namespace {

// Six vectors (12 periods) per step hide the division latency.
constexpr int UNROLL = 6;

struct ops_sse2 {
  using V = __m128d;
  static constexpr int lanes = 2;
  static V set1(double x) { return _mm_set1_pd(x); }
  static V load(const double* p) { return _mm_loadu_pd(p); }
  static void store(double* p, V x) { _mm_storeu_pd(p, x); }
  static V add(V a, V b) { return _mm_add_pd(a, b); }
  static V sub(V a, V b) { return _mm_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm_mul_pd(a, b); }
  static V div(V a, V b) { return _mm_div_pd(a, b); }
  static V abs(V x) { return _mm_andnot_pd(_mm_set1_pd(-0.0), x); }
  // maxpd returns its first operand when it is greater, else its second.
  static V max(V a, V b) { return _mm_max_pd(a, b); }
};

void run(const oscillator_group& g) { integrate_group<ops_sse2, UNROLL>(g); }

}  // namespace

extern const response_kernel kernel_sse2{isa_level::sse2, 2 * UNROLL, &run};

}  // namespace fw::detail
