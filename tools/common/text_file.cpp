/*
 * Reads and writes the commands' text files. read_lines returns a file's lines without their line
 * ends. write_file_atomically replaces a file by writing a temporary file beside it and renaming
 * that over it. fixed formats a number through put_fixed.
 */
#include "common/text_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "records/layout.hpp"

namespace fwt {

std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw file_error("cannot open " + path + ": " + std::strerror(errno));
  std::vector<std::string> lines;
  std::string line;
  // A last line without a newline is still kept. Trailing CRs are dropped, so CRLF files read like
  // LF ones.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  // Only bad() is an error: getline's fail at end of file is the normal way out of the loop.
  if (in.bad()) throw file_error("cannot read " + path + ": " + std::strerror(errno));
  return lines;
}

void write_file_atomically(const std::string& path, const std::string& content) {
  // The temporary file sits beside the target, so the rename stays on one file system; the process
  // id keeps concurrent runs from sharing it.
  const std::string temp = path + ".tmp" + std::to_string(getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) throw file_error("cannot write " + path + ": " + std::strerror(errno));
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  // errno is saved right after fwrite, before fclose can change it. fclose's error is recorded
  // only when the write succeeded, so the first failure is the one reported.
  int err = errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  // On any failure the temporary file is removed and path is left as it was.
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


}  // namespace fwt
