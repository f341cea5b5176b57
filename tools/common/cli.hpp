// Command-line handling shared by the companion commands: their CLI11
// parsers read numbers as fitwave reads them and refuse a wrong command line
// with fitwave's messages.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fitwave/error.hpp"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace fwt {

// A command line that cannot be carried out: wrong option, missing or
// impossible value. The commands print the message and exit with status 2.
struct usage_error : fitwave::error {
  explicit usage_error(const std::string& message) : fitwave::error(fitwave::error_kind::usage, message) {}
};

// Runs a command's body: a fitwave::error prints "NAME: error: MESSAGE" and
// gives its status (2 for usage), any other failure the same and status 1.
int run_command(const char* name, int (*body)(int, char**), int argc, char** argv);

// Converts a number written the way fitwave reads numbers (E or D exponent).
// The `what` names the value in the message of the usage_error thrown.
double parse_number(std::string_view text, std::string_view what);
int parse_count(std::string_view text, std::string_view what);

// The help of a command: `usage` first, then `about`, the options (each with
// the default its bound field holds), then `footer`.
void describe(CLI::App& app, std::string usage, std::string about, std::string footer);

// Parses the command line. False when the help was asked for: it is then
// printed and nothing else is to be done. Arguments no option takes are
// refused: an option as unknown, anything else as unexpected, followed by
// `stray_note` (what the command takes instead).
bool parse_command_line(CLI::App& app, int argc, char** argv, std::string_view stray_note);

// Options whose values are read as fitwave reads numbers ("1.5D-2"), bound to
// their field: the help shows what the field holds as the default.
CLI::Option* add_number(CLI::App& app, const std::string& names, double& field, const std::string& help);
CLI::Option* add_number(CLI::App& app, const std::string& names, std::optional<double>& field,
                        const std::string& help);
CLI::Option* add_count(CLI::App& app, const std::string& names, int& field, const std::string& help);
// "A,B": two numbers into two fields.
CLI::Option* add_pair(CLI::App& app, const std::string& names, double& first, double& second,
                      const std::string& help);
CLI::Option* add_pair(CLI::App& app, const std::string& names, std::optional<std::pair<double, double>>& field,
                      const std::string& help);
// A damping ratio given in per cent (0.5 to 30) into a field that holds a
// fraction of critical.
CLI::Option* add_damping_percent(CLI::App& app, const std::string& names, double& fraction,
                                 const std::string& help);
// "A,B,C...": every number of every occurrence, in order.
CLI::Option* add_list(CLI::App& app, const std::string& names, std::vector<double>& values,
                      const std::string& help);

}  // namespace fwt
