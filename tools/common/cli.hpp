// Command-line handling shared by the companion commands.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fitwave/error.hpp"

namespace fwt {

// A command line that cannot be carried out: wrong option, missing or
// impossible value. The commands print the message and exit with status 2.
struct usage_error : fitwave::error {
  explicit usage_error(const std::string& message) : fitwave::error(fitwave::error_kind::usage, message) {}
};

// Walks the arguments one by one. Options take their value either attached
// ("--sds=1.0") or as the next argument ("--sds 1.0", "-o file").
class arg_walker {
 public:
  arg_walker(int argc, char** argv);
  // Moves to the next argument; false when none is left.
  bool next();
  // The current argument as typed (without an attached "=value").
  const std::string& current() const { return name_; }
  bool is(std::string_view option) const { return name_ == option; }
  bool is_option() const { return name_.size() > 1 && name_[0] == '-'; }
  // The value of the current option; usage_error when it has none.
  std::string value();
  // The value read as a real number or an integer.
  double number();
  int integer();
  // "A,B": two real numbers.
  std::pair<double, double> number_pair();
  // "A,B,C...": one or more real numbers.
  std::vector<double> number_list();
  // Refuses a value attached to an option that takes none ("--mce=1").
  void no_value() const;

 private:
  std::vector<std::string> args_;
  std::size_t pos_ = 0;
  std::string name_;
  std::string attached_;
  bool has_attached_ = false;
};

// Runs a command's body: a fitwave::error prints "NAME: error: MESSAGE" and
// gives its status (2 for usage), any other failure the same and status 1.
int run_command(const char* name, int (*body)(int, char**), int argc, char** argv);

// Converts a number written the way fitwave reads numbers (E or D exponent).
// The `what` names the value in the message of the usage_error thrown.
double parse_number(std::string_view text, std::string_view what);
int parse_count(std::string_view text, std::string_view what);

}  // namespace fwt
