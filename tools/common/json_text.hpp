// The JSON documents the commands hand to their plotting scripts.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace fwt {

// Fields keep the order they are set in, so a document reads as it is built.
using json = nlohmann::ordered_json;

// A number with the seven significant digits a plot needs; a value that is
// not finite is null.
json plot_number(double v);
// An array of such numbers.
json plot_numbers(const std::vector<double>& v);

// The document as the plotting scripts read it, one top-level field a line.
// Bytes of a string that are not UTF-8 become U+FFFD.
std::string json_document(const json& fields);

}  // namespace fwt
