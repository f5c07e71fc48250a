#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "analysis/search_report.h"
#include "display/board_drawing.h"
#include "engine/computer_turn.h"
#include "engine/opening_book.h"
#include "game/turn_loop.h"
#include "rules/generation.h"
#include "rules/level.h"
#include "test_support.h"

namespace korvald {
namespace {

using testing::QuietGame;
using testing::ScriptedDraws;
using Entries = std::vector<std::pair<int, int>>;  // move code, score

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

// Entries go in from index 1, as the engine counts them, so entries[0] lands in move_list[2][1]
// and slot 0 is left alone. Codes and scores are cut to 16 bits, which is why the cases stay
// within 32000 either way.
void set_root_list(State& s, const Entries& entries) {
  s.move_count[2] = static_cast<i16>(entries.size());
  for (int i = 1; i <= static_cast<int>(entries.size()); ++i) {
    s.move_list[2][i] = static_cast<i16>(entries[i - 1].first);
    s.move_score[2][i] = static_cast<i16>(entries[i - 1].second);
  }
}

Entries root_list(const State& s) {
  Entries entries;
  for (int i = 1; i <= s.move_count[2]; ++i)
    entries.emplace_back(s.move_list[2][i], s.move_score[2][i]);
  return entries;
}

// The scores a root list generated one level digit deeper gives these moves: what a re-search
// one half-move deeper must find.
Entries deeper_scores(const char* fen, int level, const Entries& moves) {
  QuietGame table;
  testing::set_fen(table.g, fen);
  set_level(table.g, Level::of_digit(level + 2));
  build_root_list(table.g);
  Entries expected;
  // The outer loop runs over the given moves, so the result keeps their order and not the
  // generation order. A code the fresh list lacks adds nothing, which leaves the result short and
  // makes the caller's comparison fail.
  for (const auto& [code, unused] : moves)
    for (const auto& [listed, score] : root_list(table.g))
      if (listed == code) expected.emplace_back(code, score);
  return expected;
}

struct ChoiceCase {
  // Also used as the test's name, so it must be unique within its suite and hold only letters,
  // digits and underscores.
  const char* name;
  Side side;
  std::vector<int> scores;
  std::vector<float> draws;
  // Counted from 1, like the root list.
  int expected_entry;
};

// Lets GoogleTest print a failing case by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) { return out << c.name; }

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, TakesTheBestScoreWithTheTieDraw) {
  const ChoiceCase& c = GetParam();
  State s;
  Entries entries;
  // Every entry carries the same code, so only score, position and draw can decide the choice.
  for (int score : c.scores) entries.emplace_back(1111, score);
  set_root_list(s, entries);
  ScriptedDraws draws{c.draws};
  EXPECT_EQ(choose_root_entry(s, c.side, draws.source()), c.expected_entry);
  EXPECT_EQ(draws.used, c.scores.size()) << "one draw for every entry";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Choice,
    ::testing::Values(
        ChoiceCase{"white_highest", WHITE, {10, 30, 20}, {0.9f, 0.1f, 0.9f}, 2},
        ChoiceCase{"black_lowest", BLACK, {10, -30, 20}, {0.9f, 0.1f, 0.9f}, 2},
        ChoiceCase{"tie_kept_below_0_75", WHITE, {10, 20, 20}, {0.0f, 0.0f, 0.74f}, 2},
        ChoiceCase{"tie_replaced_at_0_75", WHITE, {10, 20, 20}, {0.0f, 0.0f, 0.75f}, 3},
        ChoiceCase{"black_tie_replaced_at_0_75", BLACK, {-5, -5}, {0.1f, 0.75f}, 2},
        ChoiceCase{"black_tie_kept_below", BLACK, {-5, -5}, {0.9f, 0.74f}, 1},
        ChoiceCase{
            "later_tie_draw_only_counts_at_equal", WHITE, {5, 3, 5, 5}, {0, 0.99f, 0.8f, 0.2f}, 3},
        ChoiceCase{"lowest_reply_score_still_taken", WHITE, {-32000}, {0.3f}, 1},
        ChoiceCase{"highest_reply_score_still_taken_by_black", BLACK, {32000}, {0.3f}, 1},
        ChoiceCase{"lowest_16_bit_score_taken_first", WHITE, {-32768, -32767}, {0.3f, 0.3f}, 2},
        ChoiceCase{"highest_16_bit_score_taken_first_by_black", BLACK, {32767}, {0.3f}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct NarrowingCase {
  const char* name;
  const char* fen;
  int level;
  // In generation order, before narrowing.
  Entries list;
  Entries sorted;  // the list after sorting and cutting
  // When set, the scores in `sorted` are only those that decided the order; the final scores come
  // from the deeper search.
  bool re_searched;
};

std::ostream& operator<<(std::ostream& out, const NarrowingCase& c) { return out << c.name; }

class Narrowing : public ::testing::TestWithParam<NarrowingCase> {};

TEST_P(Narrowing, SortsCutsAndReSearchesCloseCandidates) {
  const NarrowingCase& c = GetParam();
  QuietGame table;
  Game& g = table.g;
  testing::set_fen(g, c.fen);
  set_level(g, Level::of_digit(c.level));
  const int depth = g.level_depth;
  set_root_list(g, c.list);
  narrow_root_list(g, static_cast<Side>(g.side_to_move));
  // A re-search changes the depth only for its own duration; a depth left raised would alter later
  // searches.
  EXPECT_EQ(g.level_depth, depth);
  // The expected list keeps the order of the first sorting, so a re-search must replace the scores
  // without sorting again.
  if (c.re_searched)
    EXPECT_EQ(root_list(g), deeper_scores(c.fen, c.level, c.sorted));
  else
    EXPECT_EQ(root_list(g), c.sorted);
}

// The lead is the gap between the two best scores, seen from the side to move: 1000 - 701 = 299
// triggers a re-search, 1000 - 700 = 300 does not. The 32000 against -32000 cases give a lead of
// 64000, which would wrap to a negative number in 16 bits and look close. At most three entries
// survive the cut. With six moves, the even level leaves the list alone while the odd one narrows
// it; with five, the even level narrows too. Equal scores must stay in generation order, as this
// decides which of them are cut.
INSTANTIATE_TEST_SUITE_P(
    Lists, Narrowing,
    ::testing::Values(
        NarrowingCase{"white_lead_299_re_searched",
                      START,
                      1,
                      {{5254, 0}, {4244, 1000}, {7163, 701}, {2133, -5}},
                      {{4244, 1000}, {7163, 701}, {5254, 0}},
                      true},
        NarrowingCase{"white_lead_300_kept",
                      START,
                      1,
                      {{5254, 0}, {4244, 1000}, {7163, 700}, {2133, -5}},
                      {{4244, 1000}, {7163, 700}, {5254, 0}},
                      false},
        NarrowingCase{"black_lead_299_re_searched",
                      AFTER_E4,
                      1,
                      {{5755, 0}, {4745, -1000}, {7866, -701}, {2836, 5}},
                      {{4745, -1000}, {7866, -701}, {5755, 0}},
                      true},
        NarrowingCase{"black_lead_300_kept",
                      AFTER_E4,
                      1,
                      {{5755, 0}, {4745, -1000}, {7866, -700}, {2836, 5}},
                      {{4745, -1000}, {7866, -700}, {5755, 0}},
                      false},
        NarrowingCase{"white_lead_beyond_16_bits",
                      START,
                      1,
                      {{5254, -32000}, {4244, 32000}},
                      {{4244, 32000}, {5254, -32000}},
                      false},
        NarrowingCase{"black_lead_beyond_16_bits",
                      AFTER_E4,
                      1,
                      {{5755, 32000}, {4745, -32000}},
                      {{4745, -32000}, {5755, 32000}},
                      false},
        NarrowingCase{"single_move_untouched", START, 1, {{5254, 7}}, {{5254, 7}}, false},
        NarrowingCase{"even_level_six_moves_untouched",
                      START,
                      2,
                      {{1213, 1}, {1214, 2}, {2113, 3}, {2133, 4}, {2223, 5}, {2224, 6}},
                      {{1213, 1}, {1214, 2}, {2113, 3}, {2133, 4}, {2223, 5}, {2224, 6}},
                      false},
        NarrowingCase{"even_level_five_moves_narrowed",
                      START,
                      2,
                      {{1213, 1}, {1214, 2}, {2113, 3}, {2133, 4}, {2223, 5}},
                      {{2223, 5}, {2133, 4}, {2113, 3}},
                      true},
        NarrowingCase{"odd_level_six_moves_narrowed",
                      START,
                      1,
                      {{1213, 1}, {1214, 2}, {2113, 3}, {2133, 4}, {2223, 5}, {2224, 6}},
                      {{2224, 6}, {2223, 5}, {2133, 4}},
                      true},
        NarrowingCase{"equal_scores_keep_generation_order",
                      START,
                      1,
                      {{5254, 10}, {4244, 700}, {7163, 10}, {2133, 10}},
                      {{4244, 700}, {5254, 10}, {7163, 10}},
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FixedFirstMove, OneDrawPicksTheKingOrQueenPawn) {
  // 0.5 itself belongs to the king's pawn; only draws below it give 4244.
  for (const auto& [draw, expected] : {std::pair{0.5f, 5254}, {0.4999f, 4244}, {0.99f, 5254}}) {
    QuietGame table;
    Game& g = table.g;
    set_start_position(g);
    g.move_number = 1;
    ScriptedDraws draws{{draw}};
    choose_white_move(g, draws.source());
    EXPECT_EQ(encode_move_code(g.from_file[1], g.from_rank[1], g.to_file[1], g.to_rank[1]),
              expected);
    EXPECT_EQ(draws.used, 1u);
    EXPECT_EQ(g.move_count[2], 0) << "no list is built";
  }
}

TEST(FixedFirstMove, AfterAHandSetUpTheFirstMoveIsSearched) {
  QuietGame table;
  Game& g = table.g;
  testing::set_fen(g, START);
  // Marks the position as set up by hand, which turns off the fixed first move even though the
  // board is the starting one.
  g.position_set_up = 1;
  set_level(g, Level::of_digit(0));
  ScriptedDraws draws{std::vector<float>(20, 0.0f)};
  choose_white_move(g, draws.source());
  EXPECT_EQ(g.move_count[2], 20);
  EXPECT_EQ(draws.used, 20u);
  // Draws of zero never replace a tied best, so the first of the top-scored moves stays chosen.
  EXPECT_EQ(encode_move_code(g.from_file[1], g.from_rank[1], g.to_file[1], g.to_rank[1]), 2133);
  EXPECT_EQ(g.ply, 1);
}

TEST(SearchedMove, SingleLegalMoveStillDrawsOnce) {
  QuietGame table;
  Game& g = table.g;
  // The rook on g8 covers g1 and g2 and the rook on a2 covers h2, so the king is stuck without
  // being in check and a4-a5 is the only move.
  testing::set_fen(g, "4k1r1/8/8/8/P7/8/r7/7K w - - 0 30");
  g.position_set_up = 1;
  // The position is not set again between levels, so this also relies on choose_white_move leaving
  // the move unplayed on the board. Otherwise the second pass would find the pawn on a5.
  for (int level : {0, 1}) {
    set_level(g, Level::of_digit(level));
    ScriptedDraws draws{{0.9f}};
    choose_white_move(g, draws.source());
    EXPECT_EQ(draws.used, 1u);
    EXPECT_EQ(g.move_count[2], 1);
    EXPECT_EQ(encode_move_code(g.from_file[1], g.from_rank[1], g.to_file[1], g.to_rank[1]), 1415);
  }
}

struct MateInOneCase {
  const char* fen;
  int mating_move;
};

class MateInOne : public ::testing::TestWithParam<std::tuple<MateInOneCase, int>> {};

TEST_P(MateInOne, IsPlayedAtEveryLevel) {
  const auto& [position, level] = GetParam();
  QuietGame table;
  Game& g = table.g;
  testing::set_fen(g, position.fen);
  g.position_set_up = 1;
  g.book_active = 0;
  set_level(g, Level::of_digit(level));
  // More than enough at one draw per root entry: White's position, for one, has 16 legal moves.
  // The number used is not checked here.
  ScriptedDraws draws{std::vector<float>(79, 0.0f)};
  if (g.side_to_move == WHITE)
    choose_white_move(g, draws.source());
  else
    choose_black_move(g, draws.source());
  EXPECT_EQ(encode_move_code(g.from_file[1], g.from_rank[1], g.to_file[1], g.to_rank[1]),
            position.mating_move);
}

// The second position mirrors the first with colours swapped, so both sides' choice functions are
// tested at each of the four levels.
INSTANTIATE_TEST_SUITE_P(
    BackRank, MateInOne,
    ::testing::Combine(::testing::Values(MateInOneCase{"6k1/5ppp/8/8/8/8/8/K3R3 w - - 0 20", 5158},
                                         MateInOneCase{"k3r3/8/8/8/8/8/5PPP/6K1 b - - 0 20", 5851}),
                       ::testing::Values(0, 1, 2, 3)));

// Every move of a game of the computer against itself is one of the legal moves of its position.
TEST(SelfPlay, FortyFullMovesAtLevelZero) {
  QuietGame table(testing::DataDir{}, 7);
  Game& g = table.g;
  g.white_is_computer = g.black_is_computer = 1;
  set_level(g, Level::of_digit(0));
  g.data_file_name = START_BOOK_FILE;
  load_opening_book(g);
  new_game_board(g);

  // Returns a copy because the engine's own search reuses layer 2 of the move list. It must be
  // called before the turn, while the board still shows the position to be judged.
  auto legal_moves = [&g](Side side) {
    g.side_to_move = side;
    list_legal_moves(g);
    return std::vector<int>(&g.move_list[2][1], &g.move_list[2][1] + g.move_count[2]);
  };
  auto played_legally = [&g](const std::vector<int>& legal, Side side) {
    const int played = g.move_history[side][g.move_number];
    return std::find(legal.begin(), legal.end(), played) != legal.end();
  };

  int book_moves = 0;
  for (int move = 1; move <= 40; ++move) {
    const std::vector<int> white_legal = legal_moves(WHITE);
    white_turn(g);
    // The history lookup uses move_number as its index, so a wrong count here would compare the
    // wrong move.
    ASSERT_EQ(g.move_number, move);
    ASSERT_TRUE(played_legally(white_legal, WHITE)) << "White's move " << move;
    const std::vector<int> black_legal = legal_moves(BLACK);
    // Sampled before Black's turn, so it counts the turns that begin with the book still active.
    if (g.book_active == 1) ++book_moves;
    black_turn(g);
    ASSERT_TRUE(played_legally(black_legal, BLACK)) << "Black's move " << move;
  }
  EXPECT_GE(book_moves, 1);
}

// `index` counts from 1 to match root entries, and must lie between 1 and `size`.
std::vector<float> zeros_with(int size, int index, float value) {
  std::vector<float> draws(size, 0.0f);
  draws[index - 1] = value;
  return draws;
}

TEST(SearchReport, ShowsRootListNarrowedListAndChoice) {
  QuietGame table;
  testing::set_fen(table.g, START);
  set_level(table.g, Level::of_digit(0));
  // 2133 and 7163 share the best score 39; the draw at entry 15 decides between them.
  const std::string report = search_report(table.g, zeros_with(20, 15, 0.75f));
  EXPECT_TRUE(report.starts_with("root 20\n1213 36\n1214 36\n2113 37\n2133 39\n")) << report;
  // At level 0 narrowing leaves all 20 entries in place, in their original order.
  EXPECT_NE(report.find("8284 36\nnarrowed 20\n1213 36\n"), std::string::npos) << report;
  EXPECT_TRUE(report.ends_with("8284 36\nchosen 7163\n")) << report;
  EXPECT_EQ(table.g.position_set_up, 1);

  // A fresh game, so nothing left by the first report can affect the second. With 0.74 the tie at
  // entry 15 fails and the earlier 2133 stays.
  QuietGame again;
  testing::set_fen(again.g, START);
  set_level(again.g, Level::of_digit(0));
  EXPECT_TRUE(search_report(again.g, zeros_with(20, 15, 0.74f)).ends_with("chosen 2133\n"));
}

TEST(SearchReport, NarrowedListAfterReSearch) {
  QuietGame table;
  testing::set_fen(table.g, START);
  set_level(table.g, Level::of_digit(1));
  // Without draws the report stops after the narrowed list and has no "chosen" line.
  const std::string report = search_report(table.g, std::nullopt);
  EXPECT_TRUE(report.ends_with("narrowed 3\n2133 36\n7163 36\n2224 31\n")) << report;
}

TEST(SearchReport, NeedsADrawForEveryEntry) {
  QuietGame table;
  testing::set_fen(table.g, START);
  set_level(table.g, Level::of_digit(0));
  // The starting position has 20 moves, so 19 draws fall one short.
  EXPECT_THROW(search_report(table.g, std::vector<float>(19, 0.0f)), DrawsRunOut);
}

TEST(SearchReport, NoLegalMoveEndsTheGame) {
  QuietGame table;
  // Stalemate: the queen on f7 covers g8, g7 and h7 but does not attack the king on h8.
  testing::set_fen(table.g, "7k/5Q2/8/8/8/8/8/K7 b - - 0 20");
  set_level(table.g, Level::of_digit(3));
  EXPECT_EQ(search_report(table.g, std::vector<float>{0.5f}), "root 0\ngame_over\n");
}

// The tool's exit status and the last line of its report.
std::pair<int, std::string> run_search_tool(const std::string& arguments) {
  // The arguments reach the shell as they are, so a caller must quote anything with spaces, as the
  // FEN below is. Error output is dropped and does not mix into the report.
  const std::string command =
      std::string("'") + KORVALD_TOOL_PATH + "' search " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string out;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // Called only after reading to the end; closing the pipe earlier could cut the tool off while it
  // still writes and spoil its status.
  const int status = pclose(pipe);
  // Starts the search before the closing newline, so that one is not found. For "a\nb\n" it starts
  // at index 2, finds the newline at 1 and returns "b\n", closing newline included. The size test
  // keeps the unsigned subtraction from wrapping on very short output.
  const std::size_t last = out.rfind('\n', out.size() >= 2 ? out.size() - 2 : 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          last == std::string::npos ? out : out.substr(last + 1)};
}

TEST(SearchTool, ChoosesWithTheGivenDrawsOrRefuses) {
  const std::string fen = "--fen '4k1r1/8/8/8/P7/8/r7/7K w - - 0 30'";
  EXPECT_EQ(run_search_tool(fen + " --level 2 --draws 0.3"),
            std::pair(0, std::string("chosen 1415\n")));
  // Surplus draws are accepted; only too few are refused.
  EXPECT_EQ(run_search_tool(fen + " --level 2 --draws 0.3,0.9").first, 0);
  EXPECT_EQ(run_search_tool("--level 0 --draws 0.1,0.2").first, 2);
  // Status 2 also covers values out of range: a level of 10, and a draw of 1.0, since draws must
  // stay below 1.
  EXPECT_EQ(run_search_tool("--level 10").first, 2);
  EXPECT_EQ(run_search_tool("--level 1 --draws 1.0").first, 2);
}

}  // namespace
}  // namespace korvald
