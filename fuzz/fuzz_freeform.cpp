// Fuzz target: free-form reads (read_list) over an in-memory line source.
//
// Input: byte 0 chooses how many entries the read list has (0 to 4), the next
// bytes choose each entry (integer, real, or a run of 0 to 8 reals); the rest
// is the text, split into lines like a file (LF ends a line, a CR before it is
// dropped). The same list is read again and again until the text runs out or a
// read fails. Every entry has storage of exactly its own size, so a value
// stored outside its entry is a heap overflow.
//
// Each blank-separated token of the text is also converted on its own and the
// result checked against the C library: a token parse_integer accepts must be
// what strtoll reads, and one parse_real accepts must be what strtod reads
// once a D exponent is written as E.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "driver/fpmode.hpp"
#include "textio/freeform.hpp"

namespace {

class memory_lines final : public fw::line_reader {
 public:
  explicit memory_lines(std::string_view text) : text_(text) {}
  fw::line_status next_line(std::string_view& line) override {
    if (pos_ >= text_.size()) return fw::line_status::end_of_file;
    std::size_t nl = text_.find('\n', pos_);
    std::size_t end = nl == std::string_view::npos ? text_.size() : nl;
    std::size_t next = nl == std::string_view::npos ? text_.size() : nl + 1;
    if (end > pos_ && text_[end - 1] == '\r') --end;
    line = text_.substr(pos_, end - pos_);
    pos_ = next;
    return fw::line_status::ok;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool is_int_token(std::string_view t) {
  std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  if (i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

void check_integer_token(std::string_view t) {
  std::int32_t v = 0;
  fw::list_status st = fw::parse_integer(t, v);
  if (!is_int_token(t)) {
    if (st == fw::list_status::ok) std::abort();  // accepted a non-integer
    return;
  }
  std::string s(t);
  errno = 0;
  long long want = std::strtoll(s.c_str(), nullptr, 10);
  bool fits = errno == 0 && want >= INT32_MIN && want <= INT32_MAX;
  if (fits != (st == fw::list_status::ok)) std::abort();
  if (fits && v != want) std::abort();
}

void check_real_token(std::string_view t) {
  double v = 0.0;
  if (fw::parse_real(t, v) != fw::list_status::ok) return;
  std::string s(t);
  for (char& c : s)
    if (c == 'd' || c == 'D') c = 'e';
  char* end = nullptr;
  double want = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) std::abort();  // accepted more than a number
  if (std::memcmp(&v, &want, sizeof v) != 0) std::abort();
}

void check_tokens(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::strchr(" \t\r\n,/", text[i])) ++i;
    std::size_t b = i;
    while (i < text.size() && !std::strchr(" \t\r\n,/", text[i])) ++i;
    if (i > b && i - b <= 64) {
      std::string_view tok = text.substr(b, i - b);
      if (tok.find('\0') != std::string_view::npos) continue;
      check_integer_token(tok);
      check_real_token(tok);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fw::enable_flush_to_zero();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::size_t pos = 0;
  const int entries = data[pos++] % 5;

  std::vector<std::unique_ptr<std::int32_t[]>> ints;
  std::vector<std::unique_ptr<double[]>> reals;
  std::vector<fw::list_item> items;
  for (int e = 0; e < entries && pos < size; ++e) {
    const std::uint8_t b = data[pos++];
    switch (b % 3) {
      case 0:
        ints.emplace_back(new std::int32_t[1]);
        items.push_back(fw::int_item(ints.back()[0]));
        break;
      case 1:
        reals.emplace_back(new double[1]);
        items.push_back(fw::real_item(reals.back()[0]));
        break;
      default: {
        const std::int64_t count = (b / 3) % 9;
        reals.emplace_back(new double[count]);
        items.push_back(fw::reals_item(reals.back().get(), count));
        break;
      }
    }
  }

  std::string_view text(reinterpret_cast<const char*>(data) + pos, size - pos);
  memory_lines in(text);
  // Each read consumes at least one line, so this ends.
  while (fw::read_list(in, items) == fw::list_status::ok) {
  }
  check_tokens(text);
  return 0;
}
