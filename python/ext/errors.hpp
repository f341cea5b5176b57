// An argument refused in Python before the engine sees it: ValueError with
// status 2, as the commands exit on a wrong command line. The message reads
// like theirs ("dt = 0 s: the sampling interval must be greater than 0 s").
#pragma once
#include <stdexcept>

namespace fwpy {

struct refused : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

}  // namespace fwpy
