/*
 * Formats printf-style into a std::string, trying a 512-byte buffer first and formatting a second
 * time into an exactly sized string when the output is longer.
 */
#include "core/text_format.hpp"

#include <cstdarg>
#include <cstdio>

namespace fitwave {

std::string format(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, n);
  // One extra byte for the terminator vsnprintf writes; it is resized away after.
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  va_start(ap, fmt);
  std::vsnprintf(out.data(), out.size(), fmt, ap);
  va_end(ap);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

}  // namespace fitwave
