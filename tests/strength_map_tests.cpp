// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// The strength a chess program asks for by its Elo: the settings the engine picks from are the
// ones the README's strength table shows, with the same Elo.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "standard_chess/engine_session.h"

namespace korvald {
namespace {

TEST(StrengthMap, IsTheReadmesTable) {
  std::ifstream file(std::string(KORVALD_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << file.rdbuf();
  const std::string readme = text.str();
  // The table of the measurement on equal clocks: the first with a "| setting | Elo |" heading.
  const std::size_t table = readme.find("| setting | Elo | 95% interval |");
  ASSERT_NE(table, std::string::npos);
  const std::size_t end = readme.find("\n\n", table);
  std::istringstream rows(readme.substr(table, end - table));
  std::vector<std::string> shown, measured;
  const std::regex row(R"(^\| level (\d)(, `Deeper (\d)`)? \| (\d+) \|.*)");
  for (std::string line; std::getline(rows, line);) {
    std::smatch m;
    if (std::regex_match(line, m, row))
      shown.push_back(m[1].str() + "/" + (m[3].matched ? m[3].str() : "0") + "/" + m[4].str());
  }
  for (const MeasuredStrength& s : MEASURED_STRENGTH)
    measured.push_back(std::to_string(s.level) + "/" + std::to_string(s.deeper) + "/" +
                       std::to_string(s.elo));
  EXPECT_EQ(shown, measured);
}

struct EloCase {
  int elo, level, deeper;
};

// The nearest measured setting, the weaker of two as near; the ends of the range are settings.
TEST(StrengthMap, TakesTheNearestSetting) {
  for (const EloCase c : {EloCase{929, 1, 0}, EloCase{970, 1, 0}, EloCase{971, 3, 0},
                          EloCase{1355, 7, 0}, EloCase{1441, 7, 0}, EloCase{1442, 9, 0},
                          EloCase{1564, 9, 0}, EloCase{1565, 9, 1}, EloCase{1601, 9, 1}}) {
    const MeasuredStrength& s = nearest_strength(c.elo);
    EXPECT_EQ(s.level, c.level) << c.elo;
    EXPECT_EQ(s.deeper, c.deeper) << c.elo;
  }
}

}  // namespace
}  // namespace korvald
