// The step loop of one oscillator group, written once for every vector width.
// Included only by the kernel files, each with its own lane operations type in
// an anonymous namespace, so every instantiation stays inside the object
// compiled for its instruction set.
#pragma once

#include "response/response_kernel.hpp"

namespace fw::detail {

// Ops supplies the vector type V, its lane count, and lane-wise IEEE
// operations: set1, load, store, add, sub, mul, div (a true division in every
// lane), abs (clears the sign bit) and max(a, b) = a > b ? a : b (strict, so
// b is kept for equal values and for a NaN a). U independent vectors are
// interleaved in every step so that one vector's division overlaps the
// others' work.
template <class Ops, int U>
inline void integrate_group(const oscillator_group& g) {
  using V = typename Ops::V;
  constexpr int L = Ops::lanes;
  const V k2 = Ops::set1(g.k2);
  const V k4 = Ops::set1(g.k4);
  const V c2 = Ops::set1(g.c2);
  const V two = Ops::set1(2.0);
  const V zero = Ops::set1(0.0);
  // Every oscillator starts at rest; its relative acceleration balances the
  // first ground sample.
  const V ar0 = Ops::set1(-g.acc[0]);
  V c[U], kh[U], v[U], ar[U], mv[U], ma[U];
  for (int u = 0; u < U; ++u) {
    c[u] = Ops::load(g.c + u * L);
    kh[u] = Ops::load(g.khat + u * L);
    v[u] = zero;
    ar[u] = ar0;
    mv[u] = zero;
    ma[u] = zero;
  }
  double prev = g.acc[0];
  for (int k = 1; k < g.n; ++k) {
    // The ground terms are the same for every oscillator.
    const double cur = g.acc[k];
    const double dag = cur - prev;
    const V ndag = Ops::set1(0.0 - dag);
    const V ground = Ops::set1(dag + prev);
    prev = cur;
    // Lane by lane, with the bracketing of the serial step:
    //   dp = ((v c) + ar) 2 + ((0 - dag) + v K2),  du = dp / khat,
    //   dv = C2 du - v 2,  da = ((du K4) - ar 2) - v K2,  v += dv,  ar += da,
    //   peaks of |v| and |(dag + acc[k-1]) + ar|.
#pragma GCC unroll 16
    for (int u = 0; u < U; ++u) {
      const V vk2 = Ops::mul(v[u], k2);
      const V dp =
          Ops::add(Ops::mul(Ops::add(Ops::mul(v[u], c[u]), ar[u]), two), Ops::add(ndag, vk2));
      const V du = Ops::div(dp, kh[u]);
      const V dv = Ops::sub(Ops::mul(c2, du), Ops::mul(v[u], two));
      const V da = Ops::sub(Ops::sub(Ops::mul(du, k4), Ops::mul(ar[u], two)), vk2);
      v[u] = Ops::add(v[u], dv);
      ar[u] = Ops::add(ar[u], da);
      ma[u] = Ops::max(Ops::abs(Ops::add(ground, ar[u])), ma[u]);
      mv[u] = Ops::max(Ops::abs(v[u]), mv[u]);
    }
  }
  for (int u = 0; u < U; ++u) {
    Ops::store(g.mv + u * L, mv[u]);
    Ops::store(g.ma + u * L, ma[u]);
  }
}

}  // namespace fw::detail
