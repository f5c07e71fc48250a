#pragma once
// Positions written in Forsyth-Edwards Notation, for the tools and the tests.

#include <optional>
#include <string>
#include <string_view>

#include "rules/state.h"

namespace korvald {

// Writes the position into layer 1 (board, king squares, castle-lost flags, last move),
// side_to_move and move_number. On a refusal nothing changes and the one-line reason comes back.
std::optional<std::string> load_fen(State& s, std::string_view fen);

}  // namespace korvald
