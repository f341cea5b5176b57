/*
 * Writes each suite motion in four file formats, driven by one table whose entries pair a manifest
 * column, a file-name extension and a writer. motion_files and write_motion_files both walk that
 * table in its order, so the manifest's file columns and the files written to disk stay in step.
 * File names are numbered from 1, and their zero padding widens with the suite's size.
 */
#include "suite/motion_formats.hpp"

#include <filesystem>

#include "common/library.hpp"

namespace fwt {

namespace {

void write_wave_file(const std::string& path, const fitwave::motion& m, const motion_note&) {
  try {
    fitwave::write_wave(path, m, true);  // dt exactly: a suite's dt need not be round
  } catch (const fitwave::error& e) {
    // The library's error is rethrown as file_error, so callers catch one error type whatever the
    // format.
    throw file_error(e.what());
  }
}

void write_at2(const std::string& path, const fitwave::motion& m, const motion_note& n) {
  const std::string heading =
      format("fitwave-suite motion %d of %d, %s, matched", n.index + 1, n.count, n.source.c_str());
  write_file_atomically(path, at2_text(m, heading, n.title));
}

void write_csv(const std::string& path, const fitwave::motion& m, const motion_note&) {
  write_file_atomically(path, csv_text(m));
}

void write_g_column(const std::string& path, const fitwave::motion& m, const motion_note&) {
  write_file_atomically(path, g_column_text(m));
}

}  // namespace

const std::vector<motion_format>& motion_formats() {
  // Built once, on the first call; the entries' order is the manifest's column order.
  static const std::vector<motion_format> formats = {
      {"wave_file", ".wave.txt", write_wave_file},
      {"at2_file", ".AT2", write_at2},
      {"csv_file", ".csv", write_csv},
      {"opensees_g_file", ".g.txt", write_g_column},
  };
  return formats;
}

std::string motion_file(int index, int count, const motion_format& f) {
  int width = 2;
  // The width is 2, plus one digit for each power of ten from 100 up: count 99 gives 2, count 150
  // gives 3, so index 6 becomes "motion_007".
  for (int n = count; n >= 100; n /= 10) ++width;
  return format("motion_%0*d", width, index + 1) + f.extension;
}

std::vector<std::string> motion_files(int index, int count) {
  std::vector<std::string> names;
  for (const motion_format& f : motion_formats()) names.push_back(motion_file(index, count, f));
  return names;
}

void write_motion_files(const std::string& dir, const fitwave::motion& m, const motion_note& note) {
  for (const motion_format& f : motion_formats())
    f.write((std::filesystem::path(dir) / motion_file(note.index, note.count, f)).string(), m, note);
}

}  // namespace fwt
