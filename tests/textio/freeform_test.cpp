/*
 * Checks the free-form list reader read_list, and parse_real under it, against an in-memory line
 * source. Most tests are tables: each case gives lines, reads into items preset to sentinel
 * values, and checks the returned status, the values stored and how many lines the read took. A
 * sentinel left in place shows an item that was never assigned, as with a null value, a slash, an
 * early end or an error. Further tests cover exact real conversion, an array item whose length
 * comes from an earlier read, and an empty item list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "support/memory_lines.hpp"

namespace {

using fw::list_status;
using fwtest::memory_lines;

// One table row: the input lines, the expected status, the expected final values of the two real
// items and the number of lines the read consumes.
struct two_reals_case {
  std::vector<std::string> lines;
  list_status status;
  double a, b;             // expected values (items start at -1, -2)
  std::size_t consumed;    // lines taken by the read
};

TEST(FreeFormRead, TwoRealsFromVariousLayouts) {
  // A read finishes the line of its last item, so in the first row 3.5 is dropped and "9" stays
  // unread, one line consumed. Items assigned before an error keep their values: "1 x" leaves a at
  // 1 and b at its sentinel.
  const two_reals_case cases[] = {
      {{"1.5 2.5 3.5", "9"}, list_status::ok, 1.5, 2.5, 1},      // extra value skipped with its line
      {{"1.5", "2.5 7", "9"}, list_status::ok, 1.5, 2.5, 2},     // continues on the next line
      {{"1,2"}, list_status::ok, 1, 2, 1},
      {{"1 2"}, list_status::ok, 1, 2, 1},
      {{"1\t2"}, list_status::ok, 1, 2, 1},
      {{"  1 ,  2  "}, list_status::ok, 1, 2, 1},
      {{"", "   ", "\t", "1 2"}, list_status::ok, 1, 2, 4},      // blank lines skipped
      {{"5e-2 5D-2"}, list_status::ok, 0.05, 0.05, 1},
      {{"5E-2 5d-2"}, list_status::ok, 0.05, 0.05, 1},
      {{"+.5 -3."}, list_status::ok, 0.5, -3.0, 1},
      {{"2*7.25"}, list_status::ok, 7.25, 7.25, 1},              // r*c repeat
      {{"3*4 99"}, list_status::ok, 4, 4, 1},                    // repeat longer than the list
      {{",2"}, list_status::ok, -1, 2, 1},                       // leading comma: null
      {{"1,,"}, list_status::ok, 1, -2, 1},                      // two commas: null
      {{"1 , , 2"}, list_status::ok, 1, -2, 1},
      {{"2*"}, list_status::ok, -1, -2, 1},                      // r* is r nulls
      {{"1 / 2"}, list_status::ok, 1, -2, 1},                    // slash ends the read
      {{"/"}, list_status::ok, -1, -2, 1},
      {{"1/"}, list_status::ok, 1, -2, 1},
      {{"3 4 note after the values"}, list_status::ok, 3, 4, 1},
      {{}, list_status::end_of_file, -1, -2, 0},                 // end before the first item
      {{"", ""}, list_status::end_of_file, -1, -2, 2},
      {{"8.5"}, list_status::end_of_file, 8.5, -2, 1},           // end between items: first kept
      {{"1 x"}, list_status::syntax_error, 1, -2, 1},
      {{"nan 1"}, list_status::syntax_error, -1, -2, 1},
      {{"inf 1"}, list_status::syntax_error, -1, -2, 1},
      {{"1.0e 1"}, list_status::syntax_error, -1, -2, 1},
      {{"1..0 1"}, list_status::syntax_error, -1, -2, 1},
      {{"- 1"}, list_status::syntax_error, -1, -2, 1},
      {{"0*1 1"}, list_status::syntax_error, -1, -2, 1},
      {{"1e999 1"}, list_status::conversion_error, -1, -2, 1},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh source, so consumed() counts only this read's lines.
    memory_lines in(c.lines);
    // Sentinels -1 and -2 differ from every expected real value, so an item left untouched shows
    // up as its sentinel.
    double a = -1, b = -2;
    const fw::list_item items[] = {fw::real_item(a), fw::real_item(b)};
    // Label for failure messages; a case with no lines has no first line to show.
    std::string where = c.lines.empty() ? "<no lines>" : c.lines[0];
    EXPECT_EQ(fw::read_list(in, items), c.status) << where;
    EXPECT_EQ(a, c.a) << where;
    EXPECT_EQ(b, c.b) << where;
    EXPECT_EQ(in.consumed(), c.consumed) << where;
  }
}

// Integer items take only integers: a decimal point or exponent is a syntax error and a value past
// the int32 range a conversion error; on either failure v keeps 99.
TEST(FreeFormRead, IntegerItemsTakeOnlyIntegers) {
  struct {
    const char* text;
    list_status status;
    std::int32_t value;
  } cases[] = {
      {"0 idphs", list_status::ok, 0},
      {"-12", list_status::ok, -12},
      {"+7", list_status::ok, 7},
      {"2147483647", list_status::ok, 2147483647},
      {"-2147483648", list_status::ok, -2147483647 - 1},
      {"2.0", list_status::syntax_error, 99},
      {"abc", list_status::syntax_error, 99},
      {"1e3", list_status::syntax_error, 99},
      {"2147483648", list_status::conversion_error, 99},
  };
  for (const auto& c : cases) {
    memory_lines in({c.text});
    std::int32_t v = 99;
    const fw::list_item items[] = {fw::int_item(v)};
    EXPECT_EQ(fw::read_list(in, items), c.status) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

// Conversion is expected to give the nearest double, read a D exponent like E, keep the sign of -0
// and turn underflow into zero, whereas overflow (1e999 in the table above) is a conversion error.
TEST(FreeFormRead, RealsAreConvertedExactly) {
  double v = 0;
  ASSERT_EQ(fw::parse_real("0.1", v), list_status::ok);
  EXPECT_EQ(v, 0.1);
  ASSERT_EQ(fw::parse_real("1.0000000116860974D-07", v), list_status::ok);
  EXPECT_EQ(v, 1.0000000116860974e-07);
  ASSERT_EQ(fw::parse_real("-0", v), list_status::ok);
  EXPECT_TRUE(std::signbit(v));
  ASSERT_EQ(fw::parse_real("1e-400", v), list_status::ok);  // underflow reads as zero
  EXPECT_EQ(v, 0.0);
  ASSERT_EQ(fw::parse_real("12", v), list_status::ok);       // integer form for a real
  EXPECT_EQ(v, 12.0);
}

// The count read first sets the array's length: n = 4, so the values come from "1 2", "3" and the
// 4 of "4 5 6", and the read stops there. Lines taken: "4", "0.01", "1 2", "3", "4 5 6", which is
// 5.
TEST(FreeFormRead, ArrayRunSpansLinesAndStopsAtItsLastValue) {
  memory_lines in({"4", "0.01", "1 2", "3", "4 5 6", "next"});
  std::int32_t n = 0;
  double dt = 0, acc[6] = {};
  const fw::list_item count[] = {fw::int_item(n)};
  const fw::list_item step[] = {fw::real_item(dt)};
  ASSERT_EQ(fw::read_list(in, count), list_status::ok);
  ASSERT_EQ(fw::read_list(in, step), list_status::ok);
  // Made only after the count is read, so the item is sized by n = 4.
  const fw::list_item samples[] = {fw::reals_item(acc, n)};
  ASSERT_EQ(fw::read_list(in, samples), list_status::ok);
  EXPECT_EQ(acc[0], 1);
  EXPECT_EQ(acc[3], 4);
  EXPECT_EQ(acc[4], 0);  // the rest of the line of the last value is skipped
  EXPECT_EQ(in.consumed(), 5u);
}

// An empty item list, or an array of length zero, still takes one whole line; with no line left
// the third read reports end_of_file.
TEST(FreeFormRead, EmptyListConsumesOneLine) {
  memory_lines in({"anything at all", "next"});
  EXPECT_EQ(fw::read_list(in, {}), list_status::ok);
  EXPECT_EQ(in.consumed(), 1u);
  const fw::list_item none[] = {fw::reals_item(nullptr, 0)};
  EXPECT_EQ(fw::read_list(in, none), list_status::ok);  // ndata 0: one line, no value
  EXPECT_EQ(in.consumed(), 2u);
  EXPECT_EQ(fw::read_list(in, {}), list_status::end_of_file);
}

}  // namespace
