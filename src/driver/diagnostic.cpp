#include "driver/diagnostic.hpp"

namespace fw {

// The severe form only for I/O errors that carry both a nonzero I/O number and a nonzero unit.
std::string console_diagnostic(const fitwave::error& e) {
  if (e.kind() == fitwave::error_kind::io && e.io_number() != 0 && e.place().unit != 0)
    return "fitwave: severe (" + std::to_string(e.io_number()) + "): " + e.what();
  return std::string("fitwave: error: ") + e.what();
}

}  // namespace fw
