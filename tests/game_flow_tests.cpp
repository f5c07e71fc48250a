// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// Whole games typed on the headless keyboard, through the real turn loop.

#include <gtest/gtest.h>

#include "display/board_drawing.h"
#include "game/game_record.h"
#include "game/saved_game.h"
#include "game/turn_loop.h"
#include "moves/move_entry.h"
#include "rules/level.h"
#include "rules/move_making.h"
#include "rules/position.h"
#include "test_support.h"

namespace korvald {
namespace {

using testing::HeadlessGame;

enum class Ending { KEYS_RAN_OUT, RESTART, END };

// A new game between two persons at level 4, played from the given keys. The first key comes
// once the board has been drawn (64 tones of one tick): a key typed earlier would be taken and
// dropped by the first poll of White's turn. A blank in the keys stands for half a second of
// thought: a key typed the instant a turn begins is eaten by the poll of the move generator.
std::string with_pauses(const std::string& keys, const std::string& ending) {
  std::string script;
  for (char c : keys) script += c == ' ' ? std::string("{wait 0.5}") : std::string(1, c);
  return "{wait 4}" + script + ending;
}

struct TypedGame : HeadlessGame {
  explicit TypedGame(const std::string& keys, const std::string& tail = "{wait 1}")
      : HeadlessGame(with_pauses(keys, tail)) {
    game.level_depth = 4;
    new_game_board(game);
    try {
      try {
        run_turn_loop(game, WHITE);
      } catch (const GameEnded&) {
        ending = game_over(game) ? Ending::RESTART : Ending::END;
      }
    } catch (const ProgramClosed&) {
      ending = Ending::KEYS_RAN_OUT;
    }
  }
  int at(const char* square) { return game.board[1][square[1] - '0'][square[0] - 'a' + 1]; }
  Ending ending = Ending::KEYS_RAN_OUT;
};

const std::string GAME_OVER_PROMPT = " >GAME OVER<   Like another? (Y or N)";

TEST(GameFlow, FirstWhiteTurnShowsMoveOneAndWhitesMove) {
  TypedGame t("");
  EXPECT_EQ(t.row(17).substr(33, 6), "Move #");
  EXPECT_EQ(t.row(18).substr(34, 3), " 1 ");
  EXPECT_EQ(t.row(23).substr(14, 12), "WHITE'S MOVE");
  EXPECT_EQ(t.game.move_number, 1);
}

TEST(GameFlow, BlackTurnsKeepTheMoveNumber) {
  TypedGame t("e2e4 e7e5 g1f3");
  EXPECT_EQ(t.game.move_number, 2);
  EXPECT_EQ(t.game.side_to_move, BLACK);
  EXPECT_EQ(t.row(18).substr(34, 3), " 2 ");
  EXPECT_EQ(t.row(23).substr(14, 12), "BLACK'S MOVE");
  EXPECT_EQ(t.game.move_history[1][1], 5254);
  EXPECT_EQ(t.game.move_history[2][1], 5755);
  EXPECT_EQ(t.game.move_history[1][2], 7163);
}

TEST(GameFlow, EntryEchoesTheKeysAndReportsTheMove) {
  HeadlessGame h("{wait 4}e2e4{wait 1}");
  Game& g = h.game;
  new_game_board(g);
  enter_move(g, TURN_COMMANDS);
  EXPECT_EQ(h.row(22).substr(17, 5), "E2-E4");
  EXPECT_EQ(g.move_found, 1);
  EXPECT_EQ(g.move_code, 5254);
  EXPECT_EQ(g.screen().cursor_row(), 23);
  EXPECT_EQ(g.screen().cursor_column(), 1);
}

TEST(GameFlow, AnIllegalMoveIsAskedAgain) {
  TypedGame refused("e2e5");
  EXPECT_EQ(refused.game.move_found, 0);
  EXPECT_EQ(refused.at("e2"), PAWN);
  EXPECT_EQ(refused.row(22).substr(17, 5), "     ");  // the next entry erased the echo

  TypedGame again("e2e5 e2e4");
  EXPECT_EQ(again.at("e4"), PAWN);
  EXPECT_EQ(again.at("e2"), EMPTY);
  EXPECT_EQ(again.game.side_to_move, BLACK);
}

TEST(GameFlow, HiddenLabelOnlyForWhitesKnightToG8) {
  TypedGame white("b1g8", "{wait 0.1}");
  EXPECT_EQ(white.row(23).substr(0, 12), "Wendelmoorix");
  TypedGame black("e2e4 b1g8");
  EXPECT_EQ(black.row(23).find("Wendelmoorix"), std::string::npos);
}

TEST(GameFlow, FoolsMateEndsAtTheGameOverPrompt) {
  TypedGame t("f2f3 e7e5 g2g4 d8h4 n");
  EXPECT_EQ(t.ending, Ending::END);
  EXPECT_EQ(t.row(22).substr(0, GAME_OVER_PROMPT.size()), GAME_OVER_PROMPT);
  EXPECT_EQ(t.at("h4"), -QUEEN);
}

struct GameOverCase {
  const char* keys;
  Ending ending;
};

class GameOverAnswer : public ::testing::TestWithParam<GameOverCase> {};

TEST_P(GameOverAnswer, RestartsOrEnds) {
  TypedGame t(GetParam().keys);
  EXPECT_EQ(t.ending, GetParam().ending);
  EXPECT_EQ(t.row(22).substr(0, GAME_OVER_PROMPT.size()), GAME_OVER_PROMPT);
}

INSTANTIATE_TEST_SUITE_P(Keys, GameOverAnswer,
                         ::testing::Values(GameOverCase{"{esc}Y", Ending::RESTART},
                                           GameOverCase{"{esc}y", Ending::RESTART},
                                           GameOverCase{"{esc}1", Ending::RESTART},
                                           GameOverCase{"{esc}N", Ending::END},
                                           GameOverCase{"{esc}2", Ending::END},
                                           GameOverCase{"{esc}{esc}", Ending::END},
                                           // Escape waiting at the start of White's second turn.
                                           GameOverCase{"e2e4 e7e5{esc}n", Ending::END}));

// The level keys, while the computer plays Black: each moves the shown level by one within 0 to
// 9 with its sweep of six tones; at either end a key changes nothing and sounds nothing.
struct LevelKeyCase {
  const char* name;
  int first_digit;
  const char* keys;
  int digit;
  int sweeps;
};

std::ostream& operator<<(std::ostream& out, const LevelKeyCase& c) { return out << c.name; }

class LevelKeys : public ::testing::TestWithParam<LevelKeyCase> {};

TEST_P(LevelKeys, MoveTheLevelByOneWithinZeroToNine) {
  const LevelKeyCase& c = GetParam();
  HeadlessGame t(with_pauses(c.keys, "{wait 1}"));
  t.game.black_is_computer = 1;
  set_level(t.game, Level::of_digit(c.first_digit));
  new_game_board(t.game);
  const std::size_t tones_before = t.platform.tones().size();
  EXPECT_THROW(run_turn_loop(t.game, WHITE), ProgramClosed);
  EXPECT_EQ(level_of(t.game), Level::of_digit(c.digit));
  EXPECT_EQ(t.row(3).substr(36, 3), " " + std::to_string(c.digit) + " ");
  int sweep_tones = 0;
  for (std::size_t i = tones_before; i < t.platform.tones().size(); ++i)
    sweep_tones += t.platform.tones()[i].frequency_hz >= 100 &&
                   t.platform.tones()[i].frequency_hz % 200 == 100;
  EXPECT_EQ(sweep_tones, 6 * c.sweeps);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LevelKeys,
    ::testing::Values(LevelKeyCase{"up_from_even", 4, "+", 5, 1},
                      LevelKeyCase{"up_from_odd", 5, "+", 6, 1},
                      LevelKeyCase{"down_from_odd", 5, "-", 4, 1},
                      LevelKeyCase{"down_from_even", 4, "-", 3, 1},
                      LevelKeyCase{"up_to_nine_and_no_further", 8, "+++", 9, 1},
                      LevelKeyCase{"down_to_zero_and_no_further", 1, "--", 0, 1},
                      LevelKeyCase{"nothing_below_zero", 0, "-", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameFlow, EscapeAfterTheFirstKeyIsIgnored) {
  TypedGame t("e{esc}2e4");
  EXPECT_EQ(t.ending, Ending::KEYS_RAN_OUT);
  EXPECT_EQ(t.at("e4"), PAWN);
}

TEST(GameFlow, CastlingOnBothWings) {
  // 1. e4 e5 2. Nf3 Nc6 3. Bc4 d6 4. O-O Bg4 5. d3 Qd7 6. Nc3 O-O-O
  TypedGame t("e2e4 e7e5 g1f3 b8c6 f1c4 d7d6 h1e1 c8g4 d2d3 d8d7 b1c3 a8e8");
  EXPECT_EQ(t.at("g1"), KING);
  EXPECT_EQ(t.at("f1"), ROOK);
  EXPECT_EQ(t.at("h1"), EMPTY);
  EXPECT_EQ(t.at("e1"), EMPTY);
  EXPECT_EQ(t.at("c8"), -KING);
  EXPECT_EQ(t.at("d8"), -ROOK);
  EXPECT_EQ(t.at("a8"), EMPTY);
  EXPECT_EQ(t.game.move_history[1][4], 8151);
  EXPECT_EQ(t.game.move_history[2][6], 1858);
}

TEST(GameFlow, EnPassant) {
  TypedGame t("e2e4 a7a6 e4e5 d7d5 e5d6");
  EXPECT_EQ(t.at("d6"), PAWN);
  EXPECT_EQ(t.at("d5"), EMPTY);
  EXPECT_EQ(t.at("e5"), EMPTY);
}

TEST(GameFlow, PromotionAsksAndTakesTheAnswer) {
  // The b-pawn runs through to a8 and becomes a knight.
  TypedGame t("b2b4 a7a5 b4a5 b7b6 a5b6 h7h6 b6b7 h6h5 b7a8xn");
  EXPECT_EQ(t.at("a8"), KNIGHT);
  EXPECT_EQ(t.row(22).substr(12, 14), std::string(14, ' '));
}

TEST(GameFlow, TakeBackAtWhitesTurn) {
  TypedGame t("e2e4 e7e5 g1f3 b8c6 x");
  EXPECT_EQ(t.game.move_number, 2);
  EXPECT_EQ(t.game.side_to_move, WHITE);
  EXPECT_EQ(t.at("e4"), PAWN);
  EXPECT_EQ(t.at("e5"), -PAWN);
  EXPECT_EQ(t.at("g1"), KNIGHT);
  EXPECT_EQ(t.at("b8"), -KNIGHT);
  EXPECT_EQ(t.row(18).substr(34, 3), " 2 ");
}

TEST(GameFlow, TakeBackAtBlacksTurn) {
  TypedGame t("e2e4 e7e5 g1f3 x");
  EXPECT_EQ(t.game.move_number, 1);
  EXPECT_EQ(t.game.side_to_move, BLACK);
  EXPECT_EQ(t.at("e4"), PAWN);
  EXPECT_EQ(t.at("e7"), -PAWN);
  EXPECT_EQ(t.at("g1"), KNIGHT);
}

TEST(GameFlow, TakeBackAtMoveOneDoesNothing) {
  TypedGame t("xe2e4");
  EXPECT_EQ(t.at("e4"), PAWN);
  EXPECT_EQ(t.game.side_to_move, BLACK);
}

TEST(GameFlow, SavingWritesTheGameAndTheEntryGoesOn) {
  TypedGame t("e2e4 e7e5 g1f3 b8c6 me2");
  const auto saved = t.platform.files().read_saved(SAVED_GAME_FILE);
  ASSERT_TRUE(saved);
  const std::string records_and_clocks =
      " 5254          5755 \r\n 7163          2836 \r\n 0 \r\n\"00:00:00\",\"00:00:00\"\r\n";
  EXPECT_EQ(saved->substr(saved->find("\r\n") + 2), records_and_clocks);
  EXPECT_EQ(t.row(22).substr(17, 3), "E2-");
}

TEST(GameFlow, RecordStopsAtMoveThreeHundred) {
  HeadlessGame h("{wait 4}g1f3{wait 0.5}g8f6{wait 0.5}f3g1{wait 1}");
  Game& g = h.game;
  new_game_board(g);
  g.move_number = 299;
  try {
    run_turn_loop(g, WHITE);
  } catch (const ProgramClosed&) {
  }
  EXPECT_EQ(g.move_number, 301);
  EXPECT_EQ(g.move_history[1][300], 7163);
  EXPECT_EQ(g.move_history[2][300], 7866);
  EXPECT_EQ(g.board[1][1][7], KNIGHT);  // move 301 was played all the same
}

// The move number is a 16-bit number: a game that reaches move 32767 (the computer against itself
// can play on for ever) ends there at the game-over prompt instead of wrapping round.
TEST(GameFlow, TheGameEndsWhenTheMoveNumberWouldPass32767) {
  HeadlessGame h("{wait 4}g1f3{wait 0.5}g8f6{wait 0.5}n");
  Game& g = h.game;
  new_game_board(g);
  g.move_number = 32766;
  EXPECT_EQ(testing::game_end_of([&] { run_turn_loop(g, WHITE); }), GameEnd::move_number_limit);
  EXPECT_FALSE(game_over(g));  // the prompt, answered "n"
  EXPECT_EQ(g.move_number, 32767);
  EXPECT_EQ(g.board[1][3][6], KNIGHT);  // move 32767 was played
  EXPECT_EQ(g.board[1][6][6], -KNIGHT);
  EXPECT_EQ(h.row(18).substr(34, 6), " 32767");
  EXPECT_EQ(h.row(22).substr(0, GAME_OVER_PROMPT.size()), GAME_OVER_PROMPT);
}

struct ReplayCase {
  int move_number;
  Side side;
  int expected_move_number;
  int moves_replayed;  // half-moves of the record that stand on the board afterwards
};

class Replay : public ::testing::TestWithParam<ReplayCase> {};

// The record of 1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. d3 d6 5. O-O ...
constexpr int RECORD[2][5] = {{5254, 7163, 6133, 4243, 8151}, {5755, 2836, 6835, 4746, 0}};

TEST_P(Replay, RebuildsOneFullMoveBack) {
  const ReplayCase c = GetParam();
  HeadlessGame h;
  Game& g = h.game;
  for (int m = 1; m <= 5; ++m)
    for (int s = 1; s <= 2; ++s) g.move_history[s][m] = static_cast<i16>(RECORD[s - 1][m - 1]);
  g.move_number = static_cast<i16>(c.move_number);
  g.side_to_move = c.side;
  replay_record(g);
  EXPECT_EQ(g.move_number, c.expected_move_number);
  EXPECT_EQ(g.book_active, 0);
  EXPECT_EQ(g.ply, 1);

  HeadlessGame reference;
  Game& r = reference.game;
  set_start_position(r);
  r.ply = 1;
  for (int half = 0; half < c.moves_replayed; ++half) {
    decode_move_code(r, RECORD[half % 2][half / 2]);
    make_move(r, ON_SCREEN);
  }
  EXPECT_EQ(g.board[1], r.board[1]);
}

INSTANTIATE_TEST_SUITE_P(Cases, Replay,
                         ::testing::Values(ReplayCase{2, WHITE, 1, 0}, ReplayCase{2, BLACK, 1, 1},
                                           ReplayCase{5, BLACK, 4, 7}, ReplayCase{5, WHITE, 4, 6}));

}  // namespace
}  // namespace korvald
