// How each record format shows itself in its first lines; kind_of_record
// asks them in turn. Each lives beside its format's reader.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace fitwave {

bool esm_layout(const std::vector<std::string>& lines);
bool cosmos_layout(const std::vector<std::string>& lines);
bool smc_layout(const std::vector<std::string>& lines);
bool time_table_layout(const std::vector<std::string>& lines);

// Whether the last of `rows` (indices of data lines) starts with a time on
// the even grid of the first fields of the rows before it: such a row is
// whole in time, even without a line end after it.
bool last_time_on_grid(const std::vector<std::string>& lines, const std::vector<std::size_t>& rows);

}  // namespace fitwave
