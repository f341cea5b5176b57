// Whole-file text input and output (fitwave/text.hpp) and the failure of a
// file that cannot be read, written or used.
#pragma once
#include <string>

#include "fitwave/error.hpp"
#include "fitwave/text.hpp"

namespace fitwave {

// A file that cannot be read or written, or whose content is refused. The
// message names the file and, where there is one, the line.
inline error file_error(const std::string& message) { return error(error_kind::io, message); }

}  // namespace fitwave
