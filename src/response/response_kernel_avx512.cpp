// Response kernel on 512-bit registers (AVX-512F), eight periods per vector.
#include <immintrin.h>

#include "response/response_group.hpp"

namespace fw::detail {
namespace {

// Four vectors (32 periods) per step: enough independent divisions in flight
// to keep the divider and the adders busy; more only spills registers.
constexpr int UNROLL = 4;

struct ops_avx512 {
  using V = __m512d;
  static constexpr int lanes = 8;
  static V set1(double x) { return _mm512_set1_pd(x); }
  static V load(const double* p) { return _mm512_loadu_pd(p); }
  static void store(double* p, V x) { _mm512_storeu_pd(p, x); }
  static V add(V a, V b) { return _mm512_add_pd(a, b); }
  static V sub(V a, V b) { return _mm512_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm512_mul_pd(a, b); }
  static V div(V a, V b) { return _mm512_div_pd(a, b); }
  static V abs(V x) {
    return _mm512_castsi512_pd(
        _mm512_and_epi64(_mm512_castpd_si512(x), _mm512_set1_epi64(0x7fffffffffffffffLL)));
  }
  // vmaxpd returns its first operand when it is greater, else its second. All
  // lanes selected, the merging form is the plain instruction (and spares GCC's
  // warning about the undefined source of the unmasked intrinsic).
  static V max(V a, V b) { return _mm512_mask_max_pd(b, 0xff, a, b); }
};

void run(const oscillator_group& g) { integrate_group<ops_avx512, UNROLL>(g); }

}  // namespace

extern const response_kernel kernel_avx512f{isa_level::avx512f, 8 * UNROLL, &run};

}  // namespace fw::detail
