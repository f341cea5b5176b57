// The plot data as the plotting scripts read it: valid JSON whatever the
// numbers and names hold, a field a line, numbers to seven digits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/json_text.hpp"

namespace {

TEST(PlotJson, NumbersKeepSevenDigitsAndNonFiniteValuesAreNull) {
  const double inf = std::numeric_limits<double>::infinity();
  const fwt::json a = fwt::plot_numbers({0.1234567891, -981.23456789, 1.0e-7 / 3.0, 2.0, std::nan(""), inf, -inf});
  EXPECT_EQ(a.dump(), "[0.1234568,-981.2346,3.333333e-08,2.0,null,null,null]");
}

TEST(PlotJson, DocumentReadsBackFieldByFieldInOrder) {
  fwt::json j;
  j["title"] = std::string("run \"A\\B\"\ttabbed\x01 ") + "\xe9t\xe9";  // Latin-1 bytes, not UTF-8
  j["period"] = fwt::plot_numbers({0.02, 10.0});
  j["checks"] = {{"band", true}, {"floor", false}};
  j["start"] = nullptr;
  const std::string text = fwt::json_document(j);
  EXPECT_EQ(text.substr(0, 12), "{\n  \"title\":");
  EXPECT_NE(text.find("\n  \"period\": [0.02,10.0],\n"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 3), "\n}\n");

  const fwt::json back = fwt::json::parse(text);
  std::string keys;
  for (const auto& [key, value] : back.items()) keys += key + " ";
  EXPECT_EQ(keys, "title period checks start ");
  EXPECT_EQ(back["title"], "run \"A\\B\"\ttabbed\x01 \xef\xbf\xbdt\xef\xbf\xbd");
  EXPECT_EQ(back["checks"]["floor"], false);
  EXPECT_TRUE(back["start"].is_null());
}

}  // namespace
