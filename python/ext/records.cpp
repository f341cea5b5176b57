// Accelerograms from files, as fitwave-import and fitwave read them, and
// fitwave's wave file written back.
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>

#include "bindings.hpp"
#include "errors.hpp"
#include "fitwave/text.hpp"
#include "fitwave/fitwave.hpp"
#include "fitwave/records.hpp"
#include "results.hpp"
#include "series.hpp"

namespace fwpy {

namespace {

// Checks the plain-text options and reads the file's lines without the interpreter. It then
// settles the format, either as given or as detected with the overrides below, refuses options the
// format does not take, parses the file, raises its warnings and returns a Motion.
py::object read_record(const std::filesystem::path& file, std::optional<std::string> format, std::optional<double> dt,
                      std::optional<std::string> unit, int skip, const std::string& comment,
                      std::optional<long> count, std::optional<int> column) {
  const std::string path = file.string();
  // Maps the Python format names to record kinds. 'table' is the only name that differs from its
  // enum.
  const std::map<std::string, fitwave::record_kind> kinds = {
      {"at2", fitwave::record_kind::at2},       {"knet", fitwave::record_kind::knet},
      {"esm", fitwave::record_kind::esm},       {"cosmos", fitwave::record_kind::cosmos},
      {"smc", fitwave::record_kind::smc},       {"table", fitwave::record_kind::time_table},
      {"wave", fitwave::record_kind::wave},     {"text", fitwave::record_kind::text}};
  // The titles for the refusal message, under the same names. The at() lookup on this map later
  // cannot miss, because by then kind is always one of the names in kinds.
  const std::map<std::string, std::string> kind_title = {
      {"at2", "a PEER NGA record"}, {"knet", "a K-NET record"},      {"esm", "an ESM/ITACA record"},
      {"cosmos", "a COSMOS record"}, {"smc", "a USGS SMC record"},   {"table", "a time table"},
      {"wave", "a wave file"},       {"text", "plain text"}};
  if (format && !kinds.count(*format))
    throw refused("unknown format '" + *format + "': at2, knet, esm, cosmos, smc, table, text or wave");
  fitwave::text_options text;
  // Holds the last plain-text option given, in the order checked: dt, unit, skip, comment, count,
  // column. An empty value means none was given. For example, giving both dt and column leaves
  // "column".
  std::string text_option;  // one plain-text option given, for the message
  if (dt) {
    text_option = "dt";
    // Written as a negation so that NaN, which fails every comparison, is also refused.
    if (!(*dt > 0.0)) throw refused("dt must be greater than 0 s");
    text.dt = *dt;
  }
  if (unit) {
    text_option = "unit";
    if (!fitwave::parse_unit(*unit, text.unit)) throw refused("unknown unit '" + *unit + "': g, gal or m/s2");
  }
  if (skip != 0) {
    text_option = "skip";
    if (skip < 0) throw refused("skip must not be negative");
    text.skip = skip;
  }
  // A comment counts as given only when it differs from the default '#'. It is stored either way,
  // as skip 0 counts as not given.
  if (comment != "#") text_option = "comment";
  text.comment = comment;
  if (count) {
    text_option = "count";
    if (*count < 1) throw refused("count must be at least 1");
    text.count = *count;
  }
  if (column) {
    text_option = "column";
    if (*column < 1) throw refused("column must be at least 1");
    text.column = *column;
  }

  fitwave::accelerogram record;
  {
    // No Python object is touched inside this block. If a refused or fitwave::error is thrown
    // here, the release's destructor takes the interpreter back before the exception leaves.
    py::gil_scoped_release free_interpreter;
    const fitwave::text_lines file = fitwave::read_text_lines(path);
    std::string kind = format.value_or("");
    if (kind.empty()) {
      // A file laid out as a wave file is still plain text when dt or the
      // unit is given for it.
      const fitwave::record_kind k = fitwave::kind_of_record(file.lines);
      // Looks up the detected kind's name in reverse. Each kind appears once in kinds, so exactly
      // one name matches.
      for (const auto& [name, each] : kinds)
        if (each == k) kind = name;
      // A file laid out as a wave file or a time table is still plain text
      // when dt or another plain-text option is given for it; a time table
      // takes a unit its header does not name.
      if ((k == fitwave::record_kind::wave && !text_option.empty()) ||
          (k == fitwave::record_kind::time_table && !text_option.empty() && (text_option != "unit" || dt)))
        kind = "text";
    }
    // A time table that is given only unit, with no dt, keeps its format, and read_time_table uses
    // that unit when its header names none. For example, unit='g' alone on a detected table makes
    // this true. An explicit format='table' with dt makes it false, and the call is refused below.
    const bool table_unit = kind == "table" && text_option == "unit" && !dt;
    // A format other than text that is given any plain-text option is refused, except for the
    // table-unit case, because those files state their own interval and unit.
    if (kind != "text" && !text_option.empty() && !table_unit)
      throw refused(path + " is read as " + kind_title.at(kind) +
                            ", which states its own interval and unit; " + text_option +
                            " is for plain text (format='text')");
    // Plain text has no header to supply dt or the unit, so both must be given. skip, comment,
    // count and column stay optional.
    if (kind == "text" && (!dt || !unit))
      throw refused(path + " is read as plain text, which needs dt and unit");
    // Tells read_time_table that text.unit came from the caller and is not just the default gal.
    text.unit_given = unit.has_value();
    record = fitwave::read_record(path, file, kinds.at(kind), text);
  }
  // What fitwave-import warns of on standard error, as Python warnings.
  for (const std::string& w : record.warnings)
    if (PyErr_WarnEx(PyExc_UserWarning, (path + ", " + w).c_str(), 1) != 0) throw py::error_already_set();
  // Only the samples and dt are returned; the record's description is dropped.
  return result_class("Motion")(to_array(std::move(record.gal)), record.dt);
}

// Reads its input as generate reads a record: an object with acc and dt gives both, and a dt that
// is passed wins over the object's. A bare array must come with dt. exact_dt is handed on to
// fitwave::write_wave.
void write_wave(const std::filesystem::path& file, const py::handle& acc_in, std::optional<double> dt, bool exact_dt) {
  const std::string path = file.string();
  py::handle samples = acc_in;
  if (py::hasattr(acc_in, "acc") && py::hasattr(acc_in, "dt")) {
    samples = acc_in.attr("acc");
    if (!dt) dt = acc_in.attr("dt").cast<double>();
  }
  if (!dt) throw refused("write_wave needs dt [s] with an array of samples");
  fitwave::motion m;
  m.acc = copy_of(as_series(samples, "acc", "gal"));
  m.dt = sampling_interval(*dt);
  // The interpreter stays free for the rest of the function, since the write reads no Python
  // object.
  py::gil_scoped_release free_interpreter;
  fitwave::write_wave(path, m, exact_dt);
}

}  // namespace

// skip and comment default to the same values as text_options, and the others default to None. A
// default left untouched is therefore treated as not given when the format is chosen.
void bind_records(py::module_& m) {
  m.def("read_record", &read_record, py::arg("path"), py::arg("format") = py::none(), py::arg("dt") = py::none(),
        py::arg("unit") = py::none(), py::arg("skip") = 0, py::arg("comment") = "#",
        py::arg("count") = py::none(), py::arg("column") = py::none(),
        R"doc(Reads an accelerogram as fitwave-import does: a Motion (acc [gal], dt [s]),
as generate(record=...), match and suite(records=...) take it.

format  'at2' (PEER NGA), 'knet' (K-NET / KiK-net ASCII, mean removed),
        'esm' (ESM / ITACA ASCII), 'cosmos' (COSMOS V1/V2), 'smc' (USGS
        SMC), 'table' (time and acceleration rows: dt from the times, the
        unit from the header or `unit`), 'text' (plain text) or 'wave'
        (fitwave's wave file: the count, dt, then the samples); by default
        told from the header, a file that starts with a count and dt and is
        read without dt and unit being taken for a wave file
Plain text only (values separated by blanks, tabs or commas):
  dt      sampling interval [s];  unit  'g', 'gal' (cm/s2) or 'm/s2'
  skip    header lines to skip;   comment  characters that start a comment line
  count   samples to take, the rest ignored;  column  take only this column (1 = first)
A bad or truncated file raises OSError naming the line at fault.)doc");

  // exact_dt defaults to false, which writes the F12.3 dt that the docstring describes.
  m.def("write_wave", &write_wave, py::arg("path"), py::arg("acc"), py::arg("dt") = py::none(),
        py::arg("exact_dt") = false,
        R"doc(Writes fitwave's wave file: the count, dt [s], then one sample [gal] a line
(F12.3, CR LF), ready for fitwave as a recorded wave (idphs 2).

acc may be a Motion (its acc and dt are written) or an array of samples
[gal] with dt [s]. exact_dt writes dt with as many digits as reading it back
to the same number needs, for a dt that is not a round number.)doc");
}

}  // namespace fwpy
