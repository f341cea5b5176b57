// An in-memory line source for exercising the free-form reader.
#pragma once
#include <string>
#include <vector>

#include "textio/freeform.hpp"

namespace fwtest {

class memory_lines final : public fw::line_reader {
 public:
  explicit memory_lines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  fw::line_status next_line(std::string_view& line) override {
    if (next_ == lines_.size()) return fw::line_status::end_of_file;
    line = lines_[next_++];
    return fw::line_status::ok;
  }
  std::size_t consumed() const { return next_; }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

}  // namespace fwtest
