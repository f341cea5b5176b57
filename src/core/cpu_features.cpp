#include "core/cpu_features.hpp"

namespace fw {

namespace {

isa_level ask_processor() {
  // libgcc's answer counts a level as supported only when the operating
  // system saves its registers (XGETBV).
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return isa_level::avx512f;
  if (__builtin_cpu_supports("avx")) return isa_level::avx;
  return isa_level::sse2;  // part of x86-64
}

}  // namespace

isa_level best_isa_level() {
  static const isa_level best = ask_processor();
  return best;
}

const char* isa_name(isa_level level) {
  switch (level) {
    case isa_level::avx512f: return "avx512f";
    case isa_level::avx: return "avx";
    case isa_level::sse2: break;
  }
  return "sse2";
}

}  // namespace fw
