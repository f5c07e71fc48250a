// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The game record played back: the board a person sees and answers (each move repaints its
// squares, a person's promotion is asked), and the position rebuilt from the record.

#include "display/board_drawing.h"
#include "moves/promotion_question.h"
#include "rules/game.h"
#include "rules/move_making.h"

namespace korvald {

// A move made on layer 1 repaints its squares and asks a person's promotion.
inline constexpr BoardView ON_SCREEN{draw_square, ask_promotion_piece};

// Rebuilds the game position one full move back from the record.
void replay_record(Game& g);

}  // namespace korvald
