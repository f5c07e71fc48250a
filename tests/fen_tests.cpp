#include <gtest/gtest.h>

#include <string>

#include "rules/fen.h"
#include "rules/position.h"
#include "test_support.h"

namespace korvald {
namespace {

TEST(Fen, StartPositionEqualsTheGamesOwn) {
  State loaded, own;
  ASSERT_FALSE(load_fen(loaded, testing::START_FEN));
  set_start_position(own);
  // Only the board is compared with the game's own; the kings, side and number are held to
  // literals. Files and ranks count from 1, so file 5 is the e-file and Black's king stands on
  // rank 8.
  EXPECT_EQ(loaded.board[1], own.board[1]);
  EXPECT_EQ(loaded.white_king_file[1], 5);
  EXPECT_EQ(loaded.white_king_rank[1], 1);
  EXPECT_EQ(loaded.black_king_file[1], 5);
  EXPECT_EQ(loaded.black_king_rank[1], 8);
  EXPECT_EQ(loaded.side_to_move, WHITE);
  EXPECT_EQ(loaded.move_number, 1);
}

struct AcceptedCase {
  const char* fen;
  Side side;
  int move_number;
  const char* lost;  // castle-lost flags set, as letters of "KQkq"
  int last_move;     // last move of layer 1 as a move code, 0 when none
};

class FenAccepted : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(FenAccepted, SetsSideFlagsLastMoveAndNumber) {
  const AcceptedCase& c = GetParam();
  State s;
  const auto problem = load_fen(s, c.fen);
  // The text is dereferenced only when the assertion fails, which is just when there is one.
  ASSERT_FALSE(problem) << *problem;
  EXPECT_EQ(s.side_to_move, c.side);
  EXPECT_EQ(s.move_number, c.move_number);
  // Letters are added in the fixed order K, Q, k, q, whatever order the FEN used, so expected
  // strings must keep it: the field qK saves those two rights and leaves "Qk".
  std::string lost;
  if (s.white_kingside_castle_lost[1]) lost += 'K';
  if (s.white_queenside_castle_lost[1]) lost += 'Q';
  if (s.black_kingside_castle_lost[1]) lost += 'k';
  if (s.black_queenside_castle_lost[1]) lost += 'q';
  EXPECT_EQ(lost, c.lost);
  EXPECT_EQ(encode_move_code(s.last_from_file[1], s.last_from_rank[1], s.last_to_file[1],
                             s.last_to_rank[1]),
            c.last_move);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FenAccepted,
    ::testing::Values(
        AcceptedCase{testing::START_FEN, WHITE, 1, "", 0},
        AcceptedCase{"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", WHITE, 1, "KQkq", 4745},
        AcceptedCase{"4k3/8/8/8/4P3/8/8/4K3 b Kq e3 0 12", BLACK, 12, "Qk", 5254},
        AcceptedCase{"r3k2r/8/8/8/8/8/8/R3K2R b qK - 37 40", BLACK, 40, "Qk", 0},
        // A letter leaves its flag 0 even with no rook at home; the generator checks that.
        AcceptedCase{"4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1", WHITE, 1, "", 0},
        AcceptedCase{"4k3/8/8/8/8/8/8/4K3 w - -", WHITE, 1, "KQkq", 0},
        AcceptedCase{"  4k3/8/8/8/8/8/8/4K3   b  -  -  3  9999 ", BLACK, 9999, "KQkq", 0},
        AcceptedCase{"4k3/8/8/8/8/8/8/4K3 w - - 19998 9999", WHITE, 9999, "KQkq", 0}));

struct RefusedCase {
  const char* fen;
  const char* message;
};

class FenRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(FenRefused, NamesTheProblemAndChangesNothing) {
  State s;
  // Starting from a filled state lets anything a refused load writes show up against the copy.
  set_start_position(s);
  const State before = s;
  const auto problem = load_fen(s, GetParam().fen);
  ASSERT_TRUE(problem);
  EXPECT_EQ(*problem, GetParam().message);
  // A message must stay on one line, which is why a newline in the board is reported as code 10
  // instead of being quoted.
  EXPECT_EQ(problem->find('\n'), std::string::npos);
  EXPECT_EQ(s.board[1], before.board[1]);
  EXPECT_EQ(s.side_to_move, before.side_to_move);
  // A "-" castling field would set this flag if the load wrote it before refusing.
  EXPECT_EQ(s.white_kingside_castle_lost[1], before.white_kingside_castle_lost[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FenRefused,
    ::testing::Values(
        RefusedCase{"", "malformed FEN: expected 4 to 6 fields, found 0"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K3 w", "malformed FEN: expected 4 to 6 fields, found 2"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K3 w - - 0 1 x",
                    "malformed FEN: expected 4 to 6 fields, found 7"},
        RefusedCase{"4k3/8/8/8/8/8/4K3 w - - 0 1", "malformed FEN: the board needs 8 ranks"},
        RefusedCase{"4k3/8/8/8/8/8/8/8/4K3 w - - 0 1", "malformed FEN: more than 8 ranks"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K4 w - - 0 1",
                    "malformed FEN: rank 1 has more than 8 squares"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K2 w - - 0 1",
                    "malformed FEN: rank 1 does not have 8 squares"},
        RefusedCase{"4k3/8/8/8/8/8/88/4K3 w - - 0 1",
                    "malformed FEN: rank 2 has more than 8 squares"},
        RefusedCase{"4k3/7/8/8/8/8/8/4K3 w - - 0 1",
                    "malformed FEN: rank 7 does not have 8 squares"},
        RefusedCase{"4k3/8/8/8/8/8/8/RNBQKBNRR w - - 0 1",
                    "malformed FEN: rank 1 has more than 8 squares"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K2X w - - 0 1",
                    "malformed FEN: unexpected character 'X' in the board"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K2\n w - - 0 1",
                    "malformed FEN: unexpected character of code 10 in the board"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "malformed FEN: side to move must be w or b"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K3 w KK - 0 1",
                    "malformed FEN: castling field must be - or distinct letters of KQkq"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K3 w A - 0 1",
                    "malformed FEN: castling field must be - or distinct letters of KQkq"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K3 w - e3 0 1",
                    "malformed FEN: en passant square must be - or a square on rank 6"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K3 b - i3 0 1",
                    "malformed FEN: en passant square must be - or a square on rank 3"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K3 w - e6 0 1",
                    "en passant square e6 does not follow a double step"},
        RefusedCase{"4k3/8/4N3/4p3/8/8/8/4K3 w - e6 0 1",
                    "en passant square e6 does not follow a double step"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K3 w - - x 1",
                    "malformed FEN: half-move clock must be a number"},
        // A clock near the top of an int would overflow at the next move.
        RefusedCase{"4k3/8/8/8/8/8/8/4K3 w - - 2147483647 1",
                    "malformed FEN: half-move clock must be 0 to 19998"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K3 w - - 19999 1",
                    "malformed FEN: half-move clock must be 0 to 19998"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K3 w - - 0 0",
                    "malformed FEN: full-move number must be 1 to 9999"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K3 w - - 0 99999",
                    "malformed FEN: full-move number must be 1 to 9999"},
        RefusedCase{"8/8/8/8/8/8/8/4K3 w - - 0 1", "missing Black king"},
        RefusedCase{"4k3/8/8/8/8/8/8/8 w - - 0 1", "missing White king"},
        RefusedCase{"4k3/8/8/8/8/8/8/K3K3 w - - 0 1", "two White kings"},
        RefusedCase{"k3k3/8/8/8/8/8/8/4K3 w - - 0 1", "two Black kings"},
        RefusedCase{"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "pawn on rank 1"},
        RefusedCase{"p3k3/8/8/8/8/8/8/4K3 b - - 0 1", "pawn on rank 8"},
        RefusedCase{"4k3/8/8/8/8/8/8/4K2r b - - 0 1", "the side not to move is in check"},
        RefusedCase{"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "the side not to move is in check"}));

}  // namespace
}  // namespace korvald
