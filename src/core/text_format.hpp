// printf-style formatting into a std::string, for messages and reports: the
// library's own (fitwave/text.hpp), under the engine's name.
#pragma once
#include "fitwave/text.hpp"

namespace fw {

using fitwave::format;

}  // namespace fw
