// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/headless.h"
#include "game/text_screens.h"
#include "platform/data_reader.h"

namespace korvald {
namespace {

namespace fs = std::filesystem;

// --- The reader: items ----------------------------------------------------------------------

struct ItemCase {
  const char* name;
  std::string text;
  // Empty strings count: an empty line in the text has to be listed here as an item of its own.
  std::vector<std::string> items;  // then the text has ended
};
// The test library finds this by the argument's type, so it must stay in the same namespace as the
// struct. A failure then shows the case's name and not its contents.
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class ItemReading : public testing::TestWithParam<ItemCase> {};

TEST_P(ItemReading, ReadsTheItemsInOrder) {
  const ItemCase& c = GetParam();
  DataReader reader(c.text);
  for (const std::string& expected : c.items) {
    std::optional<std::string> item = reader.next_item();
    // ASSERT and not EXPECT, because the next line reads the item and must not run when there is
    // none.
    ASSERT_TRUE(item) << "ended before \"" << expected << "\"";
    EXPECT_EQ(*item, expected);
  }
  // Catches surplus items, such as a last line end that is wrongly taken for one more empty line.
  EXPECT_EQ(reader.next_item(), std::nullopt);
}

// Quotes keep blanks and commas, and without them a comma starts a new item and outer blanks go.
// The line end after a closing quote belongs to that item, so "a", an empty line and b give three
// items, not four. An item over 255 characters loses its tail: of 300 x's the last 45 are dropped
// and do not turn up as the next item.
INSTANTIATE_TEST_SUITE_P(
    TextScreenItems, ItemReading,
    testing::Values(
        ItemCase{"CrLfLines", "one\r\ntwo\r\n", {"one", "two"}},
        ItemCase{"LfLines", "one\ntwo\n", {"one", "two"}},
        ItemCase{"CrLines", "one\rtwo\r", {"one", "two"}},
        ItemCase{"LastLineWithoutLineEnd", "one\r\ntwo", {"one", "two"}},
        ItemCase{"UnquotedLosesOuterBlanks", "  Press a key  \r\n", {"Press a key"}},
        ItemCase{"QuotedKeepsLeadingBlanks", "\"  Press a key\"\r\n", {"  Press a key"}},
        ItemCase{"CommaSplitsALine", "Level 0, 1 or 2\r\nnext\r\n", {"Level 0", "1 or 2", "next"}},
        ItemCase{
            "QuotedKeepsCommas", "\"Level 0, 1 or 2\"\r\nnext\r\n", {"Level 0, 1 or 2", "next"}},
        ItemCase{"BlanksAndCommaAfterQuote", "\"a\"  ,b\r\n", {"a", "b"}},
        ItemCase{"QuoteConsumesItsLineEnd", "\"a\"  \r\n\r\nb\r\n", {"a", "", "b"}},
        ItemCase{"EmptyLinesAreEmptyItems", "\r\n\r\na\r\n", {"", "", "a"}},
        ItemCase{"TrailingCommaLeavesAnEmptyItem", "a,\r\nb\r\n", {"a", "", "b"}},
        ItemCase{"EmptyQuotes", "\"\"\r\nb\r\n", {"", "b"}},
        ItemCase{"UnclosedQuoteEndsWithItsLine", "\"abc, d\r\ne\r\n", {"abc, d", "e"}},
        ItemCase{"Markers", "*\r\n\"* \"\r\n*  \r\n", {"*", "* ", "*"}},
        ItemCase{"BlanksAtTheEndAreNoItem", "a\r\n   ", {"a"}}, ItemCase{"EmptyText", "", {}},
        ItemCase{"LongItemCutAt255",
                 std::string(300, 'x') + "\r\nnext\r\n",
                 {std::string(255, 'x'), "next"}},
        ItemCase{"LongQuotedItemCutAt255",
                 "\"" + std::string(256, 'y') + "\",next\r\n",
                 {std::string(255, 'y'), "next"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The reader: numbers and strings --------------------------------------------------------

struct NumberCase {
  const char* name;
  std::string text;
  std::vector<int> numbers;  // then a number read fails
  // Tells the two kinds of failure apart, since next_number returns nothing both at the end of the
  // text and at a word that is no number.
  bool ends;                 // ...because the text has ended
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class NumberReading : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberReading, ReadsTheNumbersInOrder) {
  const NumberCase& c = GetParam();
  DataReader reader(c.text);
  for (int expected : c.numbers) {
    std::optional<int> number = reader.next_number();
    ASSERT_TRUE(number) << "failed before " << expected;
    EXPECT_EQ(*number, expected);
  }
  EXPECT_EQ(reader.next_number(), std::nullopt);
  // Blanks and line ends left over still count as the end: " 3 4 1 \r\n" is used up after its
  // three numbers.
  EXPECT_EQ(reader.at_end(), c.ends);
}

// Numbers must fit in 16 bits: 32767 and -32768 are read, while 32768 is refused and not wrapped
// round. A word is taken whole or not at all, so "12a" does not yield 12, and a sign parted from
// its digits does not yield -3.
INSTANTIATE_TEST_SUITE_P(
    DataNumbers, NumberReading,
    testing::Values(
        NumberCase{"PrintZones", " 3             4             1 \r\n", {3, 4, 1}, true},
        NumberCase{"OverLineEnds", " 5254          5755 \r\n 0 \r\n\r\n", {5254, 5755, 0}, true},
        NumberCase{"SignsAndCommas", "-5,+7, 0 ,12", {-5, 7, 0, 12}, true},
        NumberCase{"SixteenBitLimits", "32767 -32768", {32767, -32768}, true},
        NumberCase{"TooLarge", "1 32768", {1}, false},
        NumberCase{"FarTooLarge", "1 99999999999999999999", {1}, false},
        NumberCase{"LetterAfterDigits", "12a", {}, false},
        NumberCase{"SignAlone", "- 3", {}, false}, NumberCase{"Word", "7 abc", {7}, false},
        NumberCase{"NothingLeft", "\r\n  \r\n", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataReader, FailedNumberLeavesTheReaderInPlace) {
  DataReader reader(" 4 abc, 5\r\n");
  EXPECT_EQ(reader.next_number(), 4);
  // The failure must not consume "abc", so that the next call can read it as a string. That read
  // also takes the comma, which leaves 5 ready as a number.
  EXPECT_EQ(reader.next_number(), std::nullopt);
  EXPECT_EQ(reader.next_string(), "abc");
  EXPECT_EQ(reader.next_number(), 5);
  EXPECT_TRUE(reader.at_end());
}

TEST(DataReader, ReadsASavedGameLayout) {
  const std::string text =
      " 3             4             1             0             0             1             1 "
      "\r\n 5254          5755 \r\n 7163          2836 \r\n 0 \r\n\"00:00:00\",\"00:01:05\"\r\n";
  DataReader reader(text);
  std::vector<int> numbers;
  // Seven numbers of the first line, four moves and the closing 0 make twelve. A failed read is
  // entered as -1, so the comparison below shows where it happened.
  for (int i = 0; i < 12; ++i) numbers.push_back(reader.next_number().value_or(-1));
  EXPECT_EQ(numbers, (std::vector<int>{3, 4, 1, 0, 0, 1, 1, 5254, 5755, 7163, 2836, 0}));
  // The two clocks share a line. The quotes are removed, and the comma between them only
  // separates.
  EXPECT_EQ(reader.next_string(), "00:00:00");
  EXPECT_EQ(reader.next_string(), "00:01:05");
  EXPECT_TRUE(reader.at_end());
  EXPECT_EQ(reader.next_string(), std::nullopt);
}

// --- Showing a screen -----------------------------------------------------------------------

// A data folder of its own for every test.
class TextScreenTest : public testing::Test {
 protected:
  // The folder is named after the running test, so tests do not meet each other's files. It serves
  // as both data and save folder, which lets write_screen store a file where the program looks for
  // its data.
  TextScreenTest()
      : dir_(fs::path(testing::TempDir()) /
             ("korvald_text_" +
              std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))),
        platform_(Files(dir_, dir_), 1, KeyScript{}),
        game_(platform_) {
    // Clears what an interrupted earlier run may have left under the same name.
    fs::remove_all(dir_);
    // The name of a parameterized test contains a slash, so the path can be one level deeper, and
    // create_directories makes the levels between as well.
    fs::create_directories(dir_);
  }
  ~TextScreenTest() override { fs::remove_all(dir_); }

  void write_screen(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    // Each line gets its CR and LF, the last one too. Lines are written as they are, so quotes and
    // commas in them act as file syntax.
    for (const std::string& line : lines) text += line + "\r\n";
    ASSERT_TRUE(platform_.files().write_saved(name, text));
  }
  // Row r of the text grid without its trailing blanks.
  std::string row(int r) {
    std::string text;
    for (int c = 1; c <= Screen::COLUMNS; ++c) text += platform_.screen().text_at(r, c);
    // On a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the result is an
    // empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  // The order of these three members matters: the platform is built from the path and the game
  // from the platform.
  fs::path dir_;
  HeadlessPlatform platform_;
  Game game_;
};

// "Line 1" to "Line n", with some lines replaced.
std::vector<std::string> numbered_lines(int n, std::vector<std::pair<int, std::string>> with = {}) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("Line " + std::to_string(i));
  // Line numbers count from 1 and must lie within 1 to n, as nothing checks them. The replacement
  // is raw file text and may yield more than one item when read.
  for (auto& [line, text] : with) lines[line - 1] = text;
  return lines;
}

struct ScreenCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::pair<int, std::string>> rows;  // every other row of 1 to 25 is blank
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// The fixture is a plain test class, so the parameter comes in through WithParamInterface.
class ShowTextScreen : public TextScreenTest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(ShowTextScreen, ShowsTheItemsRowByRow) {
  const ScreenCase& c = GetParam();
  write_screen("KORVALD.SC1", c.lines);
  // Row 25 lies below the rows that a text screen fills and no case lists it, so this text fails
  // the test unless the whole screen is cleared first.
  game_.screen().print_at(25, 1, "left over from before");
  game_.data_file_name = "KORVALD.SC1";
  show_text_screen(game_);
  // Index 0 stays unused so that the index is the row number. Rows that no case names remain empty
  // strings and are checked as blank.
  std::vector<std::string> expected(Screen::ROWS + 1);
  for (const auto& [r, text] : c.rows) expected[r] = text;
  for (int r = 1; r <= Screen::ROWS; ++r) EXPECT_EQ(row(r), expected[r]) << "row " << r;
}

std::vector<std::pair<int, std::string>> numbered_rows(
    int n, std::vector<std::pair<int, std::string>> with = {}) {
  // The counterpart of numbered_lines for the expected side: replacements here are the text as
  // shown, without quotes or markers.
  std::vector<std::pair<int, std::string>> rows;
  for (int i = 1; i <= n; ++i) rows.emplace_back(i, "Line " + std::to_string(i));
  for (auto& [r, text] : with) rows[r - 1].second = text;
  return rows;
}

INSTANTIATE_TEST_SUITE_P(
    TextScreens, ShowTextScreen,
    testing::Values(
        ScreenCase{"MarkerLeavesRowEmpty", numbered_lines(23, {{5, "*"}, {9, "\"* \""}}),
                   numbered_rows(23, {{5, ""}, {9, ""}})},
        ScreenCase{"UnquotedShownFromColumnOne",
                   numbered_lines(23, {{2, "  Press a key  "}, {3, "\"  Press a key\""}}),
                   numbered_rows(23, {{2, "Press a key"}, {3, "  Press a key"}})},
        ScreenCase{
            "CommaSplitsAndLaterLinesMoveDown", numbered_lines(23, {{4, "Level 0, 1 or 2"}}),
            numbered_rows(23,
                          {{4, "Level 0"},  {5, "1 or 2"},   {6, "Line 5"},   {7, "Line 6"},
                           {8, "Line 7"},   {9, "Line 8"},   {10, "Line 9"},  {11, "Line 10"},
                           {12, "Line 11"}, {13, "Line 12"}, {14, "Line 13"}, {15, "Line 14"},
                           {16, "Line 15"}, {17, "Line 16"}, {18, "Line 17"}, {19, "Line 18"},
                           {20, "Line 19"}, {21, "Line 20"}, {22, "Line 21"}, {23, "Line 22"}})},
        ScreenCase{"OnlyTheFirst23LinesShow", numbered_lines(30), numbered_rows(23)},
        ScreenCase{"EmptyLinesGiveEmptyRows", numbered_lines(23, {{1, ""}, {23, ""}}),
                   numbered_rows(23, {{1, ""}, {23, ""}})},
        ScreenCase{"FullWidthRow", numbered_lines(23, {{7, std::string(40, '=')}}),
                   numbered_rows(23, {{7, std::string(40, '=')}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextScreenTest, FaultyFileStopsWithItsMessageAndLeavesTheScreenAlone) {
  // One line short of the 23 that a screen needs.
  write_screen("KORVALD.SHORT", numbered_lines(22));
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"KORVALD.NONE", "File not found"}, {"KORVALD.SHORT", "Input past end"}};
  for (const auto& [name, message] : cases) {
    // Each case starts from the same screen, so damage done by the first cannot hide in the
    // second.
    game_.screen().clear();
    game_.screen().print_at(3, 10, "** TITLE **");
    game_.data_file_name = name;
    try {
      show_text_screen(game_);
      // Reached only if nothing was thrown, which is a failure too.
      ADD_FAILURE() << name << " was shown";
    } catch (const DataFileError& error) {
      EXPECT_EQ(error.message, message) << name;
    }
    // Column 10 means nine blanks before the title. The title still being there shows that the
    // screen is not cleared before the file has been read in full.
    EXPECT_EQ(row(3), "         ** TITLE **") << name;
    // In the short file the first 22 lines are good, yet not even the first of them may appear.
    EXPECT_EQ(row(1), "") << name;
  }
}

// --- The screens we ship --------------------------------------------------------------------

struct ShippedScreen {
  const char* name;
  std::vector<int> free_rows;  // the program prints its own text there
};
void PrintTo(const ShippedScreen& c, std::ostream* os) { *os << c.name; }

class ShippedScreens : public testing::TestWithParam<ShippedScreen> {};

TEST_P(ShippedScreens, HoldExactly23RowsThatFitAndLeaveTheProgramsRowsFree) {
  const ShippedScreen& s = GetParam();
  // The constructor wants a save folder too, but this test only reads, so the shipped folder can
  // stand in for both.
  const Files files(KORVALD_DATA_DIR, KORVALD_DATA_DIR);
  const std::optional<std::string> text = files.read_data(s.name);
  ASSERT_TRUE(text);

  for (std::size_t i = 0; i < text->size(); ++i) {
    if ((*text)[i] == '\n') {
      // The test on i comes first because a file that begins with LF has no character before it to
      // look at.
      ASSERT_TRUE(i > 0 && (*text)[i - 1] == '\r') << "LF alone at " << i;
    }
  }
  ASSERT_TRUE(text->ends_with("\r\n"));

  DataReader reader(*text);
  for (int r = 1; r <= TEXT_SCREEN_ROWS; ++r) {
    std::optional<std::string> item = reader.next_item();
    ASSERT_TRUE(item) << "row " << r;
    // Measured after reading, so quotes do not count towards the width but blanks kept inside them
    // do.
    EXPECT_LE(item->size(), static_cast<std::size_t>(Screen::COLUMNS)) << "row " << r;
    // A row is free if it is empty or holds only a marker, since show_text_screen leaves it blank
    // in both cases.
    const bool free = item->empty() || is_row_marker(*item);
    const bool must_be_free =
        std::find(s.free_rows.begin(), s.free_rows.end(), r) != s.free_rows.end();
    // The rule works one way only: listed rows must be free, and other rows may be empty as well.
    if (must_be_free) {
      EXPECT_TRUE(free) << "row " << r << ": " << *item;
    }
  }
  // The display ignores what follows the 23rd item, so a comma that lacks its quotes would quietly
  // push the last row off the screen. This check is where it shows.
  EXPECT_EQ(reader.next_item(), std::nullopt) << "more than 23 items";
}

// Row 22 is where the menu tests find the closing prompt and the notes on a saved game. Rows 16
// and 20 are where they find the echoed piece and the question for the next square.
INSTANTIATE_TEST_SUITE_P(DataFiles, ShippedScreens,
                         testing::Values(ShippedScreen{"KORVALD.SC1", {22}},
                                         ShippedScreen{"KORVALD.MON", {22}},
                                         ShippedScreen{"KORVALD.LEV", {22}},
                                         ShippedScreen{"KORVALD.SCP", {16, 20}},
                                         ShippedScreen{"KORVALD.SCI", {22}}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // A dot is not allowed in a test name, so only the part after it is
                           // used: "KORVALD.SC1" gives "SC1".
                           return name.substr(name.find('.') + 1);
                         });

}  // namespace
}  // namespace korvald
