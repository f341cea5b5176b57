// The pieces of the JSON documents the commands hand to their plotting scripts.
#pragma once
#include <string>
#include <vector>

namespace fwt {

// A JSON string: quotes, backslashes and control characters escaped.
std::string json_string(const std::string& s);
// A number with enough digits for a plot; a value that is not finite is null.
std::string json_number(double v);
// An array of such numbers.
std::string json_array(const std::vector<double>& v);

}  // namespace fwt
