// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Where the game's own texts stand on the screen, in text cells. On the game screen the board
// covers rows 1 to 19 and columns 8 to 33, where nothing is printed while it is shown; its rank
// and file labels belong to the board's drawing, and the title's lines to the title.

#include "platform/screen.h"

namespace korvald {

// The game screen, beside and below the board.
constexpr TextCell LEVEL_LABEL_CELL{2, 36};
constexpr TextCell LEVEL_DIGIT_CELL{3, 37};
constexpr TextCell MOVE_NUMBER_LABEL_CELL{17, 34};
constexpr TextCell MOVE_NUMBER_CELL{18, 35};
constexpr TextCell WHITE_LABEL_CELL{22, 3};
constexpr TextCell BLACK_LABEL_CELL{22, 31};
constexpr TextCell CHECK_CELL{22, 18};
// The move as it is typed, "E2-E4", over the check note.
constexpr TextCell TYPED_FROM_FILE_CELL{22, 18};
constexpr TextCell TYPED_FROM_RANK_CELL{22, 19};
constexpr TextCell TYPED_TO_FILE_CELL{22, 21};
constexpr TextCell TYPED_TO_RANK_CELL{22, 22};
constexpr TextCell PROMOTION_QUESTION_CELL{22, 13};
constexpr TextCell GAME_OVER_PROMPT_CELL{22, 2};
constexpr TextCell WHITE_CLOCK_CELL{23, 3};
constexpr TextCell TURN_LABEL_CELL{23, 15};
constexpr TextCell BLACK_CLOCK_CELL{23, 31};
// Below the board, where nothing else is ever printed.
constexpr TextCell SAVE_NOTE_CELL{24, 2};

// The start menu: a saved game that could not be resumed says why.
constexpr TextCell MENU_NOTE_CELL{22, 2};

// The set-up, over its text screen: the square asked for and the answer typed, then the
// computer's side and the level on a cleared screen.
constexpr TextCell SQUARE_QUESTION_CELL{20, 3};
constexpr TextCell SQUARE_ANSWER_CELL{16, 15};
constexpr TextCell COMPUTER_SIDE_QUESTION_CELL{4, 5};
constexpr TextCell COMPUTER_SIDE_CHOICES_CELL{6,
                                              5};  // the question's second line; the answer follows
constexpr TextCell LEVEL_QUESTION_CELL{10, 5};

}  // namespace korvald
