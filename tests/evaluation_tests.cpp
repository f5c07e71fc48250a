// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/evaluation.h"
#include "engine/private/static_score.h"
#include "rules/generation.h"
#include "test_support.h"

namespace korvald {
namespace {

using testing::QuietGame;

// Pieces placed on the depth-limit layer and scored both ways.
struct StaticCase {
  // Ends up in the GoogleTest test name, so it must be unique within the suite and use only
  // letters, digits and underscores.
  const char* name;
  // Piece letter and square, separated by spaces, upper case for White: "Ra1 qd5" is a white rook
  // and a black queen. Kings may be left out, as scoring at the limit doesn't need them.
  const char* pieces;
  int move_number;
  // Score when White has just moved and Black is next; after_black is the reverse. They differ
  // mainly where a piece is attacked, since the side to move can act first.
  int after_white;
  int after_black;
};

// GoogleTest prints a failing parameter through this operator, so the message shows the case name
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const StaticCase& c) { return out << c.name; }

class StaticScore : public ::testing::TestWithParam<StaticCase> {};

TEST_P(StaticScore, AddsTheTermsOfEveryPiece) {
  const StaticCase& c = GetParam();
  QuietGame table;
  Game& g = table.g;
  testing::place(g, 2, c.pieces);
  g.ply = 2;
  g.level_depth = 2;
  g.move_number = static_cast<i16>(c.move_number);
  evaluate_after_white(g);
  EXPECT_EQ(g.eval_score, c.after_white) << "after White";
  // Runs on the same Game with no reset, so the sum has to start afresh: Pa2 at move 15 must give
  // 20 again, not 40.
  evaluate_after_black(g);
  EXPECT_EQ(g.eval_score, c.after_black) << "after Black";

  // The fast search's scoring of the same board.
  const CompactBoard b = testing::compact_board_of(g, 2);
  EXPECT_EQ(static_score(b, WHITE, c.move_number), c.after_white) << "fast, after White";
  EXPECT_EQ(static_score(b, BLACK, c.move_number), c.after_black) << "fast, after Black";
}

// Neighbouring cases pin both sides of a threshold. Pa2 is worth 20 at move 15 and 27 at move 16;
// Ke2 costs White 5 at move 9, only after Black's move at 12, and nothing at 15. Rooks and queens
// have no term for their square here: 500 - 1500 gives -1000.
INSTANTIATE_TEST_SUITE_P(
    Pieces, StaticScore,
    ::testing::Values(
        StaticCase{"empty_layer", "", 1, 0, 0},
        StaticCase{"edge_pawn_until_move_15", "Pa2", 15, 20, 20},
        StaticCase{"edge_pawn_from_move_16", "Pa2", 16, 27, 27},
        StaticCase{"white_pawn_on_seventh", "Pe7", 1, 34, 32},
        StaticCase{"white_edge_pawn_on_seventh", "Ph7", 1, 22, 20},
        StaticCase{"black_pawn_on_second", "pd2", 1, -29, -26},
        StaticCase{"black_edge_pawn_on_second", "pa2", 1, -23, -20},
        StaticCase{"black_pawn_advanced", "pe4", 20, -24, -24},
        StaticCase{"white_knight_home", "Nb1", 1, 147, 147},
        StaticCase{"white_bishop_on_rank_8", "Bd8", 1, 149, 149},
        StaticCase{"white_knight_centre", "Ne4", 1, 150, 150},
        StaticCase{"black_knight_home", "nb8", 1, -147, -147},
        StaticCase{"black_knight_rank_1", "nd1", 1, -149, -148},
        StaticCase{"black_bishop_rank_2", "bd2", 1, -150, -149},
        StaticCase{"black_bishop_rank_7", "bd7", 1, -149, -149},
        StaticCase{"black_knight_a7", "na7", 1, -147, -147},
        StaticCase{"rook_and_queen", "Ra1 qd5", 1, -1000, -1000},
        StaticCase{"white_king_off_home_move_9", "Ke2", 9, -5, -5},
        StaticCase{"white_king_off_home_move_12", "Ke2", 12, 0, -5},
        StaticCase{"white_king_off_home_move_15", "Ke2", 15, 0, 0},
        StaticCase{"black_king_off_home_move_9", "ke7", 9, 5, 5},
        StaticCase{"black_king_off_home_move_10", "ke7", 10, 0, 0},
        // Exchange test.
        StaticCase{"knight_attacked_by_pawn_though_defended", "Nd4 Pc3 pe5", 20, 105, 149},
        StaticCase{"knight_attacked_by_bishop_defended_by_pawn", "Nd4 Pc3 bf6", 20, 28, 28},
        StaticCase{"knights_attacking_each_other", "Nd4 nf5", 20, -45, 44},
        StaticCase{"rook_defended_by_pawn_against_rook", "Rd4 Pc3 rd8", 20, 37, 208},
        StaticCase{"queen_attacked_by_rook", "Qd4 Pc3 rd8", 20, 537, 1197},
        StaticCase{"pawn_bishop_against_knight_one_each", "Pe4 Nf2 bb7", 20, 29, 29},
        StaticCase{"pawn_bishop_and_queen_battery", "Pe4 Nf2 bb7 qa8", 20, -1484, -1475},
        StaticCase{"pawn_against_pawn_one_each", "Pe4 Pf3 pd5", 20, 37, 46},
        StaticCase{"pawn_against_pawn_and_bishop_behind", "Pe4 Pf3 pd5 bb7", 20, -125, -107}),
    [](const auto& info) { return std::string(info.param.name); });

// A position just after a move, scored on a layer at or above the depth limit.
struct MateCase {
  const char* name;
  const char* fen;
  // The side that has just moved, so the FEN must name the other side as the one to move.
  Side mover;
  bool above_limit;
  int expected;
};

std::ostream& operator<<(std::ostream& out, const MateCase& c) { return out << c.name; }

class MateTest : public ::testing::TestWithParam<MateCase> {};

TEST_P(MateTest, ScoresTheSideToMoveWithoutAMove) {
  const MateCase& c = GetParam();
  QuietGame table;
  Game& g = table.g;
  testing::set_fen(g, c.fen);
  testing::open_layer_after_move(g, c.mover, 2);
  g.level_depth = c.above_limit ? 3 : 2;
  // The outer generation's candidate and scan state must survive the evaluation.
  g.cand_from_file = 1, g.cand_from_rank = 2, g.cand_to_file = 3, g.cand_to_rank = 4;
  g.probe_file = 5, g.probe_rank = 6, g.eval_piece = 3;

  if (c.mover == WHITE)
    evaluate_after_white(g);
  else
    evaluate_after_black(g);

  EXPECT_EQ(g.eval_score, c.expected);
  EXPECT_EQ(g.ply, 2);
  EXPECT_EQ(g.ply_side, c.mover);
  EXPECT_EQ(g.any_move_probe, 0);
  EXPECT_EQ(g.cand_from_file, 1);
  EXPECT_EQ(g.cand_from_rank, 2);
  EXPECT_EQ(g.cand_to_file, 3);
  EXPECT_EQ(g.cand_to_rank, 4);
  if (c.above_limit) {  // the static scan moves the probe; the search must not
    EXPECT_EQ(g.probe_file, 5);
    EXPECT_EQ(g.probe_rank, 6);
    EXPECT_EQ(g.eval_piece, 3);
  } else {
    EXPECT_EQ(static_score(testing::compact_board_of(g, 2), c.mover, g.move_number), c.expected)
        << "fast";
  }
}

constexpr const char* WHITE_BACK_RANK_MATED = "k7/8/8/8/8/8/5PPP/4r1K1 w - - 0 20";
constexpr const char* WHITE_IN_CHECK_WITH_ESCAPE = "k7/8/8/8/8/8/5PP1/4r1K1 w - - 0 20";
constexpr const char* WHITE_STALEMATED = "k7/8/8/8/8/8/5q2/7K w - - 0 20";
constexpr const char* BLACK_BACK_RANK_MATED = "4R1k1/5ppp/8/8/8/8/8/K7 b - - 0 20";
constexpr const char* BLACK_STALEMATED = "7k/5Q2/8/8/8/8/8/K7 b - - 0 20";
constexpr const char* BLACK_MATED_BY_ELEVEN_QUEENS =
    "2r5/1Q2Q3/QQ6/5Q1Q/1Qr1Q1QQ/5Q2/k2K3Q/7Q b - - 0 30";
constexpr const char* WHITE_MATED_BY_ELEVEN_QUEENS =
    "7q/K2k3q/5q2/1qR1q1qq/5q1q/qq6/1q2q3/2R5 w - - 0 30";

INSTANTIATE_TEST_SUITE_P(
    Positions, MateTest,
    ::testing::Values(
        MateCase{"white_mated_at_limit", WHITE_BACK_RANK_MATED, BLACK, false, 81 - 500 - 15000},
        MateCase{"white_checked_with_escape_at_limit", WHITE_IN_CHECK_WITH_ESCAPE, BLACK, false,
                 54 - 500 - 4},
        MateCase{"white_stalemated_at_limit_scores_pieces", WHITE_STALEMATED, BLACK, false, -1500},
        MateCase{"black_mated_at_limit", BLACK_BACK_RANK_MATED, WHITE, false, 500 - 63 + 15000},
        MateCase{"black_stalemated_at_limit_scores_pieces", BLACK_STALEMATED, WHITE, false, 1500},
        // Eleven queens and a mate: past 32000, still inside the 16-bit range, and exact.
        MateCase{"black_mated_by_eleven_queens_exact", BLACK_MATED_BY_ELEVEN_QUEENS, WHITE, false,
                 32500},
        MateCase{"white_mated_by_eleven_queens_exact", WHITE_MATED_BY_ELEVEN_QUEENS, BLACK, false,
                 -32500},
        MateCase{"white_mated_above_limit", WHITE_BACK_RANK_MATED, BLACK, true, -32000},
        MateCase{"white_stalemated_above_limit", WHITE_STALEMATED, BLACK, true, -32000},
        MateCase{"black_mated_above_limit", BLACK_BACK_RANK_MATED, WHITE, true, 32000},
        MateCase{"black_stalemated_above_limit", BLACK_STALEMATED, WHITE, true, 32000}),
    [](const auto& info) { return std::string(info.param.name); });

// Positions from random games and crowded set-ups, batteries, kings and pawns in front of
// sliders among them: after every legal move the fast search's scoring gives what the game's
// own scoring at the depth limit gives, worked out from scratch and from the board before the
// move alike, and the board before the move sees the struck squares after it as they are.
TEST(StaticScore, AfterEveryMoveAsTheGameScores) {
  std::vector<State> positions;
  for (const testing::Sample& sample : testing::random_game_positions(100, 515u, 6, 140))
    positions.push_back(sample.position);
  testing::Lcg random{2027u};
  for (int trial = 0; trial < 150; ++trial)
    positions.push_back(testing::crowded_set_up(random, trial % 6));
  int scored = 0;
  for (const State& position : positions) {
    // The side that does not move must not stand in check: the set-up refuses that.
    const Side waiting = position.side_to_move == WHITE ? BLACK : WHITE;
    if (in_check(testing::compact_board_of(position, 1), waiting)) continue;
    QuietGame table;
    Game& g = table.g;
    static_cast<State&>(g) = position;
    g.level_depth = 2;
    g.ply = 2;
    try {
      generate_moves(g, score_move);
    } catch (const GameEnded&) {  // no legal move
      continue;
    }
    const CompactBoard before = testing::compact_board_of(g, 1);
    const Side mover = g.side_to_move == BLACK ? BLACK : WHITE;
    const ScoresAfterMoves scores(before, mover, g.move_number);
    const CompactMoveList list = legal_move_list(before, mover);
    ASSERT_EQ(list.count, g.move_count[2]) << testing::placement_of(g.board[1]);
    for (int n = 0; n < list.count; ++n) {
      CompactBoard after = before;
      make_move(after, list.moves[n]);
      const int game = g.move_score[2][n + 1];
      const std::string where =
          testing::placement_of(g.board[1]) + " move " + std::to_string(move_code(list.moves[n]));
      ASSERT_EQ(move_code(list.moves[n]), g.move_list[2][n + 1]) << where;
      ASSERT_EQ(static_score(after, mover, g.move_number), game) << where;
      ASSERT_EQ(scores.score(after), game) << where;
      const StruckSquares fresh = struck_squares(after);
      const StruckSquares kept = scores.struck_squares_after(after);
      ASSERT_EQ(kept.occupied, fresh.occupied) << where;
      for (int code = 0; code < 13; ++code)
        ASSERT_EQ(kept.pieces[code], fresh.pieces[code]) << where;
      for (const int colour : {0, 1}) {
        ASSERT_EQ(kept.struck[colour], fresh.struck[colour]) << where;
        for (int kind = PAWN; kind <= KING; ++kind)
          ASSERT_EQ(kept.struck_by[colour][kind], fresh.struck_by[colour][kind])
              << where << " colour " << colour << " kind " << kind;
      }
      ++scored;
    }
  }
  EXPECT_GT(scored, 3000);
}

TEST(ReplySearch, TakesTheWorstReplyForTheSideThatMoved) {
  // After 1. e2-e4 d7-d5 the pawn on d5 hangs: one half-move deeper, White's best reply takes it.
  QuietGame table;
  Game& g = table.g;
  testing::set_fen(g, "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2");
  testing::open_layer_after_move(g, BLACK, 2);
  // One more than ply, so White's replies are generated and scored on layer 3.
  g.level_depth = 3;
  evaluate_after_black(g);
  const int searched = g.eval_score;
  int best_reply = -32000, best_code = 0;
  // The move lists count from 1, so the last entry is at move_count itself.
  for (int n = 1; n <= g.move_count[3]; ++n) {
    if (g.move_score[3][n] > best_reply) {
      best_reply = g.move_score[3][n];
      best_code = g.move_list[3][n];
    }
  }
  EXPECT_EQ(searched, best_reply);
  EXPECT_EQ(g.reply_max, best_reply);
  // The code's digits are from-file, from-rank, to-file, to-rank: file 5 rank 4 to file 4 rank 5.
  EXPECT_EQ(best_code, 5445);  // e4xd5
}

TEST(ScoreLimit, ManyQueensSaturateInsteadOfWrapping) {
  QuietGame table;
  Game& g = table.g;
  for (int rank = 1; rank <= 3; ++rank)
    for (int file = 1; file <= 8; ++file) g.board[2][rank][file] = QUEEN;
  g.ply = 2;
  g.level_depth = 2;
  evaluate_after_black(g);
  EXPECT_EQ(g.eval_score, SCORE_MAX);
  for (int rank = 1; rank <= 3; ++rank)
    for (int file = 1; file <= 8; ++file) g.board[2][rank][file] = -QUEEN;
  evaluate_after_white(g);
  EXPECT_EQ(g.eval_score, SCORE_MIN);
}

}  // namespace
}  // namespace korvald
