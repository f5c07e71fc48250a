// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "backends/headless/headless.h"
#include "moves/promotion_question.h"
#include "rules/move_making.h"
#include "rules/position.h"
#include "test_support.h"

namespace korvald {
namespace {

using testing::layer_from_placement;
using testing::placement_of;
using testing::QuietGame;

struct MoveCase {
  const char* name;
  const char* fen;
  int code;
  const char* after;       // board placement after the move
  const char* white_king;  // king squares after the move
  const char* black_king;
  const char* rights;  // castle-lost flags still 0, as letters of "KQkq"
};

// Files and ranks count from 1: file 5, rank 1 gives "e1". The range is not checked.
std::string square_text(int file, int rank) {
  return {static_cast<char>('a' + file - 1), static_cast<char>('0' + rank)};
}

// The flags record losses, so a 0 is a right still held. The letters come out in the fixed order
// KQkq, and a case's `rights` must be written in that order; no rights left gives "".
std::string rights_text(const State& s, int p) {
  std::string text;
  if (s.white_kingside_castle_lost[p] == 0) text += 'K';
  if (s.white_queenside_castle_lost[p] == 0) text += 'Q';
  if (s.black_kingside_castle_lost[p] == 0) text += 'k';
  if (s.black_queenside_castle_lost[p] == 0) text += 'q';
  return text;
}

class MakeMoveOnLayer2 : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MakeMoveOnLayer2, LeavesBoardKingsFlagsAndLastMove) {
  const MoveCase& c = GetParam();
  QuietGame game(c.fen);
  Game& g = game.g;
  const BoardLayer before = g.board[1];
  g.ply = 2;
  copy_layer_down(g);
  decode_move_code(g, c.code);
  make_move(g);

  // The expected placement is turned into a layer and back, so both sides of the comparison are
  // written by the same function.
  EXPECT_EQ(placement_of(g.board[2]), placement_of(layer_from_placement(c.after)));
  EXPECT_EQ(square_text(g.white_king_file[2], g.white_king_rank[2]), c.white_king);
  EXPECT_EQ(square_text(g.black_king_file[2], g.black_king_rank[2]), c.black_king);
  EXPECT_EQ(rights_text(g, 2), c.rights);
  // The last move is the move as coded: a castling is the rook's square to the king's.
  EXPECT_EQ(encode_move_code(g.last_from_file[2], g.last_from_rank[2], g.last_to_file[2],
                             g.last_to_rank[2]),
            c.code);
  EXPECT_EQ(g.board[1], before) << "the layer below stays as it was";

