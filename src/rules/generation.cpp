#include "rules/generation.h"

#include "engine/evaluation.h"
#include "game/turn_loop.h"
#include "moves/move_execution.h"
#include "rules/attacks.h"
#include "rules/position.h"

namespace korvald {
namespace {

constexpr bool on_board(int file, int rank) {
  return static_cast<unsigned>(file - 1) < 8u && static_cast<unsigned>(rank - 1) < 8u;
}

void look_at_keyboard(Game& g) {
  const int key = g.platform.poll_key();
  if (key == ESCAPE_KEY) game_over(g);
  if (key == 'S' || key == 's') g.tick_sound = g.tick_sound == 0 ? 1 : 0;
}

// The candidate goes to try_candidate through the cand_* variables.
inline void try_target(Game& g, int from_file, int from_rank, int to_file, int to_rank) {
  g.cand_from_file = static_cast<i16>(from_file);
  g.cand_from_rank = static_cast<i16>(from_rank);
  g.cand_to_file = static_cast<i16>(to_file);
  g.cand_to_rank = static_cast<i16>(to_rank);
  try_candidate(g);
}

// The last move of the layer was the enemy pawn's double step onto (file, pawn_rank).
inline bool en_passant_allowed(const Game& g, int file, int from_rank, int pawn_rank) {
  const int p = g.ply;
  return g.last_from_rank[p] == from_rank && g.last_to_rank[p] == pawn_rank &&
         g.last_to_file[p] == file;
}

void white_pawn(Game& g, const BoardLayer& layer, int f, int r) {
  if (r >= 8) return;  // a pawn never stands on its last rank; do not look past the board
  if (layer[r + 1][f] == EMPTY) {
    try_target(g, f, r, f, r + 1);
    if (r == 2 && layer[4][f] == EMPTY) try_target(g, f, r, f, 4);
  }
  for (const int side_file : {f + 1, f - 1}) {
    if (side_file < 1 || side_file > 8) continue;
    const bool capture = layer[r + 1][side_file] < 0;
    if (capture ||
        (r == 5 && layer[5][side_file] == -PAWN && en_passant_allowed(g, side_file, 7, 5)))
      try_target(g, f, r, side_file, r + 1);
  }
}

void black_pawn(Game& g, const BoardLayer& layer, int f, int r) {
  if (r <= 1) return;  // a pawn never stands on its last rank; do not look past the board
  if (layer[r - 1][f] == EMPTY) {
    try_target(g, f, r, f, r - 1);
    if (r == 7 && layer[5][f] == EMPTY) try_target(g, f, r, f, 5);
  }
  for (const int side_file : {f + 1, f - 1}) {
    if (side_file < 1 || side_file > 8) continue;
    const bool capture = layer[r - 1][side_file] > 0;
    if (capture ||
        (r == 4 && layer[4][side_file] == PAWN && en_passant_allowed(g, side_file, 2, 4)))
      try_target(g, f, r, side_file, r - 1);
  }
}

// Single steps of the knight and the king; a square holding an own piece is no candidate.
void steps(Game& g, const BoardLayer& layer, int f, int r, int sign, const int (&offsets)[8][2]) {
  for (const auto& step : offsets) {
    const int file = f + step[0], rank = r + step[1];
    if (on_board(file, rank) && layer[rank][file] * sign <= 0) try_target(g, f, r, file, rank);
  }
}

// Walks outward: an own piece ends the ray, an enemy piece is the ray's last candidate.
void ray(Game& g, const BoardLayer& layer, int f, int r, int sign, int df, int dr) {
  for (int file = f + df, rank = r + dr; on_board(file, rank); file += df, rank += dr) {
    const int target = layer[rank][file] * sign;
    if (target > 0) return;
    try_target(g, f, r, file, rank);
    if (target != 0) return;
  }
}

constexpr int KNIGHT_STEPS[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2},
                                    {1, -2},  {1, 2},  {2, -1},  {2, 1}};
constexpr int KING_STEPS[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1},
                                  {0, -1},  {1, 0},  {1, -1}, {1, 1}};

void bishop_rays(Game& g, const BoardLayer& layer, int f, int r, int sign) {
  ray(g, layer, f, r, sign, -1, -1);
  ray(g, layer, f, r, sign, -1, 1);
  ray(g, layer, f, r, sign, 1, 1);
  ray(g, layer, f, r, sign, 1, -1);
}

void rook_rays(Game& g, const BoardLayer& layer, int f, int r, int sign) {
  ray(g, layer, f, r, sign, 1, 0);
  ray(g, layer, f, r, sign, -1, 0);
  ray(g, layer, f, r, sign, 0, 1);
  ray(g, layer, f, r, sign, 0, -1);
}

