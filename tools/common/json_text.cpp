#include "common/json_text.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/library.hpp"

namespace fwt {

json plot_number(double v) {
  if (!std::isfinite(v)) return nullptr;
  // The double nearest the rounded decimal, which the writer gives back as
  // those few digits.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.7g", v);
  return std::strtod(digits, nullptr);
}

json plot_numbers(const std::vector<double>& v) {
  json a = json::array();
  for (double x : v) a.push_back(plot_number(x));
  return a;
}

std::string json_document(const json& fields) {
  auto text = [](const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); };
  std::string out = "{";
  const char* separator = "\n  ";
  for (const auto& [key, value] : fields.items()) {
    out += separator + text(json(key)) + ": " + text(value);
    separator = ",\n  ";
  }
  return out + "\n}\n";
}

}  // namespace fwt
