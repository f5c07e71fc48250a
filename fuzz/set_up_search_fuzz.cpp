// Positions as a set-up makes them, most pieces of one kind: crowded boards that no game reaches,
// where the lists run full and a side may have hundreds of candidate moves. Both searches score
// each at a low level and must agree on the lists, the scores and the choices.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/search_comparison.h"
#include "backends/headless/quiet_platform.h"
#include "fuzz_support.h"
#include "rules/compact_board.h"

using namespace korvald;

namespace {

constexpr int HIGHEST_LEVEL = 2;
constexpr int MOVE_NUMBERS = 20;  // the scoring's terms change up to move 16
constexpr int PIECE_CHOICES = 16;

// The input, in order: the two kings' squares, the side to move, the level, the move number, the
// castle-lost flags, the last move's from-rank, to-file and to-rank (a double step, kept where the
// board shows one), the main kind (pawn to queen), then pieces as (square, piece) pairs until the
// input ends. A piece byte's lowest bit is its colour (1 Black); the next four give pawn to queen
// for 1 to 5 and the main kind otherwise. A piece onto an occupied square, or a pawn onto rank 1 or
// 8, is left out, as the set-up refuses it.
struct SetUp {
  State position;
  int level = 0;
};

std::optional<SetUp> set_up_from(fuzzing::Choices& choices) {
  SetUp set_up;
  State& s = set_up.position;
  const int white_king = choices.below(64), black_king = choices.below(64);
  if (white_king == black_king) return std::nullopt;
  s.board[1][square_rank(white_king)][square_file(white_king)] = KING;
  s.board[1][square_rank(black_king)][square_file(black_king)] = -KING;
  s.white_king_file[1] = static_cast<i16>(square_file(white_king));
  s.white_king_rank[1] = static_cast<i16>(square_rank(white_king));
  s.black_king_file[1] = static_cast<i16>(square_file(black_king));
  s.black_king_rank[1] = static_cast<i16>(square_rank(black_king));
  s.side_to_move = choices.below(2) == 0 ? WHITE : BLACK;
  set_up.level = choices.below(HIGHEST_LEVEL + 1);
  s.move_number = static_cast<i16>(1 + choices.below(MOVE_NUMBERS));
  const int lost = choices.below(16);
  s.white_kingside_castle_lost[1] = lost & 1;
  s.white_queenside_castle_lost[1] = (lost >> 1) & 1;
  s.black_kingside_castle_lost[1] = (lost >> 2) & 1;
  s.black_queenside_castle_lost[1] = (lost >> 3) & 1;
  const int last_from_rank = choices.below(9), last_to_file = choices.below(9),
            last_to_rank = choices.below(9);
  const int main_kind = PAWN + choices.below(QUEEN);
  while (choices.left()) {
    const int square = choices.below(64), piece = choices.below(256);
    const int file = square_file(square), rank = square_rank(square);
    const int chosen = (piece >> 1) % PIECE_CHOICES;
    const int kind = chosen >= PAWN && chosen <= QUEEN ? chosen : main_kind;
    if (s.board[1][rank][file] != EMPTY || (kind == PAWN && (rank == 1 || rank == 8))) continue;
    s.board[1][rank][file] = static_cast<i16>((piece & 1) != 0 ? -kind : kind);
  }
  // A set-up by keys leaves no last move; one given as a FEN has the double step its en passant
  // square names, and only where the board shows it: the pawn on its square, the squares it
  // passed and left empty. The last move's bytes count only then.
  const int pawn = s.side_to_move == WHITE ? -PAWN : PAWN;
  const int double_from = s.side_to_move == WHITE ? 7 : 2,
            double_to = s.side_to_move == WHITE ? 5 : 4;
  const int passed = (double_from + double_to) / 2;
  if (last_to_file >= 1 && last_from_rank == double_from && last_to_rank == double_to &&
      s.board[1][double_to][last_to_file] == pawn && s.board[1][passed][last_to_file] == EMPTY &&
      s.board[1][double_from][last_to_file] == EMPTY) {
    s.last_from_file[1] = static_cast<i16>(last_to_file);
    s.last_from_rank[1] = static_cast<i16>(double_from);
    s.last_to_file[1] = static_cast<i16>(last_to_file);
    s.last_to_rank[1] = static_cast<i16>(double_to);
  }
  s.position_set_up = 1;
  return set_up;
}

// The side that does not move first must not stand in check: the set-up refuses that.
bool refused(const State& s) {
  CompactBoard board;
  if (!board_from_layer(s, 1, board)) fuzzing::finding("a set-up the compact board refuses");
  return in_check(board, s.side_to_move == WHITE ? BLACK : WHITE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Choices choices(data, size);
  const std::optional<SetUp> set_up = set_up_from(choices);
  if (!set_up || refused(set_up->position)) return 0;
  std::vector<std::vector<float>> draws = {std::vector<float>(MOVE_LIST_CAPACITY, 0.9f),
                                           std::vector<float>(MOVE_LIST_CAPACITY)};
  for (int i = 0; i < MOVE_LIST_CAPACITY; ++i) draws[1][i] = i % 2 == 0 ? 0.75f : 0.74f;
  QuietPlatform platform;
  if (compare_searches(platform, set_up->position, set_up->level, draws))
    fuzzing::finding("the two searches differ");
  return 0;
}
