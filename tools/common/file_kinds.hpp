// What an existing file holds, judged from its content, so that a command
// never writes over a file of another kind (the control file, a record, a
// result) by a slip in its -o option.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace fwt {

// The two kinds of file the companion commands write.
enum class file_kind {
  // A title line, then at least one row "period Sa" (period above 0 s and
  // increasing, Sa not below 0 gal; a note that is not a number may follow),
  // blank lines between rows.
  target_table,
  // A line holding the sample count (a whole number), a line holding dt (a
  // number above 0 s), each optionally followed by a note that is not a
  // number, then lines of numbers only.
  wave_file,
};

// Why `lines` (the start of a file, not necessarily all of it) are not of
// the given kind, naming the line; nothing when they are, or when the file is
// empty or blank (fitwave creates its files empty when they do not exist).
std::optional<std::string> not_of_kind(const std::vector<std::string>& lines, file_kind kind);

// Throws usage_error when `path` exists and is not of the given kind and
// `force` is false, with the reason and the way out (another name, --force).
void check_overwrite(const std::string& path, file_kind kind, bool force);

}  // namespace fwt
