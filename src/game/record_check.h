// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Whether a game record can be replayed: every move legal in its turn.

#include <span>

namespace korvald {

// True when the moves, played in turn from the start position with White first, are each one
// the game would list as legal for its side. A promoted pawn may have become any of the four
// pieces; the record is accepted when some choice of pieces makes every move legal. The work
// grows with the length of the record only, however many promotions it holds. (Where a side has
// more legal moves than the game's 79-entry list keeps while a promoted piece's kind is still
// open, a move counts when it is legal; the game itself never records one the list dropped.)
bool record_moves_legal(std::span<const int> moves);

}  // namespace korvald
