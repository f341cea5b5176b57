/*
 * Exercises unit_table, which ties numbered units to files opened by name, reads them as
 * 80-character text or as free-form items, writes lines ending in CR LF, and throws fitwave::error
 * when an operation fails. Each test works inside its own scratch_dir, so relative names are
 * created in a fresh directory that is removed afterwards. The failure tests check the thrown
 * status number, the unit and its full path, the console diagnostic line, and that a line written
 * earlier to another unit is already in its file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

#include "driver/diagnostic.hpp"
#include "fitwave/fitwave.hpp"
#include "textio/units.hpp"
#include "support/scratch_dir.hpp"

namespace {

using fwtest::read_file;
using fwtest::scratch_dir;
using fwtest::write_file;

TEST(Units, WrittenLinesEndInCrLfAndReplaceOldContentFromTheFirstLine) {
  scratch_dir dir;
  fw::unit_table u;
  write_file("out.txt", "old content that is longer than the new lines\r\nsecond\r\n");
  // The blanks around the name are dropped, so the file used is out.txt.
  u.open(10, "  out.txt  ", fw::unit_use::write);
  // Opening for write keeps the old bytes; the first write_line replaces them rather than
  // appending.
  EXPECT_EQ(read_file("out.txt").substr(0, 3), "old");  // opening alone empties nothing
  u.write_line(10, "abc");
  u.write_line(10, "");
  // write_free_text starts its line with one blank, as the expected " >>>> done" shows.
  u.write_free_text(10, ">>>> done");
  u.close(10);
  EXPECT_EQ(read_file("out.txt"), "abc\r\n\r\n >>>> done\r\n");
}

TEST(Units, OpenCreatesAMissingFileEmpty) {
  scratch_dir dir;
  fw::unit_table u;
  // Opening a missing file, even for reading, creates it with size zero.
  u.open(1, "new.txt", fw::unit_use::read);
  u.close(1);
  struct stat st;
  ASSERT_EQ(::stat("new.txt", &st), 0);
  EXPECT_EQ(st.st_size, 0);
}

TEST(Units, ReadsLfAndCrLfLinesAndALastLineWithoutLineFeed) {
  scratch_dir dir;
  fw::unit_table u;
  // Mixed LF and CR LF endings, a blank line and a last line without a line feed.
  write_file("in.txt", "title line\r\n  7  mode\n\n1.5, 2.5\r\nlast without end");
  u.open(1, "in.txt", fw::unit_use::read);
  fw::text80 title = u.read_text(1);
  // The CR is not kept: the title is its text padded with blanks to 80 characters.
  EXPECT_EQ(std::string(fw::view(title)), "title line" + std::string(70, ' '));
  std::int32_t mode = 0;
  const fw::list_item m[] = {fw::int_item(mode)};
  u.read_items(1, m);
  EXPECT_EQ(mode, 7);
  double a = 0, b = 0;
  const fw::list_item ab[] = {fw::real_item(a), fw::real_item(b)};
  u.read_items(1, ab);  // the blank line is skipped
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(b, 2.5);
  // The 17th character is a blank, so the unterminated last line is read whole and padded.
  EXPECT_EQ(std::string(fw::view(u.read_text(1))).substr(0, 17), "last without end ");
  // At the end of the file read_items_or_eof returns false instead of throwing.
  EXPECT_FALSE(u.read_items_or_eof(1, ab));
  u.close(1);
}

TEST(Units, TextReadTakesTheFirstEightyCharactersOfOneLine) {
  scratch_dir dir;
  fw::unit_table u;
  // A 100-character line then an empty one: the extra 20 characters are dropped, not carried into
  // the next read.
  write_file("in.txt", std::string(100, 'x') + "\n\n");
  u.open(1, "in.txt", fw::unit_use::read);
  EXPECT_EQ(std::string(fw::view(u.read_text(1))), std::string(80, 'x'));
  EXPECT_EQ(std::string(fw::view(u.read_text(1))), std::string(80, ' '));  // blank line
  u.close(1);
}

// Each failure throws its number as status, the unit and its file, and gives
// the console program's diagnostic line, after the lines written before it are
// out.
TEST(Units, FailuresThrowNumberUnitAndFullPathAfterPendingLinesAreOut) {
  struct {
    const char* what;
    std::function<void(fw::unit_table&)> action;
    int status;
    // Compared after the scratch directory's path is cut out of the actual diagnostic, so the text
    // does not depend on the temp directory.
    std::string diagnostic;  // without the scratch directory's path
  } cases[] = {
      {"end of file", [](fw::unit_table& u) { u.read_text(1); }, 24,
       "fitwave: severe (24): end-of-file during read, unit 1, file /in.txt"},
      {"free-form value",
       [](fw::unit_table& u) {
         std::int32_t v = 0;
         const fw::list_item item[] = {fw::int_item(v)};
         u.read_items(2, item);
       },
       59, "fitwave: severe (59): list-directed I/O syntax error, unit 2, file /bad.txt"},
      {"refusal", [](fw::unit_table& u) { u.refuse(1, "no good"); }, 1,
       "fitwave: error: no good, unit 1, file /in.txt"},
      {"open", [](fw::unit_table& u) { u.open(3, "no/dir/w.txt", fw::unit_use::write); }, 29,
       "fitwave: severe (29): file not found, unit 3, file /no/dir/w.txt"},
      {"blank name", [](fw::unit_table& u) { u.open(3, "      ", fw::unit_use::write); }, 43,
       "fitwave: severe (43): file name specification error, unit 3, file "},
      {"long name", [](fw::unit_table& u) { u.open(3, std::string(300, 'n'), fw::unit_use::write); },
       43, "fitwave: severe (43): file name specification error, unit 3, file /" + std::string(300, 'n')},
      {"failed write",
       [](fw::unit_table& u) {
         // /dev/full refuses writes; about a megabyte of lines forces the buffered output to reach
         // it, so the failure comes from a write_line or from close.
         u.open(3, "/dev/full", fw::unit_use::write);
         for (int i = 0; i < 100000; ++i) u.write_line(3, "0123456789");
         u.close(3);
       },
       38, "fitwave: severe (38): error during write, unit 3, file /dev/full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scratch_dir dir;
    // in.txt is empty, so its first read_text meets end of file; bad.txt holds "abc", which is not
    // an integer.
    write_file("in.txt", "");
    write_file("bad.txt", "abc\n");
    fw::unit_table u;
    u.open(1, "in.txt", fw::unit_use::read);
    u.open(2, "bad.txt", fw::unit_use::read);
    u.open(10, "out.txt", fw::unit_use::write);
    // Written before the failure; the check after the catch shows it is in out.txt while u is
    // still open.
    u.write_line(10, "kept");
    try {
      c.action(u);
      ADD_FAILURE() << "no failure";
    } catch (const fitwave::error& e) {
      EXPECT_EQ(e.status(), c.status);
      EXPECT_NE(e.place().unit, 0);
      // The thrown place names the same path the table reports for that unit.
      EXPECT_EQ(e.place().file, u.path(e.place().unit));
      std::string d = fw::console_diagnostic(e);
      const std::string root = dir.path().string();
      // Cuts the scratch root out of the diagnostic so it can be compared with the fixed strings
      // above.
      if (auto at = d.find(root); at != std::string::npos) d.erase(at, root.size());
      EXPECT_EQ(d, c.diagnostic);
    }
    EXPECT_EQ(read_file("out.txt"), "kept\r\n");
  }
}

// Two runs' tables share nothing: each reads its own file from its own place.
TEST(Units, TablesAreIndependent) {
  scratch_dir dir;
  write_file("in.txt", "first\nsecond\n");
  // Both tables open in.txt as unit 1, each with its own position: a reaches the end after two
  // lines while b still reads the first.
  fw::unit_table a, b;
  a.open(1, "in.txt", fw::unit_use::read);
  b.open(1, "in.txt", fw::unit_use::read);
  EXPECT_EQ(fw::view(a.read_text(1)).substr(0, 6), "first ");
  EXPECT_EQ(fw::view(a.read_text(1)).substr(0, 7), "second ");
  EXPECT_EQ(fw::view(b.read_text(1)).substr(0, 6), "first ");
  EXPECT_THROW(a.read_text(1), fitwave::error);
}

}  // namespace
