// The library's diagnostics in the command's words.
#pragma once
#include <string>

#include "fitwave/fitwave.hpp"

namespace fwt {

// The diagnostic of a fitwave::error without the "fitwave: error: " the
// library starts it with, for "fitwave-suite: error: ..." in front.
inline std::string library_message(const fitwave::error& e) {
  const std::string what = e.what();
  for (const char* prefix : {"fitwave: error: ", "fitwave: "})
    if (what.rfind(prefix, 0) == 0) return what.substr(std::string(prefix).size());
  return what;
}

}  // namespace fwt
