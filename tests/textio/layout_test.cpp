/*
 * Checks the fixed-width field writers: put_fixed writes a real in w characters with d decimals,
 * put_int right-justifies an integer in w characters, and the text80 helpers pad or cut text to
 * exactly 80 characters. The expected strings pin the rounding, done on the exact stored binary
 * value with ties to even, the minus sign kept on negative values that round to zero, and
 * asterisks filling the whole field when the value does not fit or is not finite.
 */
#include <gtest/gtest.h>

#include <string>

#include "textio/layout.hpp"

namespace {

// Each helper starts from an empty string, so the result is that one field alone.
std::string fixed(double v, int w, int d) {
  std::string s;
  fw::put_fixed(s, v, w, d);
  return s;
}

std::string integer(long long v, int w) {
  std::string s;
  fw::put_int(s, v, w);
  return s;
}

// 0.0625 is an exact tie at three decimals and keeps the even 2; 2.675 is stored a little below
// 2.675, so it rounds down to 2.67.
TEST(FixedField, RoundsExactBinaryValueHalfToEven) {
  struct {
    double v;
    int w, d;
    const char* want;
  } cases[] = {
      {0.0625, 12, 3, "       0.062"},       // exact tie, even digit kept
      {0.1875, 12, 3, "       0.188"},       // exact tie, rounds up to even
      {static_cast<double>(0.01f), 6, 3, " 0.010"},
      {1234.567, 10, 2, "   1234.57"},
      {-3.14159265, 12, 4, "     -3.1416"},
      {60.0, 10, 5, "  60.00000"},
      {0.5, 12, 4, "      0.5000"},
      {59.99999865889549, 10, 5, "  60.00000"},
      {0.0, 12, 3, "       0.000"},
      {2.675, 6, 2, "  2.67"},               // 2.675 is stored just below the tie
      {0.0005, 6, 3, " 0.001"},              // stored just above the tie
  };
  for (const auto& c : cases) EXPECT_EQ(fixed(c.v, c.w, c.d), c.want) << c.v;
}

// A negative value that rounds to zero keeps its minus; -0.0 itself prints with no sign.
TEST(FixedField, SignOfZeroAndOfValuesRoundingToZero) {
  EXPECT_EQ(fixed(-0.0004, 12, 3), "      -0.000");
  EXPECT_EQ(fixed(-0.0, 12, 3), "       0.000");
  EXPECT_EQ(fixed(-0.0, 12, 4), "      0.0000");
  EXPECT_EQ(fixed(-1e-9, 12, 4), "     -0.0000");
}

// 9999999.996 rounds to 10000000.00, eleven characters in a field of ten, so the field overflows;
// "-.500" is five characters, one too many for a width of four.
TEST(FixedField, OverflowGivesAsterisksAndTheLeadingZeroIsOptional) {
  EXPECT_EQ(fixed(12345678.9, 10, 2), "**********");
  EXPECT_EQ(fixed(9999999.996, 10, 2), "**********");
  EXPECT_EQ(fixed(9999999.99, 10, 2), "9999999.99");
  EXPECT_EQ(fixed(0.5, 4, 3), ".500");    // no room for the 0
  EXPECT_EQ(fixed(-0.5, 5, 3), "-.500");
  EXPECT_EQ(fixed(-0.5, 4, 3), "****");
  EXPECT_EQ(fixed(1e300, 12, 3), "************");
}

TEST(FixedField, NonFiniteValuesAreAsterisks) {
  EXPECT_EQ(fixed(std::numeric_limits<double>::quiet_NaN(), 8, 2), "********");
  EXPECT_EQ(fixed(-std::numeric_limits<double>::infinity(), 8, 2), "********");
}

// -100000 needs seven characters, one more than the width of six.
TEST(IntegerField, RightJustifiedOrAsterisks) {
  EXPECT_EQ(integer(1234567, 6), "******");
  EXPECT_EQ(integer(-5, 10), "        -5");
  EXPECT_EQ(integer(0, 6), "     0");
  EXPECT_EQ(integer(999999, 6), "999999");
  EXPECT_EQ(integer(-99999, 6), "-99999");
  EXPECT_EQ(integer(-100000, 6), "******");
}

// to_text80 pads short text with blanks and cuts long text at 80; trimmed drops blanks at both
// ends.
TEST(TextField, EightyCharactersTrailingBlanksKept) {
  fw::text80 t = fw::to_text80("abc");
  std::string line;
  fw::put_text(line, fw::view(t));
  EXPECT_EQ(line.size(), 80u);
  EXPECT_EQ(line, "abc" + std::string(77, ' '));
  EXPECT_EQ(fw::trimmed(fw::to_text80("  w.txt  ")), "w.txt");
  EXPECT_EQ(fw::trimmed(fw::blank_text()), "");
  std::string longer(100, 'x');
  EXPECT_EQ(std::string(fw::view(fw::to_text80(longer))), std::string(80, 'x'));
}

}  // namespace
