// The accelerogram readers (fitwave/records.hpp) and how they refuse a file.
#pragma once
#include <string>

#include "fitwave/error.hpp"
#include "fitwave/records.hpp"

namespace fitwave {

// A file that cannot be imported: fitwave::error (io) whose message and
// place name the line.
error import_error(int line, const std::string& what);

}  // namespace fitwave
