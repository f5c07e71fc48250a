#pragma once
// Positions written in Forsyth-Edwards Notation, for the tools and the tests.

#include <optional>
#include <string>
#include <string_view>

#include "rules/state.h"

namespace korvald {

// The largest half-move clock a FEN may give: twice the largest full-move number, as many
// half-moves as the longest game it can describe.
constexpr int MAX_HALFMOVE_CLOCK = 2 * 9999;

// Writes the position into layer 1 (board, king squares, castle-lost flags, last move),
// side_to_move and move_number. On a refusal nothing changes and the one-line reason comes back.
std::optional<std::string> load_fen(State& s, std::string_view fen);

// The board field of a FEN into a layer (ranks from 8 down to 1, files a to h within each);
// squares it does not name are left alone. The reason when the field is malformed.
std::optional<std::string> read_placement(std::string_view field, BoardLayer& layer);

}  // namespace korvald
