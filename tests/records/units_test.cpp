/*
 * These tests drive the numbered-unit file interface inside a scratch directory and then inspect
 * the resulting files with read_file or stat. A unit is opened by number with a name and a use,
 * then read or written line by line, then closed. Written lines end in CR LF. Reads take
 * 80-character blank-padded text or list-directed items. Each failure ends the process, with the
 * error number as its exit status and one diagnostic line naming the unit and the file's full
 * path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "records/units.hpp"
#include "support/scratch_dir.hpp"

namespace {

using fwtest::read_file;
using fwtest::scratch_dir;
using fwtest::write_file;
using testing::ExitedWithCode;

// The old file is longer than everything written afterwards, so the final comparison also shows
// that no old bytes survive past the last new line.
TEST(Units, WrittenLinesEndInCrLfAndReplaceOldContentFromTheFirstLine) {
  scratch_dir dir;
  write_file("out.txt", "old content that is longer than the new lines\r\nsecond\r\n");
  // The name has blanks around it, yet the lines land in out.txt, so leading and trailing blanks
  // are dropped from the name.
  fw::open_unit(10, "  out.txt  ", fw::unit_use::write);
  EXPECT_EQ(read_file("out.txt").substr(0, 3), "old");  // opening alone empties nothing
  fw::write_line(10, "abc");
  fw::write_line(10, "");
  // Free text is written with one leading blank, giving " >>>> done". The empty write_line before
  // it gives a bare CR LF line.
  fw::write_free_text(10, ">>>> done");
  fw::close_unit(10);
  EXPECT_EQ(read_file("out.txt"), "abc\r\n\r\n >>>> done\r\n");
}

TEST(Units, OpenCreatesAMissingFileEmpty) {
  scratch_dir dir;
  // Opening a file that does not exist for reading creates it with size zero instead of failing.
  fw::open_unit(1, "new.txt", fw::unit_use::read);
  fw::close_unit(1);
  struct stat st;
  ASSERT_EQ(::stat("new.txt", &st), 0);
  EXPECT_EQ(st.st_size, 0);
}

TEST(Units, ReadsLfAndCrLfLinesAndALastLineWithoutLineFeed) {
  scratch_dir dir;
  // The input mixes a CR LF line, an LF line, an empty line, another CR LF line and a last line
  // that has no line feed.
  write_file("in.txt", "title line\r\n  7  mode\n\n1.5, 2.5\r\nlast without end");
  fw::open_unit(1, "in.txt", fw::unit_use::read);
  fw::text80 title = fw::read_text(1);
  // "title line" is 10 characters, so 70 blanks pad it to 80, and the CR does not appear in the
  // text.
  EXPECT_EQ(std::string(fw::view(title)), "title line" + std::string(70, ' '));
  std::int32_t mode = 0;
  const fw::list_item m[] = {fw::int_item(mode)};
  // Only the one requested integer is taken from "  7  mode"; the word after it on the same line
  // causes no error.
  fw::read_items(1, m);
  EXPECT_EQ(mode, 7);
  double a = 0, b = 0;
  const fw::list_item ab[] = {fw::real_item(a), fw::real_item(b)};
  fw::read_items(1, ab);  // the blank line is skipped
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(b, 2.5);
  // The unterminated last line still reads as a full text, padded with blanks.
  EXPECT_EQ(std::string(fw::view(fw::read_text(1))).substr(0, 17), "last without end ");
  // At end of file this call returns false instead of stopping the run, which is what read_text
  // does on an empty file.
  EXPECT_FALSE(fw::read_items_or_eof(1, ab));
  fw::close_unit(1);
}

TEST(Units, TextReadTakesTheFirstEightyCharactersOfOneLine) {
  scratch_dir dir;
  write_file("in.txt", std::string(100, 'x') + "\n\n");
  fw::open_unit(1, "in.txt", fw::unit_use::read);
  // Only 80 of the 100 characters are kept. The other 20 are dropped with the rest of their line,
  // so the next read gets the empty line and not the leftover characters.
  EXPECT_EQ(std::string(fw::view(fw::read_text(1))), std::string(80, 'x'));
  EXPECT_EQ(std::string(fw::view(fw::read_text(1))), std::string(80, ' '));  // blank line
  fw::close_unit(1);
}

// Each failure stops the run with its number as exit status and one diagnostic line.
TEST(UnitsDeathTest, FailuresStopWithNumberUnitAndFullPath) {
  scratch_dir dir;
  // The files are opened by relative name, but each expected diagnostic names them by this
  // absolute directory path.
  const std::string here = dir.path().string();
  write_file("empty.txt", "");
  write_file("word.txt", "abc\n");
  EXPECT_EXIT(
      {
        fw::open_unit(2, "empty.txt", fw::unit_use::read);
        fw::read_text(2);
      },
      ExitedWithCode(24), "^fitwave: severe \\(24\\): end-of-file during read, unit 2, file " + here + "/empty.txt\n$");
  // "abc" where an integer is expected is a list-directed syntax error, number 59.
  EXPECT_EXIT(
      {
        fw::open_unit(1, "word.txt", fw::unit_use::read);
        std::int32_t v;
        const fw::list_item item[] = {fw::int_item(v)};
        fw::read_items(1, item);
      },
      ExitedWithCode(59), "severe \\(59\\): list-directed I/O syntax error, unit 1, file " + here + "/word.txt");
  // Opening for write inside directories that do not exist is error 29.
  EXPECT_EXIT(fw::open_unit(3, "no/such/dir/w.txt", fw::unit_use::write), ExitedWithCode(29),
              "severe \\(29\\): file not found, unit 3, file " + here + "/no/such/dir/w.txt");
  // A name of blanks only is error 43, and its message carries no file path.
  EXPECT_EXIT(fw::open_unit(3, "      ", fw::unit_use::write), ExitedWithCode(43),
              "severe \\(43\\): file name specification error, unit 3");
  EXPECT_EXIT(fw::open_unit(3, std::string(300, 'n'), fw::unit_use::write), ExitedWithCode(43),
              "severe \\(43\\)");
}

TEST(UnitsDeathTest, LinesWrittenBeforeAStopAreKept) {
  scratch_dir dir;
  write_file("empty.txt", "");
  EXPECT_EXIT(
      {
        fw::open_unit(10, "echo.txt", fw::unit_use::write);
        fw::write_line(10, "kept");
        fw::open_unit(2, "empty.txt", fw::unit_use::read);
        fw::read_text(2);
      },
      ExitedWithCode(24), "unit 2");
  // EXPECT_EXIT runs the block in a child process. The line the child wrote to unit 10 before
  // stopping on unit 2 is still in echo.txt once the child has exited.
  EXPECT_EQ(read_file("echo.txt"), "kept\r\n");
}

TEST(UnitsDeathTest, AFailedWriteIsErrorThirtyEight) {
  scratch_dir dir;
  // On Linux, /dev/full accepts the open but fails every write. The loop writes far more than a
  // small buffer holds. close_unit is included, so a failure that only shows up at close still has
  // to give 38.
  EXPECT_EXIT(
      {
        fw::open_unit(3, "/dev/full", fw::unit_use::write);
        for (int i = 0; i < 100000; ++i) fw::write_line(3, "0123456789");
        fw::close_unit(3);
      },
      ExitedWithCode(38), "severe \\(38\\): error during write, unit 3, file /dev/full");
}

}  // namespace
