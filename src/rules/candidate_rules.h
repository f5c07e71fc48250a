// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The candidate moves over any board (rules/board_rules.h), in the game's fixed order.

#include "rules/board_rules.h"

namespace korvald {

// ---- Candidate moves, in the game's fixed order -----------------------------------------------
// Emit is called as emit(from_file, from_rank, to_file, to_rank) for every candidate: a move by
// the piece's own rules that has not yet been tested for leaving its king attacked.

namespace board_rules_detail {

template <typename Board, typename Emit>
inline void white_pawn(const Board& b, int f, int r, Emit& emit) {
  if (r >= 8) return;  // a pawn never stands on its last rank; do not look past the board
  if (b.at(f, r + 1) == EMPTY) {
    emit(f, r, f, r + 1);
    if (r == 2 && b.at(f, 4) == EMPTY) emit(f, r, f, 4);
  }
  for (const int side_file : {f + 1, f - 1}) {
    if (side_file < 1 || side_file > 8) continue;
    const bool capture = b.at(side_file, r + 1) < 0;
    if (capture || (r == 5 && b.at(side_file, 5) == -PAWN && b.en_passant_allowed(side_file, 7, 5)))
      emit(f, r, side_file, r + 1);
  }
}

template <typename Board, typename Emit>
inline void black_pawn(const Board& b, int f, int r, Emit& emit) {
  if (r <= 1) return;  // a pawn never stands on its last rank; do not look past the board
  if (b.at(f, r - 1) == EMPTY) {
    emit(f, r, f, r - 1);
    if (r == 7 && b.at(f, 5) == EMPTY) emit(f, r, f, 5);
  }
  for (const int side_file : {f + 1, f - 1}) {
    if (side_file < 1 || side_file > 8) continue;
    const bool capture = b.at(side_file, r - 1) > 0;
    if (capture || (r == 4 && b.at(side_file, 4) == PAWN && b.en_passant_allowed(side_file, 2, 4)))
      emit(f, r, side_file, r - 1);
  }
}

// Single steps of the knight and the king; a square holding an own piece is no candidate.
template <typename Board, typename Emit>
inline void steps(const Board& b, int f, int r, int sign, const int (&offsets)[8][2], Emit& emit) {
  for (const auto& step : offsets) {
    const int file = f + step[0], rank = r + step[1];
    if (on_board(file, rank) && b.at(file, rank) * sign <= 0) emit(f, r, file, rank);
  }
}

// Walks outward: an own piece ends the ray, an enemy piece is the ray's last candidate.
template <typename Board, typename Emit>
inline void ray(const Board& b, int f, int r, int sign, int df, int dr, Emit& emit) {
  for (int file = f + df, rank = r + dr; on_board(file, rank); file += df, rank += dr) {
    const int target = b.at(file, rank) * sign;
    if (target > 0) return;
    emit(f, r, file, rank);
    if (target != 0) return;
  }
}

template <typename Board, typename Emit>
inline void bishop_rays(const Board& b, int f, int r, int sign, Emit& emit) {
  ray(b, f, r, sign, -1, -1, emit);
  ray(b, f, r, sign, -1, 1, emit);
  ray(b, f, r, sign, 1, 1, emit);
  ray(b, f, r, sign, 1, -1, emit);
}

template <typename Board, typename Emit>
inline void rook_rays(const Board& b, int f, int r, int sign, Emit& emit) {
  ray(b, f, r, sign, 1, 0, emit);
  ray(b, f, r, sign, -1, 0, emit);
  ray(b, f, r, sign, 0, 1, emit);
  ray(b, f, r, sign, 0, -1, emit);
}

// Castling is the rook's move onto its own king, standing on file 5 of the home rank. Only the
// king's moves lose the right, so a rook that left its corner and came back may castle: kept on
// purpose, as the game always played.
template <typename Board, typename Emit>
inline void castling(const Board& b, int f, int r, int rook, Emit& emit) {
  if (rook * b.at(5, r) != ROOK * KING) return;
  const bool white = rook > 0;
  const int home_rank = white ? 1 : 8;
  if (r != home_rank || (f != 1 && f != 8)) return;

  const bool queenside = f == 1;
  const int first_empty = queenside ? 2 : 6, last_empty = queenside ? 4 : 7;
  for (int file = first_empty; file <= last_empty; ++file)
    if (b.at(file, home_rank) != EMPTY) return;
  if (b.castle_lost(white, queenside)) return;

  // The squares the king stands on, crosses and reaches, in increasing file order.
  const int first_safe = queenside ? 3 : 5;
  for (int file = first_safe; file <= first_safe + 2; ++file)
    if (b.attacked(!white, file, home_rank)) return;
  emit(f, r, 5, home_rank);
}

}  // namespace board_rules_detail

// The candidates of the piece on (f, r); sign is +1 for a White piece, -1 for a Black one.
template <typename Board, typename Emit>
inline void piece_candidates(const Board& b, int f, int r, int piece, int sign, Emit& emit) {
  using namespace board_rules_detail;
  switch (piece * sign) {
    case PAWN:
      if (sign > 0)
        white_pawn(b, f, r, emit);
      else
        black_pawn(b, f, r, emit);
      break;
    case KNIGHT:
      steps(b, f, r, sign, KNIGHT_STEPS, emit);
      break;
    case BISHOP:
      bishop_rays(b, f, r, sign, emit);
      break;
    case ROOK:
      rook_rays(b, f, r, sign, emit);
      castling(b, f, r, piece, emit);
      break;
    case QUEEN:
      bishop_rays(b, f, r, sign, emit);
      rook_rays(b, f, r, sign, emit);
      break;
    case KING:
      steps(b, f, r, sign, KING_STEPS, emit);
      break;
  }
}

// Every candidate of one side: files outer, ranks inner (a1, a2, ..., h8). After each file,
// stop_after_file() may end the scan.
template <typename Board, typename Emit, typename StopAfterFile>
inline void scan_candidates(const Board& b, int sign, Emit& emit, StopAfterFile stop_after_file) {
  for (int file = 1; file <= 8; ++file) {
    for (int rank = 1; rank <= 8; ++rank) {
      const int piece = b.at(file, rank);
      if (piece * sign > 0) piece_candidates(b, file, rank, piece, sign, emit);
    }
    if (stop_after_file()) return;
  }
}

}  // namespace korvald
