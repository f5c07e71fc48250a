#pragma once
// The game's two static scorings on a compact board, for the fast search.

#include <cstdint>

#include "rules/compact_board.h"

namespace korvald {

// The static score of the position after a move of `mover`, as the game's two scorings give it.
int static_score(const CompactBoard& b, Side mover, int move_number);

// The key of the move number as the scoring tells it apart: a score depends on it, so a kept
// score's key includes it.
std::uint64_t scoring_key(int move_number);

}  // namespace korvald
