// The files that describe a whole suite: manifest.csv, suite.txt and the
// data of its plot.
#pragma once
#include <string>
#include <vector>

#include "fitwave/fitwave.hpp"

namespace fwt {

// What the suite was made from, for the files that describe it.
struct suite_description {
  std::string target_path;
  std::vector<std::string> record_paths;  // empty for random phases
  const fitwave::suite_plan& plan;
  const fitwave::suite_result& result;
};

// Where motion `index` came from: "seed S" or the record's path.
std::string source_of(const suite_description& d, int index);

// The largest correlation that passes without a warning [-].
inline const double correlation_limit = fitwave::check_limits{}.correlation;

std::string manifest_text(const suite_description& d);
std::string suite_text(const suite_description& d);
std::string plot_data_json(const suite_description& d);

}  // namespace fwt
