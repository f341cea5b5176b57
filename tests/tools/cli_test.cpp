// The companion commands' option readers: numbers reach the settings exactly
// as fitwave reads them, and a wrong command line is a usage_error.
#include "common/cli.hpp"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct settings {
  double period = 0.02;  // [s]
  int points = 50;
  double low = 0.9, high = 1.3;
  std::optional<std::pair<double, double>> range;  // [s]
  std::optional<double> t1;                        // [s]
  double damping = 0.05;                           // fraction of critical
  std::vector<double> extra = {5.0};               // [%]
};

// Parses `args` into fresh settings; false when the help was asked for.
bool parse(std::vector<std::string> args, settings& s) {
  CLI::App app;
  fwt::describe(app, "usage: test [options]", "about", "footer\n");
  fwt::add_number(app, "--period", s.period, "a period");
  fwt::add_count(app, "--points", s.points, "points");
  fwt::add_pair(app, "--band", s.low, s.high, "limits");
  fwt::add_pair(app, "--range", s.range, "periods");
  fwt::add_number(app, "--t1", s.t1, "period");
  fwt::add_damping_percent(app, "--damping", s.damping, "per cent");
  fwt::add_list(app, "--extra", s.extra, "per cent");
  args.insert(args.begin(), "test");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return fwt::parse_command_line(app, static_cast<int>(argv.size()), argv.data(), " (none taken)");
}

// Every number reaches its field as the double fitwave's reader gives,
// whatever CLI11 makes of the text in between.
TEST(CommandLine, NumbersAreFitwavesToTheBit) {
  const std::pair<const char*, double> cases[] = {
      {"0.1", 0.1}, {"1.0D-1", 0.1}, {"1.0d-1", 0.1}, {"2.5E-3", 2.5e-3}, {"1.0000000000000002", 1.0000000000000002},
      {"-3", -3.0}, {"4.9406564584124654e-324", 4.9406564584124654e-324}, {"1.7976931348623157e308", 1.7976931348623157e308}};
  for (const auto& [text, value] : cases) {
    settings s;
    ASSERT_TRUE(parse({"--period", text}, s)) << text;
    EXPECT_EQ(s.period, value) << text;
    settings attached;
    ASSERT_TRUE(parse({std::string("--period=") + text}, attached)) << text;
    EXPECT_EQ(attached.period, value) << text;
  }
}

TEST(CommandLine, FieldsKeepTheirDefaultsAndTakeTheLastValueGiven) {
  settings s;
  ASSERT_TRUE(parse({"--points", "20", "--points=30", "--band", "0.8D0,1.4", "--range", "0.1,2", "--t1", "1",
                     "--damping", "7", "--extra", "2,10", "--extra=20"},
                    s));
  EXPECT_EQ(s.points, 30);
  EXPECT_EQ(s.low, 0.8);
  EXPECT_EQ(s.high, 1.4);
  EXPECT_EQ(s.range, std::pair(0.1, 2.0));
  EXPECT_EQ(s.t1, 1.0);
  EXPECT_EQ(s.damping, 0.07);
  EXPECT_EQ(s.extra, (std::vector<double>{5.0, 2.0, 10.0, 20.0}));
  settings untouched;
  ASSERT_TRUE(parse({}, untouched));
  EXPECT_EQ(untouched.period, 0.02);
  EXPECT_EQ(untouched.damping, 0.05);
  EXPECT_FALSE(untouched.range || untouched.t1);
}

// The help shows each default as the bound field holds it, and the damping
// fraction in the per cent its option takes.
TEST(CommandLine, HelpShowsTheFieldsDefaults) {
  settings s;
  s.period = 0.05;
  testing::internal::CaptureStdout();
  const bool carry_on = parse({"--points", "20", "--help"}, s);
  const std::string help = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(carry_on);  // nothing is to be done after the help
  for (const char* line : {"usage: test [options]\n\nabout\n", "  --period X              a period (default 0.05)\n",
                           "  --band A,B              limits (default 0.9,1.3)\n",
                           "  --damping P             per cent (default 5)\n", "  --range A,B             periods\n",
                           "  -h,--help               this text\n\nfooter\n"})
    EXPECT_NE(help.find(line), std::string::npos) << line << " not in\n" << help;
}

TEST(CommandLine, WrongCommandLinesAreUsageErrors) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--period", "one"}, "option --period: 'one' is not a number"},
      {{"--points", "2.5"}, "option --points: '2.5' is not a whole number"},
      {{"--points", "0x10"}, "option --points: '0x10' is not a whole number"},
      {{"--band", "0.9"}, "option --band takes two numbers as A,B"},
      {{"--range", "1,2,3"}, "option --range takes two numbers as A,B"},
      {{"--damping", "0.05"}, "--damping 0.05 % is below 0.5 %: the damping ratio is in per cent"},
      {{"--damping", "31"}, "--damping 31 % is above 30 %"},
      {{"--period"}, "option --period needs a value"},
      {{"--periods=1"}, "unknown option --periods (see --help)"},
      {{"stray"}, "unexpected argument 'stray' (none taken)"},
  };
  for (const auto& [args, message] : cases) {
    settings s;
    try {
      parse(args, s);
      ADD_FAILURE() << message << ": taken";
    } catch (const fitwave::error& e) {
      EXPECT_EQ(e.kind(), fitwave::error_kind::usage) << e.what();
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
