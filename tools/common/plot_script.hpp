// The matplotlib scripts behind the commands' plots, found and run.
#pragma once
#include <string>

namespace fwt {

// Where a command's plotting script may be: the installed command uses the
// installed script, a command run from the build tree the source tree's, so
// that edits to it take effect without installing.
struct plot_script_places {
  std::string installed_command;  // the command's installed path
  std::string installed_script;
  std::string source_script;
};

// Writes `json` to a temporary file of its own (never a command line), runs
// `python script data stem` without a shell, removes the file and returns the
// script's exit status. file_error when the script or the interpreter cannot
// be found or run.
int run_plot_script(const std::string& python, const plot_script_places& places,
                    const std::string& json, const std::string& stem);

}  // namespace fwt
