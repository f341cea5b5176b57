/*
 * Gives the companion commands one way to build, run and read their CLI11 parsers. describe
 * installs the help layout and the option defaults; because CLI11 applies option_defaults only to
 * options created after it, describe has to run before the add_ functions. Those functions bind
 * options to the caller's fields, converting text with parse_number or parse_count.
 * parse_command_line then turns CLI11's failures and any leftover arguments into usage_error.
 * run_command wraps a command's body, so an error thrown at any of these steps ends as one message
 * and an exit status.
 */
#include "common/cli.hpp"

#include "fitwave/fitwave.hpp"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <tuple>

#include "common/library.hpp"

namespace fwt {

namespace {

// Usage line first, then what the command does, the options, the footer.
// Lines stay within 80 columns: an option's default goes on a line of its
// own when it does not fit after the description.
class help_layout : public CLI::Formatter {
 public:
  // The names column is 26 wide, which leaves 80 - 26 = 54 columns for each description in
  // make_option_desc.
  explicit help_layout(std::string usage) : usage_(std::move(usage)) { column_width(name_width); }

  // The command name CLI11 passes is ignored. A blank line follows the positionals only when there
  // are some, so a command without positionals shows no empty gap.
  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
    const std::string positionals = make_positionals(app);
    return usage_ + "\n\n" + app->get_description() + "\n\n" + positionals + (positionals.empty() ? "" : "\n") +
           make_groups(app, mode) + "\n" + app->get_footer();
  }
  // Groups one blank line apart (CLI11 puts two).
  std::string make_group(std::string group, bool positional, std::vector<const CLI::Option*> opts) const override {
    std::string out = group + ":\n";
    for (const CLI::Option* o : opts) out += make_option(o, positional);
    return out;
  }
  std::string make_option_opts(const CLI::Option* opt) const override {
    // Flags (type size 0) and options without a type name show nothing after their names; the
    // others show " X", " N", " A,B" and so on.
    return opt->get_type_size() == 0 || opt->get_type_name().empty() ? "" : " " + opt->get_type_name();
  }
  std::string make_option_desc(const CLI::Option* opt) const override {
    const std::string& text = opt->get_description();
    const std::string& value = opt->get_default_str();
    if (value.empty()) return text;
    // Only the last line of a multi-line description gets the default, so only that line is
    // measured. With a 40-character line and "(default 5)", 40 + 1 + 11 = 52 fits in 54 and stays
    // on the line; with 45 characters, 57 does not, and the default moves to a line of its own.
    const std::size_t line_start = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
    const std::string shown = "(default " + value + ")";
    return text + (text.size() - line_start + 1 + shown.size() > 80 - name_width ? "\n" : " ") + shown;
  }

 private:
  static constexpr std::size_t name_width = 26;
  std::string usage_;
};

// The name an option is shown by in messages: its long name, else its short.
std::string shown_name(const std::string& names) {
  // Names are split at commas, and the first one starting with "--" wins. "-a,--ag" gives "--ag";
  // "-n" alone gives "-n", because the first name is kept as the fallback.
  std::string first;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = names.find(',', start);
    const std::string name = names.substr(start, comma - start);
    if (name.starts_with("--")) return name;
    if (first.empty()) first = name;
    if (comma == std::string::npos) return first;
    start = comma + 1;
  }
}

// The last piece runs to the end of the text because substr with npos takes the rest. An empty
// piece, as in "1,,2" or an empty text, reaches parse_number and is refused there.
std::vector<double> number_list(const std::string& text, const std::string& what) {
  std::vector<double> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    out.push_back(parse_number(text.substr(start, comma - start), what));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

// "A,B": exactly two numbers.
std::pair<double, double> two_numbers(const std::string& text, const std::string& name) {
  const std::vector<double> v = number_list(text, "option " + name);
  // "1" and "1,2,3" are both refused here, after every piece has already parsed as a number.
  if (v.size() != 2) throw usage_error("option " + name + " takes two numbers as A,B");
  return {v[0], v[1]};
}

}  // namespace

double parse_number(std::string_view text, std::string_view what) {
  // Only spaces and tabs are trimmed, and only at the ends. The message quotes the untrimmed text
  // as it was given.
  std::string_view t = text;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  double v = 0.0;
  if (t.empty() || !parse_real(t, v))
    throw usage_error(std::string(what) + ": '" + std::string(text) + "' is not a number");
  return v;
}

int parse_count(std::string_view text, std::string_view what) {
  // Unlike parse_number, no trimming is done here; the text goes to parse_integer as it stands.
  std::int32_t v = 0;
  if (!parse_integer(text, v))
    throw usage_error(std::string(what) + ": '" + std::string(text) + "' is not a whole number");
  return v;
}

int run_command(const char* name, int (*body)(int, char**), int argc, char** argv) {
  // fitwave::error is caught first so that its own status is returned, for example 2 for
  // usage_error. Any other std::exception gives 1; anything not derived from std::exception goes
  // on up to the caller.
  try {
    return body(argc, argv);
  } catch (const fitwave::error& e) {
    std::cerr << name << ": error: " << e.what() << "\n";
    return e.status();
  } catch (const std::exception& e) {
    std::cerr << name << ": error: " << e.what() << "\n";
    return 1;
  }
}

