// The files of each suite motion: one entry per format, so that a format is
// added in one place (its manifest column, its file name, its writer).
#pragma once
#include <string>
#include <vector>

#include "fitwave/fitwave.hpp"

namespace fwt {

// What a file may say of its motion besides the samples.
struct motion_note {
  int index = 0, count = 0;  // motion index (from 0) of a suite of `count`
  std::string source;        // "seed S" or the record's path
  std::string title;         // the target's title
};

struct motion_format {
  const char* column;     // its column in manifest.csv
  const char* extension;  // after "motion_01"
  void (*write)(const std::string& path, const fitwave::motion& m, const motion_note& note);
};

// Every format, in the order of the manifest's columns.
const std::vector<motion_format>& motion_formats();

// The name of motion `index`'s file (from 0) of a suite of `count` in a
// format: motion_01.wave.txt, numbered from 1, with enough digits for
// `count`.
std::string motion_file(int index, int count, const motion_format& format);
// Its files in every format.
std::vector<std::string> motion_files(int index, int count);

// Writes the motion's files in every format into `dir`.
void write_motion_files(const std::string& dir, const fitwave::motion& m, const motion_note& note);

}  // namespace fwt