// Castling is the rook's move onto its own king, standing on file 5 of the home rank.
void castling(Game& g, const BoardLayer& layer, int f, int r, int rook) {
  if (rook * layer[r][5] != ROOK * KING) return;
  const bool white = rook > 0;
  const int home_rank = white ? 1 : 8;
  if (r != home_rank || (f != 1 && f != 8)) return;

  const bool queenside = f == 1;
  const int first_empty = queenside ? 2 : 6, last_empty = queenside ? 4 : 7;
  for (int file = first_empty; file <= last_empty; ++file)
    if (layer[home_rank][file] != EMPTY) return;

  const PerLayer& lost =
      white ? (queenside ? g.white_queenside_castle_lost : g.white_kingside_castle_lost)
            : (queenside ? g.black_queenside_castle_lost : g.black_kingside_castle_lost);
  if (lost[g.ply] != 0) return;

  // The squares the king stands on, crosses and reaches, in increasing file order.
  const int first_safe = queenside ? 3 : 5;
  g.probe_rank = static_cast<i16>(home_rank);
  for (int file = first_safe; file <= first_safe + 2; ++file) {
    g.probe_file = static_cast<i16>(file);
    if (white)
      count_black_attackers(g);
    else
      count_white_attackers(g);
    if (g.attacker_count != 0) return;
  }
  try_target(g, f, r, 5, home_rank);
}

void piece_candidates(Game& g, const BoardLayer& layer, int f, int r, int piece, int sign) {
  switch (piece * sign) {
    case PAWN:
      if (sign > 0)
        white_pawn(g, layer, f, r);
      else
        black_pawn(g, layer, f, r);
      break;
    case KNIGHT:
      steps(g, layer, f, r, sign, KNIGHT_STEPS);
      break;
    case BISHOP:
      bishop_rays(g, layer, f, r, sign);
      break;
    case ROOK:
      rook_rays(g, layer, f, r, sign);
      castling(g, layer, f, r, piece);
      break;
    case QUEEN:
      bishop_rays(g, layer, f, r, sign);
      rook_rays(g, layer, f, r, sign);
      break;
    case KING:
      steps(g, layer, f, r, sign, KING_STEPS);
      break;
  }
}

// Copies back every square between the move's from- and to-square: all that any move changes,
// the rook of a castling and the pawn taken en passant included.
void restore_rectangle(Game& g, int p) {
  const int ff = g.from_file[p], fr = g.from_rank[p], tf = g.to_file[p], tr = g.to_rank[p];
  const int file_low = ff < tf ? ff : tf, file_high = ff < tf ? tf : ff;
  const int rank_low = fr < tr ? fr : tr, rank_high = fr < tr ? tr : fr;
  BoardLayer& layer = g.board[p];
  const BoardLayer& below = g.board[p - 1];
  for (int rank = rank_low; rank <= rank_high; ++rank)
    for (int file = file_low; file <= file_high; ++file) layer[rank][file] = below[rank][file];
}

}  // namespace

void generate_moves(Game& g) {
  look_at_keyboard(g);
  const int p = g.ply;
  g.move_count[p] = 0;
  copy_layer_down(g);
  g.ply_side = (p + g.side_to_move) % 2 == 0 ? BLACK : WHITE;
  const int sign = g.ply_side == WHITE ? 1 : -1;
  const BoardLayer& layer = g.board[p];

  // Files outer, ranks inner: a1, a2, ..., h8. The scan square lives in locals and reaches
  // try_candidate through cand_*, so the evaluation's deeper generations cannot disturb it.
  for (int file = 1; file <= 8; ++file) {
    for (int rank = 1; rank <= 8; ++rank) {
      const int piece = layer[rank][file];
      if (piece * sign <= 0) continue;
      piece_candidates(g, layer, file, rank, piece, sign);
    }
    if (g.any_move_probe == 1 && g.move_count[p] > 0) return;
  }
  if (p == 2 && g.move_count[p] == 0) game_over(g);  // mate or stalemate of the side to move
}

void try_candidate(Game& g) {
  const int p = g.ply;
  g.from_file[p] = g.cand_from_file;
  g.from_rank[p] = g.cand_from_rank;
  g.to_file[p] = g.cand_to_file;
  g.to_rank[p] = g.cand_to_rank;
  make_move(g);

  count_king_attackers(g, g.ply_side);

  if (g.attacker_count == 0) {
    int entry = g.move_count[p];
    // Deliberate: a full list keeps 79 entries and each further legal move overwrites the last.
    if (entry == MOVE_LIST_CAPACITY) entry = MOVE_LIST_CAPACITY - 1;
    ++entry;
    g.move_count[p] = static_cast<i16>(entry);
    g.move_list[p][entry] = static_cast<i16>(
        encode_move_code(g.from_file[p], g.from_rank[p], g.to_file[p], g.to_rank[p]));
    if (g.any_move_probe != 1 && g.list_only != 1) {
      if (g.ply_side == WHITE)
        evaluate_after_white(g);
      else
        evaluate_after_black(g);
      g.move_score[p][entry] = g.eval_score;
    }
  }

  restore_rectangle(g, p);
  copy_ply_state(g);
}

int same_colour_product(const State& s) {
  return s.board[s.ply][s.cand_from_rank][s.cand_from_file] *
         s.board[s.ply][s.cand_to_rank][s.cand_to_file];
}

}  // namespace korvald
