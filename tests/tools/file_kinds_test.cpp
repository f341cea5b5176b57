// The kinds of file the companion commands may write over: each of fitwave's
// files is told for what it is from its first lines.
#include "common/file_kinds.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fwt::file_kind;
using lines = std::vector<std::string>;

// One case: a file's lines and whether it may be taken for a target table and for a wave file.
struct judged {
  const char* what;
  lines text;
  bool target, wave;  // taken for a target table, for a wave file
};

TEST(FileKinds, FitwavesFilesAreToldApart) {
  // A wave file here is a count, then dt, then samples, each line allowed a trailing note; a
  // control file fits neither kind, even with a numeric title.
  const judged cases[] = {
      {"target table", {"design spectrum; period (s), Sa (gal)", "  0.0200   490.332", "  0.0227   503.571"}, true, false},
      {"target table, free form with a note", {"t", "0.1 100 first row", "", "0.2, 250"}, true, false},
      {"empty file, as fitwave leaves a missing one", {}, true, true},
      {"blank lines", {"", "  "}, true, true},
      {"control file", {"example run", "0        idphs", "0.05     dampf", "10", "wave.txt"}, false, false},
      {"control file with a numeric title", {"2024", "1 idphs", "0.05", "10", "wave.txt"}, false, false},
      {"result wave file", {"        6000", "       0.010", "       0.000", "      -0.771"}, false, true},
      {"recorded wave, many a line", {"4000", "0.01", "-0.0000 -0.0771 0.0017", "0.9675 1.0885"}, false, true},
      {"wave file, notes after count and dt", {"4000  samples", "0.01  s"}, false, true},
      {"out_wave.txt", {"   time(s)       acc(gal)", "   0.01000          0.000", "   0.02000         -0.018"}, false, false},
      {"out_spectrum.txt", {"F(Hz) T(s) Phase Spec Sv Sv(t) Sa Sa(t)", "0.0122 81.92 -2.76 10.56 58.6 0 0.84 0"}, false, false},
      {"title only", {"kept"}, false, false},
      {"periods not increasing", {"t", "0.2 100", "0.1 200"}, false, false},
      {"negative Sa", {"t", "0.1 -100", "0.2 200"}, false, false},
      {"zero dt", {"100", "0.0", "1"}, false, false},
  };
  for (const judged& c : cases) {
    // not_of_kind gives nothing when the lines may be of that kind and a reason otherwise, hence
    // the negation. Empty or blank files pass as both kinds; a title alone, falling periods,
    // negative Sa or a zero dt pass as neither.
    EXPECT_EQ(!fwt::not_of_kind(c.text, file_kind::target_table), c.target) << c.what;
    EXPECT_EQ(!fwt::not_of_kind(c.text, file_kind::wave_file), c.wave) << c.what;
  }
  // The reason quotes the first offending line with its number.
  EXPECT_EQ(fwt::not_of_kind({"run", "0        idphs"}, file_kind::target_table),
            "line 2 '0        idphs' is not a row \"period Sa\"");
}

}  // namespace
