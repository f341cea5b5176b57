// Response kernel on 256-bit registers (AVX), four periods per vector.
#include <immintrin.h>

#include "response/response_group.hpp"

namespace fw::detail {
namespace {

// Six vectors (24 periods) per step hide the division latency; the state of
// the group no longer fits the sixteen registers, but the spills are cheap loads.
constexpr int UNROLL = 6;

struct ops_avx {
  using V = __m256d;
  static constexpr int lanes = 4;
  static V set1(double x) { return _mm256_set1_pd(x); }
  static V load(const double* p) { return _mm256_loadu_pd(p); }
  static void store(double* p, V x) { _mm256_storeu_pd(p, x); }
  static V add(V a, V b) { return _mm256_add_pd(a, b); }
  static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V div(V a, V b) { return _mm256_div_pd(a, b); }
  static V abs(V x) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), x); }
  // vmaxpd returns its first operand when it is greater, else its second.
  static V max(V a, V b) { return _mm256_max_pd(a, b); }
};

void run(const oscillator_group& g) { integrate_group<ops_avx, UNROLL>(g); }

}  // namespace

extern const response_kernel kernel_avx{isa_level::avx, 4 * UNROLL, &run};

}  // namespace fw::detail
