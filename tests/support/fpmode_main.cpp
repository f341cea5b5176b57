// Test entry point: the same floating-point mode as the program.
#include <gtest/gtest.h>

#include "driver/fpmode.hpp"

int main(int argc, char** argv) {
  fw::enable_flush_to_zero();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