void describe(CLI::App& app, std::string usage, std::string about, std::string footer) {
  app.formatter(std::make_shared<help_layout>(std::move(usage)));
  app.description(std::move(about));
  app.footer(std::move(footer));
  // Given twice, an option takes its last value; every bound field's value
  // is shown as its default.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)->always_capture_default();
}

bool parse_command_line(CLI::App& app, int argc, char** argv, std::string_view stray_note) {
  // Set last, so that it closes the option list, in the last group.
  const std::vector<CLI::Option*> options = app.get_options();
  // The help flag is set here, after every option has been added, so that it can join the group of
  // the last one and close the list.
  CLI::Option* help = app.set_help_flag("-h,--help", "this text");
  if (!options.empty()) help->group(options.back()->get_group());
  // Leftovers are kept in remaining() instead of being refused by CLI11, so that the loop below
  // can refuse them with fitwave's wording.
  app.allow_extras();
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return false;
  } catch (const CLI::ArgumentMismatch& e) {
    // "--sds: 1 required FLOAT missing": the last argument is an option
    // without its value.
    const std::string what = e.what();
    // The option's name is the part of CLI11's message before its first colon.
    throw usage_error("option " + what.substr(0, what.find(':')) + " needs a value");
  } catch (const CLI::ParseError& e) {
    throw usage_error(e.what());
  }
  for (const std::string& a : app.remaining()) {
    // A lone "-" counts as an argument, not an option. "--foo=1" is reported as "--foo".
    if (a.size() > 1 && a[0] == '-')
      throw usage_error("unknown option " + a.substr(0, a.find('=')) + " (see --help)");
    throw usage_error("unexpected argument '" + a + "'" + std::string(stray_note));
  }
  return true;
}

// The transform replaces the option's text with parse_number's value at 17 significant digits, so
// CLI11's own conversion stores that same double. A refused number throws usage_error from inside
// the transform. The empty string returned tells CLI11 the text passed.
CLI::Option* add_number(CLI::App& app, const std::string& names, double& field, const std::string& help) {
  const std::string what = "option " + shown_name(names);
  // Rewritten to 17 digits, which CLI11 reads back to the same double.
  return app.add_option(names, field, help)
      ->transform(CLI::Validator(
          [what](std::string& text) {
            text = format("%.17g", parse_number(text, what));
            return std::string();
          },
          ""))
      ->type_name("X");
}

CLI::Option* add_number(CLI::App& app, const std::string& names, std::optional<double>& field,
                        const std::string& help) {
  const std::string what = "option " + shown_name(names);
  // The optional is set only when the option is given, so no default is shown. The field is held
  // by reference and must outlive the parse.
  return app.add_option_function<std::string>(
                names, [&field, what](const std::string& text) { field = parse_number(text, what); }, help)
      ->type_name("X");
}

CLI::Option* add_count(CLI::App& app, const std::string& names, int& field, const std::string& help) {
  const std::string what = "option " + shown_name(names);
  // As add_number, with the count rewritten as plain decimal digits before CLI11 converts it.
  return app.add_option(names, field, help)
      ->transform(CLI::Validator(
          [what](std::string& text) {
            text = std::to_string(parse_count(text, what));
            return std::string();
          },
          ""))
      ->type_name("N");
}

CLI::Option* add_pair(CLI::App& app, const std::string& names, double& first, double& second,
                      const std::string& help) {
  const std::string name = shown_name(names);
  // The default shown is taken from the two fields when the option is added, for example "0.2,25"
  // from 0.2 and 25. Both fields are held by reference and must outlive the parse.
  return app
      .add_option_function<std::string>(
          names,
          [&first, &second, name](const std::string& text) { std::tie(first, second) = two_numbers(text, name); },
          help)
      ->default_str(format("%g,%g", first, second))
      ->type_name("A,B");
}

CLI::Option* add_pair(CLI::App& app, const std::string& names, std::optional<std::pair<double, double>>& field,
                      const std::string& help) {
  const std::string name = shown_name(names);
  // The optional stays empty unless the option is given, so no default is shown.
  return app
      .add_option_function<std::string>(
          names,
          [&field, name](const std::string& text) { field = two_numbers(text, name); },
          help)
      ->type_name("A,B");
}

CLI::Option* add_damping_percent(CLI::App& app, const std::string& names, double& fraction,
                                 const std::string& help) {
  const std::string name = shown_name(names);
  // The range is checked before anything is stored, so on a refusal the field keeps its old
  // fraction. The default is shown in per cent: a fraction of 0.05 shows as "5".
  return app
      .add_option_function<std::string>(
          names,
          [&fraction, name](const std::string& text) {
            const double percent = parse_number(text, "option " + name);
            check_damping_percent(percent, name);  // a usage error
            fraction = percent / 100.0;
          },
          help)
      ->default_str(format("%g", fraction * 100.0))
      ->type_name("P");
}

CLI::Option* add_list(CLI::App& app, const std::string& names, std::vector<double>& values,
                      const std::string& help) {
  const std::string what = "option " + shown_name(names);
  // trigger_on_parse runs the callback on each occurrence, so "--x 1,2 --x 3" appends 1, 2, 3.
  // Values already in the vector are kept.
  return app
      .add_option_function<std::string>(
          names,
          [&values, what](const std::string& text) {
            for (double v : number_list(text, what)) values.push_back(v);
          },
          help)
      ->trigger_on_parse()
      ->type_name("LIST");
}

}  // namespace fwt
