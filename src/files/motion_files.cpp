// Target tables and wave files read and written for library callers: the same
// layouts and free-form reading as the console program's files, without its
// numbered units.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/constants.hpp"
#include "fitwave/fitwave.hpp"
#include "fitwave/records.hpp"
#include "textio/freeform.hpp"
#include "textio/layout.hpp"

namespace fitwave {

namespace {

// The lines of a whole file, LF or CR LF ended, with the number of the line
// last handed out for messages.
class file_lines final : public fw::line_reader {
 public:
  // `path` names the text in messages.
  file_lines(const std::string& path, std::string text) : path_(path), text_(std::move(text)) {}
  fw::line_status next_line(std::string_view& line) override {
    if (pos_ >= text_.size()) return fw::line_status::end_of_file;
    std::size_t nl = text_.find('\n', pos_);
    std::size_t end = nl == std::string::npos ? text_.size() : nl;
    line = std::string_view(text_).substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = nl == std::string::npos ? text_.size() : nl + 1;
    ++line_no_;
    return fw::line_status::ok;
  }
  // Reads the items; false at the end of the file when `eof_ok`.
  bool read(std::span<const fw::list_item> items, const char* what, bool eof_ok = false) {
    switch (fw::read_list(*this, items)) {
      case fw::list_status::ok: return true;
      case fw::list_status::end_of_file:
        if (eof_ok) return false;
        fail(24, std::string("the file ends before ") + what);
      case fw::list_status::syntax_error: fail(59, std::string("not a number where ") + what + " belongs");
      case fw::list_status::conversion_error: fail(64, what + std::string(" out of range"));
      case fw::list_status::read_error: fail(39, "read error");
    }
    fail(39, "read error");
  }
  // A value refused (number 0) or a run-time I/O fault of that number.
  [[noreturn]] void fail(int number, const std::string& what) const {
    throw error(number == 0 ? error_kind::bad_input : error_kind::io,
                path_ + ", line " + std::to_string(line_no_) + ": " + what, error_place::in_file(path_, line_no_), what,
                number);
  }

 private:
  std::string path_;
  std::string text_;
  std::size_t pos_ = 0;
  int line_no_ = 0;
};

std::string whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    const std::string why = exists ? "permission denied" : "no such file";
    throw error(error_kind::io, "cannot open " + path + ": " + why, error_place::in_file(path), why, exists ? 9 : 29);
  }
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

target_spectrum read_target_rows(file_lines& in) {
  target_spectrum t;
  std::string_view title;
  if (in.next_line(title) != fw::line_status::ok) in.fail(24, "the file is empty; a title line comes first");
  t.title = fw::trimmed(fw::to_text80(title));
  for (;;) {
    double period = 0.0, sa = 0.0;
    const fw::list_item row[] = {fw::real_item(period), fw::real_item(sa)};
    if (!in.read(row, "a (period, Sa) row", true)) break;
    if (static_cast<std::int64_t>(t.period.size()) == fw::ARRAY_CAPACITY)
      in.fail(0, "the target table has more than " + std::to_string(fw::ARRAY_CAPACITY) + " rows");
    t.period.push_back(period);
    t.sa.push_back(sa);
  }
  return t;
}

}  // namespace

target_spectrum read_target(const std::string& path) {
  file_lines in(path, whole_file(path));
  return read_target_rows(in);
}

target_spectrum read_target_text(const std::string& text, const std::string& name) {
  file_lines in(name, text);
  return read_target_rows(in);
}

motion read_wave(const std::string& path) {
  file_lines in(path, whole_file(path));
  std::int32_t count = 0;
  motion m;
  const fw::list_item n[] = {fw::int_item(count)};
  in.read(n, "the sample count");
  if (count < 0 || count > fw::ARRAY_CAPACITY)
    in.fail(0, "the sample count " + std::to_string(count) + " is not from 0 to " +
                   std::to_string(fw::ARRAY_CAPACITY));
  const fw::list_item dt[] = {fw::real_item(m.dt)};
  in.read(dt, "the sampling interval dt");
  if (!(m.dt > 0.0)) in.fail(0, "the sampling interval dt must be greater than 0 s");
  m.acc.assign(static_cast<std::size_t>(count), 0.0);
  const fw::list_item samples[] = {fw::reals_item(m.acc.data(), count)};
  if (count > 0) in.read(samples, "the last of the count's samples");
  return m;
}

std::string wave_file_text(const motion& m, wave_layout layout) {
  std::string text, line;
  if (layout == wave_layout::imported) {
    // The count in I12 as fitwave writes it. fitwave's own F12.3 would turn a
    // dt of 0.0025 or 1/128 s into 0.003 or 0.008, so dt gets 8 decimals:
    // every dt of up to 8 decimals, and every binary fraction down to 1/256 s,
    // reads back as the same number. The samples get 6 decimals (a micro-gal):
    // well below the resolution of any strong-motion instrument (one count of
    // a K-NET record is about 0.001 gal), so converting loses nothing that was
    // recorded.
    text.reserve(28 + m.acc.size() * 15);
    fw::put_int(text, static_cast<long long>(m.acc.size()), 12);
    text += '\n';
    fw::put_fixed(text, m.dt, 12, 8);
    text += '\n';
    for (double a : m.acc) {
      fw::put_fixed(text, a, 14, 6);
      text += '\n';
    }
    return text;
  }
  fw::put_int(line, static_cast<long long>(m.acc.size()), 12);
  text += line + "\r\n";
  line.clear();
  if (layout == wave_layout::exact_dt) {
    // The shortest digits that read back to the same double, right-justified.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, m.dt);
    std::string digits(buf, r.ptr);
    fw::put_blanks(line, std::max(1, 12 - static_cast<int>(digits.size())));
    line += digits;
  } else {
    fw::put_fixed(line, m.dt, 12, 3);
  }
  text += line + "\r\n";
  for (double a : m.acc) {
    line.clear();
    fw::put_fixed(line, a, 12, 3);
    text += line + "\r\n";
  }
  return text;
}

void write_wave(const std::string& path, const motion& m, bool exact_dt) {
  const std::string text = wave_file_text(m, exact_dt ? wave_layout::exact_dt : wave_layout::fitwave);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush())
    throw error(error_kind::io, "cannot write " + path, error_place::in_file(path), "cannot write", 38);
}

}  // namespace fitwave
