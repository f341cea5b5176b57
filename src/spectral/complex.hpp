#pragma once

namespace fw {

// Transform element: single-precision complex value, real part first.
struct cfloat {
  float re;
  float im;
};

}  // namespace fw
