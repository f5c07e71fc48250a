// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analysis/search_comparison.h"
#include "analysis/search_report.h"
#include "backends/headless/quiet_platform.h"
#include "engine/computer_turn.h"
#include "engine/fast_search.h"
#include "engine/private/node_search.h"
#include "rules/compact_board.h"
#include "rules/generation.h"
#include "rules/level.h"
#include "rules/move_making.h"
#include "rules/position.h"
#include "test_support.h"

namespace korvald {
namespace {

using testing::crowded_set_up;
using testing::Lcg;
using testing::QuietGame;
using testing::random_game_positions;
using testing::Sample;

// Draw lists that reach every way of the tie rule: never replacing, always, alternating, random.
std::vector<std::vector<float>> draw_lists(std::uint32_t seed) {
  std::vector<std::vector<float>> lists(5, std::vector<float>(MOVE_LIST_CAPACITY));
  Lcg random{seed};
  for (int i = 0; i < MOVE_LIST_CAPACITY; ++i) {
    lists[0][i] = 0.0f;
    lists[1][i] = 0.99f;
    lists[2][i] = i % 2 == 0 ? 0.75f : 0.74f;
    lists[3][i] = random.unit();
    lists[4][i] = random.unit();
  }
  return lists;
}

#ifdef KORVALD_SANITIZE_BUILD
constexpr int SLOW_BUILD_DIVISOR = 4;  // the sanitizers make the deep levels several times slower
#else
constexpr int SLOW_BUILD_DIVISOR = 1;
#endif

struct LevelSpread {
  int level;
  int positions;
  int max_pieces;  // the reference's time grows fast with the material at the deeper levels
  int first_kept;  // long games of random moves thin the material out
  int longest;
};

std::ostream& operator<<(std::ostream& out, const LevelSpread& spread) {
  return out << "level" << spread.level;
}

class RandomGames : public ::testing::TestWithParam<LevelSpread> {};

TEST_P(RandomGames, FastSearchChoosesAsTheReference) {
  const LevelSpread& spread = GetParam();
  const std::vector<Sample> samples =
      random_game_positions(8 * spread.positions, 1000u + static_cast<std::uint32_t>(spread.level),
                            spread.first_kept, spread.longest);
  QuietPlatform platform;
  const int wanted = spread.level >= 4 ? spread.positions / SLOW_BUILD_DIVISOR : spread.positions;
  int compared = 0;
  for (const Sample& sample : samples) {
    if (compared == wanted) break;
    if (sample.pieces > spread.max_pieces) continue;
    ++compared;
    const auto difference = compare_searches(platform, sample.position, spread.level,
                                             draw_lists(static_cast<std::uint32_t>(compared)));
    ASSERT_FALSE(difference) << *difference << " after " << sample.moves;
  }
  EXPECT_EQ(compared, wanted) << "too few small positions";
}

// 2500 positions in all; fewer and smaller ones where the reference is slow.
INSTANTIATE_TEST_SUITE_P(
    Levels, RandomGames,
    ::testing::Values(LevelSpread{0, 700, 32, 5, 150}, LevelSpread{1, 600, 32, 5, 150},
                      LevelSpread{2, 400, 32, 5, 150}, LevelSpread{3, 300, 32, 5, 150},
                      LevelSpread{4, 300, 24, 60, 400}, LevelSpread{5, 200, 18, 100, 400}),
    [](const auto& info) { return "level" + std::to_string(info.param.level); });

struct HandSetUp {
  const char* name;
  const char* fen;
  int highest_level;
};

std::ostream& operator<<(std::ostream& out, const HandSetUp& set_up) { return out << set_up.name; }

class SetUps : public ::testing::TestWithParam<HandSetUp> {};

TEST_P(SetUps, FastSearchChoosesAsTheReferenceAtEveryLevel) {
  const HandSetUp& set_up = GetParam();
  QuietPlatform platform;
  State position;
  testing::set_fen(position, set_up.fen);
  position.position_set_up = 1;
  for (int level = 0; level <= set_up.highest_level; ++level) {
    const auto difference = compare_searches(platform, position, level, draw_lists(7u));
    EXPECT_FALSE(difference) << "level " << level << ": " << *difference;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, SetUps,
    ::testing::Values(
        HandSetUp{"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4},
        HandSetUp{"white_promotes", "8/P7/8/8/8/8/6kp/K7 w - - 0 55", 5},
        HandSetUp{"promotion_by_capture", "3r4/4P3/8/8/8/8/k7/4K3 w - - 0 40", 5},
        HandSetUp{"black_promotes", "4k3/8/8/8/8/8/p6K/8 b - - 0 40", 5},
        HandSetUp{"both_promote", "8/1P4k1/8/8/8/8/1p4K1/8 w - - 0 30", 5},
        // Six queens: 80 and more legal moves, so the list keeps the first 78 and the last.
        HandSetUp{"white_full_list", "6rk/6pp/4Q3/1Q6/3Q4/Q7/2Q5/K4Q2 w - - 0 40", 3},
        HandSetUp{"black_full_list", "k4q2/2q5/q7/3q4/1q6/4q3/PP6/KR6 b - - 0 40", 3},
        HandSetUp{"full_list_replies", "6rk/6pp/4Q3/1Q6/3Q4/Q7/2Q5/K4Q2 b - - 0 40", 3},
        HandSetUp{"castling_both_ways", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 12", 3},
        HandSetUp{"castling_through_attack", "r3k2r/8/8/8/8/6b1/8/R3K2R w KQkq - 0 20", 4},
        HandSetUp{"black_castles", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 20", 4},
        HandSetUp{"white_en_passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 30", 5},
        HandSetUp{"black_en_passant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 30", 5},
        HandSetUp{"en_passant_double_chance", "4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 30", 5},
        // After c2-c4 Black's one move would be the capture en passant, which takes both pawns
        // off the king's rank: Black is stalemated.
        HandSetUp{"en_passant_would_uncover_king", "8/8/8/7R/kp5R/1N6/P1P5/2B4K w - - 0 30", 4},
        HandSetUp{"back_rank_mate", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 30", 5},
        HandSetUp{"mate_in_two", "6k1/5ppp/8/8/8/8/1Q3PPP/1R4K1 w - - 0 30", 4},
        HandSetUp{"scholars_mate",
                  "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 4},
        HandSetUp{"stalemate_trap", "k7/8/8/1Q6/8/8/8/7K w - - 0 50", 5},
        HandSetUp{"stalemate_defence", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 60", 5},
        HandSetUp{"mated_at_the_root", "7k/5Q2/8/8/8/8/8/K7 b - - 0 20", 5},
        HandSetUp{"stalemated_at_the_root", "k7/8/1Q6/8/8/8/8/7K b - - 0 50", 5},
        HandSetUp{"rook_ending", "8/8/1p3k2/p1p5/P1P2R2/1P4K1/5r2/8 b - - 0 40", 5},
        HandSetUp{"early_edge_pawns",
                  "rnbqkbnr/1pppppp1/8/p6p/P6P/8/1PPPPPP1/RNBQKBNR w KQkq - 0 3", 3},
        HandSetUp{"kings_off_home_early",
                  "rnbq1bnr/ppppkppp/8/4p3/4P3/8/PPPPKPPP/RNBQ1BNR w - - 2 3", 3},
        // Crowded set-ups: the ring of 26 queens gives White 263 candidate moves, far more than
        // any game reaches, and the game's lists run full at every layer.
        HandSetUp{"queen_ring", "knQQQQQQ/ppQ4Q/QQ5Q/Q6Q/Q6Q/Q6Q/Q6Q/QQQQQQQK w - - 0 1", 4},
        HandSetUp{"black_queen_ring", "kqqqqqqq/qqqqqqqq/q6q/q6q/q6q/q6q/PP5q/KN5q b - - 0 30", 4},
        // Eleven queens: static scores past 32000, which the reply search holds at the score of
        // no reply one layer up.
        HandSetUp{"eleven_queens", "Q1r5/1Q2Q3/nQ6/5Q1Q/1Qr1Q1QQ/5Q2/k2K3Q/7Q w - - 0 30", 4},
        HandSetUp{"eleven_black_queens", "7q/K2k3q/5q2/1qR1q1qq/5q1q/Nq6/1q2q3/q1R5 b - - 0 30", 4},
        HandSetUp{"queens_of_both_colours",
                  "kqQQqQqQ/qqqqqQqQ/QQQQQQqQ/Q4QQq/q1Q4Q/Q4Q1q/qQQQ3Q/qQqqQQQK w - - 0 40", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A node's moves are searched best key first, of equal keys the earliest first, each swapped
// into place: once the keys above 0 are all taken, the rest stand as a full look at the keys
// left would take them. Few keys or many, and many ties.
TEST(MoveOrder, TakesTheMovesAsAFullSelectionWould) {
  Lcg random{99u};
  for (int trial = 0; trial < 400; ++trial) {
    CompactMoveList list;
    std::array<int, MOVE_LIST_CAPACITY> keys{};
    list.count = 1 + static_cast<int>(random.next() % MOVE_LIST_CAPACITY);
    for (int i = 0; i < list.count; ++i) {
      list.moves[i] = CompactMove{static_cast<std::uint8_t>(i), 0};
      const bool keyed = random.next() % static_cast<std::uint32_t>(1 + trial % 5) == 0;
      keys[i] = keyed ? 1 + static_cast<int>(random.next() % 3) : 0;
    }
    MoveOrder picks(keys, list.count);
    CompactMoveList selected = list;
    std::array<int, MOVE_LIST_CAPACITY> selected_keys = keys;
    for (int n = 0; n < list.count; ++n) {
      picks.pick(list, n);
      int pick = n;
      for (int i = n + 1; i < selected.count; ++i)
        if (selected_keys[i] > selected_keys[pick]) pick = i;
      std::swap(selected.moves[pick], selected.moves[n]);
      std::swap(selected_keys[pick], selected_keys[n]);
      ASSERT_EQ(list.moves[n].from, selected.moves[n].from) << "trial " << trial << " pick " << n;
    }
  }
}

// The board as rank 8 to rank 1, "." for an empty square, and the side to move.
std::string placement_text(const State& s) {
  static constexpr char LETTERS[] = "kqrbnp.PNBRQK";  // by piece code + 6
  std::string text;
  for (int rank = 8; rank >= 1; --rank) {
    for (int file = 1; file <= 8; ++file) text += LETTERS[s.board[1][rank][file] + 6];
    text += rank > 1 ? '/' : ' ';
  }
  return text + (s.side_to_move == WHITE ? 'w' : 'b');
}

TEST(CrowdedSetUps, FastSearchChoosesAsTheReference) {
  Lcg random{4242u};
  QuietPlatform platform;
  int compared = 0;
  for (int trial = 0; compared < 150; ++trial) {
    const State position = crowded_set_up(random, PAWN + trial % QUEEN);
    CompactBoard board;
    ASSERT_TRUE(board_from_layer(position, 1, board));
    // The side that does not move first must not stand in check: the set-up refuses that.
    if (in_check(board, position.side_to_move == WHITE ? BLACK : WHITE)) continue;
    const int level = compared % 3;
    ++compared;
    const auto difference = compare_searches(platform, position, level, draw_lists(7u));
    ASSERT_FALSE(difference) << *difference << " at level " << level << " in "
                             << placement_text(position);
  }
}

// The game's own turn, with the platform's stream: both searches leave the stream at the same
// place and the same move in the layer-1 entries.
TEST(FastSearchInPlay, TakesTheSameDrawsAndMoveAsTheReference) {
  const char* fens[] = {"r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
                        "8/8/1p3k2/p1p5/P1P2R2/1P4K1/5r2/8 b - - 0 40",
                        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"};
  for (const char* fen : fens) {
    for (int level = 0; level <= 3; ++level) {
      int moves[2][4];
      float next_draw[2];
      for (const SearchKind kind : {SearchKind::fast, SearchKind::reference}) {
        QuietGame table(testing::DataDir{}, 99u + static_cast<std::uint32_t>(level));
        testing::set_fen(table.g, fen);
        table.g.position_set_up = 1;
        set_level(table.g, Level::of_digit(level));
        const DrawRandom draws = platform_draws(table.g);
        if (table.g.side_to_move == WHITE)
          choose_white_move(table.g, draws, kind);
        else
          choose_black_move(table.g, draws, kind);
        const int k = kind == SearchKind::fast ? 0 : 1;
        moves[k][0] = table.g.from_file[1];
        moves[k][1] = table.g.from_rank[1];
        moves[k][2] = table.g.to_file[1];
        moves[k][3] = table.g.to_rank[1];
        next_draw[k] = table.platform.random();
        EXPECT_EQ(table.g.level_depth, level / 2 + 2);
      }
      EXPECT_EQ(std::vector<int>(moves[0], moves[0] + 4), std::vector<int>(moves[1], moves[1] + 4))
          << fen << " level " << level;
      EXPECT_EQ(next_draw[0], next_draw[1]) << fen << " level " << level;
    }
  }
}

// The keyboard is looked at while the search runs: Escape ends the game, "S" switches the tick.
struct KeyCase {
  const char* name;
  const char* keys;
  bool ends_game;
  int tick_after;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }

class KeysWhileThinking : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeysWhileThinking, AreAnswered) {
  const KeyCase& c = GetParam();
  const auto script = parse_key_script(c.keys);
  ASSERT_TRUE(script);
  HeadlessPlatform platform(Files(KORVALD_DATA_DIR, KORVALD_DATA_DIR), 1, *script);
  Game g(platform);
  testing::set_fen(g, "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  g.position_set_up = 1;
  g.tick_sound = 1;
  set_level(g, Level::of_digit(7));
  if (c.ends_game) {
    EXPECT_THROW(choose_white_move(g), GameEnded);
    return;
  }
  choose_white_move(g);
  EXPECT_EQ(g.tick_sound, c.tick_after);
}

// Each poll moves the virtual clock on by a millisecond: "{wait 0.003}" lands on the third poll,
// well inside the search.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeysWhileThinking,
    ::testing::Values(KeyCase{"escape", "{wait 0.003}{esc}y", true, 1},
                      KeyCase{"tick_off", "{wait 0.003}s{wait 1000}", false, 0},
                      KeyCase{"tick_off_upper", "{wait 0.003}S{wait 1000}", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys typed while the computer thinks are taken by the thinking, one per generation of the
// straightforward search: the fast search takes exactly as many, however few that is.
class CountingPlatform : public HeadlessPlatform {
 public:
  explicit CountingPlatform(int keys_typed)
      : HeadlessPlatform(Files(KORVALD_DATA_DIR, KORVALD_DATA_DIR), 3,
                         KeyScript{std::vector<ScriptedKey>(keys_typed, ScriptedKey{'x', 0}),
                                   std::int64_t{1} << 50}) {}
  int poll_key() override {
    const int key = HeadlessPlatform::poll_key();
    taken += key != NO_KEY;
    return key;
  }
  int taken = 0;
};

int keys_taken(const char* fen, int level, int keys_typed, SearchKind kind) {
  CountingPlatform platform(keys_typed);
  Game g(platform);
  testing::set_fen(g, fen);
  g.position_set_up = 1;
  g.tick_sound = 0;
  set_level(g, Level::of_digit(level));
  if (g.side_to_move == WHITE)
    choose_white_move(g, platform_draws(g), kind);
  else
    choose_black_move(g, platform_draws(g), kind);
  return platform.taken;
}

TEST(KeysTypedAhead, TakenAsTheReferenceTakesThem) {
  const char* const positions[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // no check anywhere near
      "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",  // checks at once
      "6k1/5ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1",  // one move out of check
      "7k/8/6K1/8/8/8/8/1R6 w - - 0 1",         // mates and stalemates
  };
  for (const char* fen : positions)
    for (int level = 0; level <= 3; ++level)
      for (const int typed : {1, 2, 3, 5, 9, 70}) {
        const int reference = keys_taken(fen, level, typed, SearchKind::reference);
        EXPECT_EQ(keys_taken(fen, level, typed, SearchKind::fast), reference)
            << fen << " level " << level << ", " << typed << " typed";
      }
}

// The fast report names the same narrowed moves and choice as the reference's; the entries
// that decide are exact and the others bounds.
std::vector<std::string> narrowed_codes(const std::string& report) {
  std::vector<std::string> codes;
  std::size_t at = report.find('\n', report.find("narrowed")) + 1;
  while (at < report.size() && report.compare(at, 6, "chosen") != 0) {
    codes.push_back(report.substr(at, 4));
    at = report.find('\n', at) + 1;
  }
  return codes;
}

TEST(FastSearchReport, AgreesWithTheReferenceWhereItDecides) {
  const std::vector<float> draws(40, 0.8f);
  for (int level = 0; level <= 3; ++level) {
    std::string reports[2];
    for (const SearchKind kind : {SearchKind::fast, SearchKind::reference}) {
      QuietGame table;
      testing::set_fen(table.g, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
      set_level(table.g, Level::of_digit(level));
      reports[kind == SearchKind::fast ? 0 : 1] = search_report(table.g, draws, kind);
    }
    EXPECT_EQ(narrowed_codes(reports[0]), narrowed_codes(reports[1])) << "level " << level;
    EXPECT_EQ(reports[0].substr(reports[0].rfind("chosen")),
              reports[1].substr(reports[1].rfind("chosen")));
    if (level == 0) {
      // Every entry is in the choice: the two best exact, the rest below them.
      EXPECT_NE(reports[0].find("2133 39\n"), std::string::npos) << reports[0];
      EXPECT_NE(reports[0].find("7163 39\n"), std::string::npos) << reports[0];
      EXPECT_NE(reports[0].find("2223 <="), std::string::npos) << reports[0];
    }
  }
}

}  // namespace
}  // namespace korvald
