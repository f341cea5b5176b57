// How each record format shows itself in its first lines; kind_of_record
// asks them in turn. Each lives beside its format's reader.
#pragma once
#include <string>
#include <vector>

namespace fitwave {

bool esm_layout(const std::vector<std::string>& lines);
bool cosmos_layout(const std::vector<std::string>& lines);
bool smc_layout(const std::vector<std::string>& lines);
bool time_table_layout(const std::vector<std::string>& lines);

}  // namespace fitwave
