// The instruction sets fitwave's vector kernels are compiled for, and the one
// this processor runs them with.
#pragma once

namespace fw {

// x86-64 levels, narrowest first: each includes those below it. A kernel's
// lanes do the same IEEE operations in the same order at every level, so the
// level changes the speed, never the bits.
enum class isa_level { sse2 = 0, avx = 1, avx512f = 2 };

// The widest level that the processor and the operating system (which must
// save the wider registers) both support. The processor is asked once.
isa_level best_isa_level();

// The level's name as the compiler's target attribute spells it ("sse2",
// "avx", "avx512f"), for benchmark and test reports.
const char* isa_name(isa_level level);

}  // namespace fw
