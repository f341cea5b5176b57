// Stops with a handler installed (as the fuzz targets run fitwave in-process):
// the handler sees the status and the diagnostic line after every pending line
// is out, and reset_units leaves every unit closed for a fresh run.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "records/units.hpp"
#include "support/scratch_dir.hpp"

namespace {

using fwtest::read_file;
using fwtest::scratch_dir;
using fwtest::write_file;

// Thrown by the installed handler so each test can catch the stop as an exception, where the
// default would end the process.
struct stopped {
  int status;
  std::string diagnostic;
};

// The diagnostic is copied because a string_view does not own its characters.
void throw_stopped(int status, std::string_view diagnostic) {
  throw stopped{status, std::string(diagnostic)};
}

// Installs the throwing handler for one test and restores the default after.
struct handler_scope {
  // The destructor restores the default handler and closes every unit, so the next case starts
  // with none open.
  handler_scope() { fw::set_stop_handler(&throw_stopped); }
  ~handler_scope() {
    fw::set_stop_handler(nullptr);
    fw::reset_units();
  }
};

TEST(StopHandler, EveryKindOfStopReachesTheHandlerAfterPendingLinesAreOut) {
  struct {
    const char* what;
    std::function<void()> action;
    int status;
    std::string diagnostic;  // the line without the scratch directory's path
  } cases[] = {
      {"end of file", [] { fw::read_text(1); }, 24,
       "fitwave: severe (24): end-of-file during read, unit 1, file /in.txt\n"},
      {"free-form value",
       [] {
         std::int32_t v = 0;
         const fw::list_item item[] = {fw::int_item(v)};
         fw::read_items(2, item);
       },
       59, "fitwave: severe (59): list-directed I/O syntax error, unit 2, file /bad.txt\n"},
      {"refusal", [] { fw::refuse(1, "no good"); }, 1,
       "fitwave: error: no good, unit 1, file /in.txt\n"},
      {"open", [] { fw::open_unit(3, "no/dir/w.txt", fw::unit_use::write); }, 29,
       "fitwave: severe (29): file not found, unit 3, file /no/dir/w.txt\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Relative names resolve inside dir, whose path then appears in each diagnostic.
    scratch_dir dir;
    handler_scope handler;
    write_file("in.txt", "");
    write_file("bad.txt", "abc\n");
    fw::open_unit(1, "in.txt", fw::unit_use::read);
    fw::open_unit(2, "bad.txt", fw::unit_use::read);
    fw::open_unit(10, "out.txt", fw::unit_use::write);
    fw::write_line(10, "kept");
    try {
      c.action();
      ADD_FAILURE() << "no stop";
    } catch (const stopped& s) {
      EXPECT_EQ(s.status, c.status);
      std::string d = s.diagnostic;
      std::string root = dir.path().string();
      // Removing the directory's path leaves file names such as /in.txt, so the expected text
      // holds on any machine.
      if (auto at = d.find(root); at != std::string::npos) d.erase(at, root.size());
      EXPECT_EQ(d, c.diagnostic);
    }
    // handler_scope has not reset the units yet. The kept line, with its CRLF ending, must
    // therefore have been written before the handler ran.
    EXPECT_EQ(read_file("out.txt"), "kept\r\n");
  }
}

TEST(StopHandler, ResetUnitsClosesEveryFileAndAUnitReadsAgainFromTheStart) {
  scratch_dir dir;
  handler_scope handler;
  write_file("in.txt", "first\nsecond\n");
  fw::open_unit(1, "in.txt", fw::unit_use::read);
  fw::open_unit(10, "out.txt", fw::unit_use::write);
  // This line stays buffered; the reset discards it, so out.txt ends up empty.
  fw::write_line(10, "dropped: never flushed before the reset");
  // The read record has blanks after its text, so its first six characters include a trailing
  // space.
  EXPECT_EQ(fw::view(fw::read_text(1)).substr(0, 6), "first ");
  fw::reset_units();
  EXPECT_EQ(read_file("out.txt"), "");
  EXPECT_EQ(fw::unit_path(1), "");  // closed and forgotten

  fw::open_unit(1, "in.txt", fw::unit_use::read);
  EXPECT_EQ(fw::view(fw::read_text(1)).substr(0, 6), "first ");
  EXPECT_EQ(fw::view(fw::read_text(1)).substr(0, 7), "second ");
  // The third read hits end of file, which stops through the handler.
  EXPECT_THROW(fw::read_text(1), stopped);
}

TEST(StopHandlerDeathTest, WithoutAHandlerAStopEndsTheProcess) {
  scratch_dir dir;
  fw::set_stop_handler(&throw_stopped);
  // Setting nullptr after a handler restores the default, which exits with the status as code and
  // writes the diagnostic that EXPECT_EXIT matches.
  fw::set_stop_handler(nullptr);
  write_file("in.txt", "");
  EXPECT_EXIT(
      {
        fw::open_unit(1, "in.txt", fw::unit_use::read);
        fw::read_text(1);
      },
      testing::ExitedWithCode(24), "severe \\(24\\): end-of-file during read, unit 1");
}

}  // namespace
