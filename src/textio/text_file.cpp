/*
 * Reads whole files into lines, splits lines into fields, replaces a file through a temporary, and
 * wraps the layout and free-form parsers for the public API; each file failure throws file_error
 * naming the path and the system's reason.
 */
#include "textio/text_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "textio/freeform.hpp"
#include "textio/layout.hpp"

namespace fitwave {

text_lines read_text_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw file_error("cannot open " + path + ": " + std::strerror(errno));
  text_lines t;
  std::string line;
  while (std::getline(in, line)) {
    // getline meets the end of the file only on a last line without a line feed, so this ends
    // false then; an empty file leaves the default.
    t.last_line_ended = !in.eof();
    // Dropping one trailing CR makes CR LF and LF files give the same lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    t.lines.push_back(line);
  }
  if (in.bad()) throw file_error("cannot read " + path + ": " + std::strerror(errno));
  return t;
}

std::vector<std::string> read_lines(const std::string& path) { return read_text_lines(path).lines; }

std::vector<std::string_view> split_fields(std::string_view line) {
  std::vector<std::string_view> out;
  // Runs of separators count as one, so no field is empty: "1,,2" gives two fields.
  auto separator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; };
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && separator(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !separator(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

void write_file_atomically(const std::string& path, const std::string& content) {
  // The temporary sits beside the target so that rename stays within one directory; the process id
  // keeps runs in separate processes apart.
  const std::string temp = path + ".tmp" + std::to_string(getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) throw file_error("cannot write " + path + ": " + std::strerror(errno));
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  // errno is saved before fclose can change it, so the message names the write's own failure.
  int err = errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  // The target is replaced only once everything is written and closed; on any failure the
  // temporary is removed and the target left as it was.
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    std::remove(temp.c_str());
    throw file_error("cannot write " + path + ": " + std::strerror(err));
  }
}

std::string fixed(double value, int w, int d) {
  std::string s;
  fw::put_fixed(s, value, w, d);
  return s;
}

bool parse_real(std::string_view text, double& value) { return fw::parse_real(text, value) == fw::list_status::ok; }

bool parse_integer(std::string_view text, std::int32_t& value) {
  return fw::parse_integer(text, value) == fw::list_status::ok;
}


}  // namespace fitwave
