// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "moves/promotion_question.h"

#include "rules/clocks.h"
#include "rules/screen_layout.h"

namespace korvald {
namespace {

// Gives the unsigned piece kind, with no colour in it; EMPTY marks a key that is no answer.
int promotion_answer(int key) {
  switch (key) {
    case 'Q':
    case 'q':
      return QUEEN;
    case 'N':
    case 'n':
      return KNIGHT;
    case 'B':
    case 'b':
      return BISHOP;
    case 'R':
    case 'r':
      return ROOK;
    default:
      return EMPTY;
  }
}

}  // namespace

int ask_promotion_piece(Game& g) {
  static constexpr char QUESTION[] = "B, N, R, or Q?";
  static constexpr char ERASER[] = "              ";  // as wide as the question
  static_assert(sizeof QUESTION == sizeof ERASER);
  for (;;) {
    g.screen().print_at(PROMOTION_QUESTION_CELL, QUESTION);
    tell(g, GameNews::promotion_question);
    int key;
    do {
      key = g.platform.poll_key_waiting();
      update_clock(g);  // the side to move keeps its clock running while it thinks
      g.screen().locate(PROMOTION_QUESTION_CELL);
    } while (key == NO_KEY);
    // Wiped before the key is judged, so an accepted answer leaves no question behind and a wrong
    // one has it printed and told anew.
    g.screen().print_at(PROMOTION_QUESTION_CELL, ERASER);
    if (const int kind = promotion_answer(key); kind != EMPTY) return kind;
  }
}

}  // namespace korvald
