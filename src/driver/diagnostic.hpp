// The console program's diagnostic line for a failure of its run.
#pragma once
#include <string>

#include "fitwave/error.hpp"

namespace fw {

// "fitwave: severe (N): <message>" for a run-time I/O fault on a numbered
// unit, "fitwave: error: <message>" for anything else; without the line end.
// The program ends with e.status().
std::string console_diagnostic(const fitwave::error& e);

}  // namespace fw
