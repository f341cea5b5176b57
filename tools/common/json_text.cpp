#include "common/json_text.hpp"

#include <cmath>

#include "common/library.hpp"

namespace fwt {

std::string json_string(const std::string& s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') q += '\\', q += c;
    else if (static_cast<unsigned char>(c) < 0x20) q += format("\\u%04x", c);
    else q += c;
  }
  return q + "\"";
}

std::string json_number(double v) { return std::isfinite(v) ? format("%.7g", v) : std::string("null"); }

std::string json_array(const std::vector<double>& v) {
  std::string out = "[";
  for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + json_number(v[i]);
  return out + "]";
}

}  // namespace fwt
