#include "common/cli.hpp"

#include "fitwave/fitwave.hpp"

#include <cstdint>
#include <iostream>

#include "common/library.hpp"

namespace fwt {

arg_walker::arg_walker(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) args_.emplace_back(argv[i]);
}

bool arg_walker::next() {
  if (pos_ >= args_.size()) return false;
  const std::string& a = args_[pos_++];
  has_attached_ = false;
  attached_.clear();
  name_ = a;
  if (a.size() > 2 && a[0] == '-' && a[1] == '-') {
    std::size_t eq = a.find('=');
    if (eq != std::string::npos) {
      name_ = a.substr(0, eq);
      attached_ = a.substr(eq + 1);
      has_attached_ = true;
    }
  }
  return true;
}

std::string arg_walker::value() {
  if (has_attached_) return attached_;
  if (pos_ >= args_.size()) throw usage_error("option " + name_ + " needs a value");
  return args_[pos_++];
}

double arg_walker::number() { return parse_number(value(), "option " + name_); }

int arg_walker::integer() { return parse_count(value(), "option " + name_); }

std::vector<double> arg_walker::number_list() {
  std::string v = value();
  std::vector<double> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = v.find(',', start);
    out.push_back(parse_number(v.substr(start, comma - start), "option " + name_));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

std::pair<double, double> arg_walker::number_pair() {
  std::string shown = name_;
  std::vector<double> v = number_list();
  if (v.size() != 2) throw usage_error("option " + shown + " takes two numbers as A,B");
  return {v[0], v[1]};
}

void arg_walker::no_value() const {
  if (has_attached_) throw usage_error("option " + name_ + " takes no value");
}

double parse_number(std::string_view text, std::string_view what) {
  std::string_view t = text;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  double v = 0.0;
  if (t.empty() || !parse_real(t, v))
    throw usage_error(std::string(what) + ": '" + std::string(text) + "' is not a number");
  return v;
}

int parse_count(std::string_view text, std::string_view what) {
  std::int32_t v = 0;
  if (!parse_integer(text, v))
    throw usage_error(std::string(what) + ": '" + std::string(text) + "' is not a whole number");
  return v;
}

int run_command(const char* name, int (*body)(int, char**), int argc, char** argv) {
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

}  // namespace fwt
