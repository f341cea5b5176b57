#pragma once

namespace fw {

// Results that would be subnormal are flushed to zero, and subnormal inputs
// read as zero, on the calling thread (flush-to-zero and denormals-are-zero).
void enable_flush_to_zero();

}  // namespace fw
