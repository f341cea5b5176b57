// The library's parts the commands stand on (code spectra, record readers,
// text files, a run's files, unit slips), under the commands' namespace.
#pragma once
#include <string>

#include "fitwave/codes.hpp"
#include "fitwave/error.hpp"
#include "fitwave/files.hpp"
#include "fitwave/fitwave.hpp"
#include "fitwave/records.hpp"
#include "fitwave/text.hpp"
#include "fitwave/units.hpp"

namespace fwt {

using namespace fitwave;

// A file the command cannot read, write or use; the message names it.
struct file_error : fitwave::error {
  explicit file_error(const std::string& message) : fitwave::error(fitwave::error_kind::io, message) {}
};

}  // namespace fwt
