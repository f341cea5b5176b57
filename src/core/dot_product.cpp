#include "core/dot_product.hpp"

#include <cstring>

#include "core/cpu_features.hpp"

// The vector helpers are always inlined into the function of each
// instruction set, so no vector crosses a call.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace fw {

namespace {

// The sixteen sums as four 4-lane vectors: AVX registers where the processor
// has them, pairs of SSE2 registers otherwise; the same additions either way.
typedef double v4 __attribute__((vector_size(32)));

[[gnu::always_inline]] inline double dot_body(const double* a, const double* b, std::size_t n) {
  v4 s0{}, s1{}, s2{}, s3{};
  std::size_t i = 0;
  auto at = [](const double* p) {
    v4 x;
    std::memcpy(&x, p, sizeof x);
    return x;
  };
  for (; i + 16 <= n; i += 16) {
    s0 += at(a + i) * at(b + i);
    s1 += at(a + i + 4) * at(b + i + 4);
    s2 += at(a + i + 8) * at(b + i + 8);
    s3 += at(a + i + 12) * at(b + i + 12);
  }
  alignas(32) double tail[16] = {};
  for (std::size_t j = 0; i + j < n; ++j) tail[j] = a[i + j] * b[i + j];
  s0 += at(tail);
  s1 += at(tail + 4);
  s2 += at(tail + 8);
  s3 += at(tail + 12);
  const v4 s = (s0 + s1) + (s2 + s3);
  return (s[0] + s[1]) + (s[2] + s[3]);
}

__attribute__((target("avx"))) double dot_avx(const double* a, const double* b, std::size_t n) {
  return dot_body(a, b, n);
}
double dot_sse2(const double* a, const double* b, std::size_t n) { return dot_body(a, b, n); }

}  // namespace

double dot(const double* a, const double* b, std::size_t n) {
  return best_isa_level() >= isa_level::avx ? dot_avx(a, b, n) : dot_sse2(a, b, n);
}

}  // namespace fw