  // The compact board, moved on, is the board of the layer the game moved on: squares,
  // kings, castle-lost flags, last move and the hash kept up to date on the way.
  CompactBoard moved;
  // Layer 1 still holds the position before the move, so it can serve as the start of the compact
  // board. The expected board is built from layer 2 afterwards, which sets a hash carried through
  // the move against one made from the finished layer.
  ASSERT_TRUE(board_from_layer(g, 1, moved));
  // The squares are read after the game has made the move, so this also relies on make_move
  // leaving the from and to squares of layer 2 in place.
  make_move(moved, {static_cast<std::uint8_t>(square_index(g.from_file[2], g.from_rank[2])),
                    static_cast<std::uint8_t>(square_index(g.to_file[2], g.to_rank[2]))});
  CompactBoard expected;
  ASSERT_TRUE(board_from_layer(g, 2, expected));
  EXPECT_EQ(moved.squares, expected.squares);
  EXPECT_EQ(moved.white_king, expected.white_king);
  EXPECT_EQ(moved.black_king, expected.black_king);
  EXPECT_EQ(moved.castle_lost_bits, expected.castle_lost_bits);
  EXPECT_EQ(moved.last_from_rank, expected.last_from_rank);
  EXPECT_EQ(moved.last_to_file, expected.last_to_file);
  EXPECT_EQ(moved.last_to_rank, expected.last_to_rank);
  EXPECT_EQ(moved.hash, expected.hash);
}

// clang-format off
const MoveCase MOVE_CASES[] = {
    {"WhiteKingside", "4k3/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 8151, "4k3/8/8/8/8/8/8/R4RK1", "g1", "e8", "kq"},
    {"WhiteQueenside", "4k3/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 1151, "4k3/8/8/8/8/8/8/2KR3R", "c1", "e8", "kq"},
    {"BlackKingside", "r3k2r/8/8/8/8/8/8/4K3 b KQkq - 0 1", 8858, "r4rk1/8/8/8/8/8/8/4K3", "e1", "g8", "KQ"},
    {"BlackQueenside", "r3k2r/8/8/8/8/8/8/4K3 b KQkq - 0 1", 1858, "2kr3r/8/8/8/8/8/8/4K3", "e1", "c8", "KQ"},
    {"WhiteEnPassant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 5546, "4k3/8/3P4/8/8/8/8/4K3", "e1", "e8", ""},
    {"BlackEnPassant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", 4453, "4k3/8/8/8/8/4p3/8/4K3", "e1", "e8", ""},
    {"WhitePromotesToQueen", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", 1718, "Q3k3/8/8/8/8/8/8/4K3", "e1", "e8", ""},
    {"BlackPromotesCapturing", "4k3/8/8/8/8/8/1p6/R3K3 b Q - 0 1", 2211, "4k3/8/8/8/8/8/8/q3K3", "e1", "e8", "Q"},
    {"KingCaptures", "4k3/8/8/8/8/8/3r4/4K2R w Kk - 0 1", 5142, "4k3/8/8/8/8/8/3K4/7R", "d2", "e8", "k"},
    {"RookMoveKeepsCastling", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", 8182, "4k3/8/8/8/8/8/7R/4K3", "e1", "e8", "K"},
    {"RookCaptureKeepsFlags", "r3k3/8/8/8/8/8/8/R3K3 w Qq - 0 1", 1118, "R3k3/8/8/8/8/8/8/4K3", "e1", "e8", "Qq"},
    {"BlackKingMoves", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", 5868, "r4k1r/8/8/8/8/8/8/R3K2R", "e1", "f8", "KQ"},
    {"PawnDoubleStep", testing::START_FEN, 5254, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", "e1", "e8", "KQkq"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, MakeMoveOnLayer2, ::testing::ValuesIn(MOVE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The squares repainted on layer 1, in order, as draw_square would receive them.
std::vector<std::pair<int, int>> repainted;

// Given to make_move in place of a painter: it notes the square instead of drawing it, and still
// sets draw_file and draw_rank.
void record_repaint(Game& g, int file, int rank) {
  g.draw_file = static_cast<i16>(file);
  g.draw_rank = static_cast<i16>(rank);
  repainted.emplace_back(file, rank);
}

struct RepaintCase {
  const char* name;
  const char* fen;
  int code;
  // Pairs of file and rank. In the castling cases White's rook corner comes before the king's
  // square and Black's king's square before the rook corner; the two newly filled squares follow
  // by rising file. In en passant the captured pawn's square comes first: 5546 gives (4, 5), (5,
  // 5), (4, 6).
  std::vector<std::pair<int, int>> order;
};

class RepaintOnLayer1 : public ::testing::TestWithParam<RepaintCase> {};

TEST_P(RepaintOnLayer1, PaintsEveryChangedSquareInOrder) {
  QuietGame game(GetParam().fen);
  Game& g = game.g;
  g.white_is_computer = g.black_is_computer = 1;  // no promotion question
  g.ply = 1;
  decode_move_code(g, GetParam().code);
  repainted.clear();
  make_move(g, {record_repaint, ask_promotion_piece});
  EXPECT_EQ(repainted, GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepaintOnLayer1,
    ::testing::Values(
        RepaintCase{"WhiteKingside",
                    "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
                    8151,
                    {{8, 1}, {5, 1}, {6, 1}, {7, 1}}},
        RepaintCase{"WhiteQueenside",
                    "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1",
                    1151,
                    {{1, 1}, {5, 1}, {3, 1}, {4, 1}}},
        RepaintCase{"BlackQueenside",
                    "r3k3/8/8/8/8/8/8/4K3 b q - 0 1",
                    1858,
                    {{5, 8}, {1, 8}, {3, 8}, {4, 8}}},
        RepaintCase{"BlackKingside",
                    "4k2r/8/8/8/8/8/8/4K3 b k - 0 1",
                    8858,
                    {{5, 8}, {8, 8}, {6, 8}, {7, 8}}},
        RepaintCase{
            "WhiteEnPassant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 5546, {{4, 5}, {5, 5}, {4, 6}}},
        RepaintCase{
            "BlackEnPassant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", 4453, {{5, 4}, {4, 4}, {5, 3}}},
        RepaintCase{"Plain", testing::START_FEN, 7163, {{7, 1}, {6, 3}}},
        RepaintCase{"ComputerPromotes", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", 1718, {{1, 7}, {1, 8}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MakeMove, DrawsNothingBelowLayer1) {
  QuietGame game("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
  Game& g = game.g;
  g.ply = 2;
  copy_layer_down(g);
  decode_move_code(g, 8151);
  repainted.clear();
  // The same castling paints four squares when played on layer 1, so an empty list here is due to
  // the layer and not to the move.
  make_move(g, {record_repaint, ask_promotion_piece});
  EXPECT_TRUE(repainted.empty());
}

std::string screen_text(Game& g, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += g.screen().text_at(row, column + i);
  return text;
}

// Polls that wait for a person, with the text cursor each one found.
class WatchedPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  // The cursor is noted before the base class polls, so a poll that ends in an exception is
  // recorded too.
  int poll_key_waiting() override {
    cursors.emplace_back(screen().cursor_row(), screen().cursor_column());
    return HeadlessPlatform::poll_key_waiting();
  }
  std::vector<std::pair<int, int>> cursors;
};

struct QuestionCase {
  const char* keys;
  const char* fen;
  int code;
  // Signed by colour: Black's pieces are negative, so Black's knight is -KNIGHT.
  int piece;  // what stands on the to-square afterwards
  int questions;
};

class PromotionQuestion : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(PromotionQuestion, PersonChoosesThePiece) {
  const QuestionCase& c = GetParam();
  // The parsed script is dereferenced without a test, so the keys of every case must form a script
  // that parses.
  WatchedPlatform platform({"", ""}, 1, *parse_key_script(c.keys));
  Game g(platform);
  // load_fen returns something that tests true when it fails; false means the position is loaded.
  ASSERT_FALSE(load_fen(g, c.fen));
  g.ply = 1;
  decode_move_code(g, c.code);
  make_move(g, {record_repaint, ask_promotion_piece});

  EXPECT_EQ(g.board[1][g.to_rank[1]][g.to_file[1]], c.piece);
  EXPECT_EQ(g.board[1][g.from_rank[1]][g.from_file[1]], 0);
  // Wrong keys must be consumed by the question as well as the right one, and nothing may be left
  // over.
  EXPECT_FALSE(platform.keys_left());
  // Asked once per wrong answer and once more, then erased: row 22 is blank again.
  EXPECT_EQ(screen_text(g, 22, 13, 14), std::string(14, ' '));
  // A newly written question leaves the cursor away from row 22, column 13 for one poll, so
  // counting those polls counts the questions. The script "xz{esc}R" holds three wrong answers and
  // a right one, which makes 4; the idle polls of "{wait 2}b" find the cursor at (22, 13) and add
  // nothing.
  int asked = 0;
  for (const auto& cursor : platform.cursors) asked += cursor != std::pair{22, 13};
  EXPECT_EQ(asked, c.questions) << "every poll but the first after a question sees (22, 13)";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PromotionQuestion,
    ::testing::Values(QuestionCase{"q", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", 1718, QUEEN, 1},
                      QuestionCase{"N", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", 1718, KNIGHT, 1},
                      QuestionCase{"{wait 2}b", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", 1718, BISHOP, 1},
                      QuestionCase{"xz{esc}R", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", 1718, ROOK, 4},
                      QuestionCase{"n", "4k3/8/8/8/8/8/1p6/R3K3 b - - 0 1", 2211, -KNIGHT, 1}));

TEST(PromotionQuestion, ShowsTheQuestionAndKeepsTheClockRunning) {
  // The script holds a wait and no key, so it runs out with the question unanswered and the move
  // ends in ProgramClosed. The question is therefore still on the screen for the checks below, and
  // the 3.5 seconds show as 3 because the clock displays whole seconds.
  HeadlessPlatform platform({"", ""}, 1, *parse_key_script("{wait 3.5}"));
  Game g(platform);
  ASSERT_FALSE(load_fen(g, "4k3/P7/8/8/8/8/8/4K3 w - - 0 1"));
  g.ply = 1;
  decode_move_code(g, 1718);
  EXPECT_THROW(make_move(g, {record_repaint, ask_promotion_piece}),
               ProgramClosed);  // nobody answered
  EXPECT_EQ(screen_text(g, 22, 13, 14), "B, N, R, or Q?");
  EXPECT_EQ(g.white_clock, "00:00:03");
  EXPECT_EQ(screen_text(g, 23, 3, 8), "00:00:03");
}

TEST(PromotionQuestion, ComputerSidesAndTrialLayersTakeAQueen) {
  struct Case {
    const char* fen;
    // In the two cases on layers 2 and 5 neither side is a computer, so the layer alone must keep
    // the question away.
    int code, layer, white_is_computer, black_is_computer, piece;
  };
  for (const Case& c : {Case{"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", 1718, 1, 1, 0, QUEEN},
                        Case{"4k3/8/8/8/8/8/1p6/4K3 b - - 0 1", 2221, 1, 0, 1, -QUEEN},
                        Case{"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", 1718, 2, 0, 0, QUEEN},
                        Case{"4k3/8/8/8/8/8/1p6/4K3 b - - 0 1", 2221, 5, 0, 0, -QUEEN}}) {
    QuietGame game(c.fen);  // a question would throw: nobody is there
    Game& g = game.g;
    g.white_is_computer = static_cast<i16>(c.white_is_computer);
    g.black_is_computer = static_cast<i16>(c.black_is_computer);
    // Each layer is filled from the one before, so layer 5 takes four copies in rising order;
    // skipping one would copy a layer that was never filled.
    for (int p = 2; p <= c.layer; ++p) {
      g.ply = static_cast<i16>(p);
      copy_layer_down(g);
    }
    // For layer 1 the loop above does not run, so ply is set here.
    g.ply = static_cast<i16>(c.layer);
    decode_move_code(g, c.code);
    make_move(g, {record_repaint, ask_promotion_piece});
    EXPECT_EQ(g.board[c.layer][g.to_rank[c.layer]][g.to_file[c.layer]], c.piece) << c.fen;
  }
}

}  // namespace
}  // namespace korvald
