#pragma once
// Scoring a position right after a move, and the reply search that links the two scorings into
// a minimax search down to layer level_depth. Scores are seen from White's side.

#include <limits>

#include "rules/game.h"

namespace korvald {

// Scores are 16-bit: a hand set-up with a dozen queens and more can sum past the range, and is
// held at its edge instead of wrapping round to the other side's favour. Every score inside the
// range stays exact.
constexpr int SCORE_MAX = std::numeric_limits<i16>::max();
constexpr int SCORE_MIN = std::numeric_limits<i16>::min();
// What a layer above the depth limit scores when the side to move has no legal move at all.
constexpr int NO_REPLY_SCORE = 32000;
constexpr int MATE_SCORE = 15000;
constexpr int CHECK_SCORE = 4;

// eval_score for the position on layer ply after a White move (Black to move).
void evaluate_after_white(Game& g);
// eval_score for the position on layer ply after a Black move (White to move).
void evaluate_after_black(Game& g);
// The scorer generation hands every legal move to: eval_score for the position after the move
// just made on layer ply by ply_side.
void score_move(Game& g);
// Lists and scores the replies on layer ply + 1 and sets reply_max and reply_min; leaves ply,
// ply_side, the candidate, the probe square and eval_piece as they were.
void search_replies(Game& g);

// The score as stored: an int sum saturated to the 16-bit range.
constexpr i16 stored_score(int sum) {
  return static_cast<i16>(sum > SCORE_MAX ? SCORE_MAX : sum < SCORE_MIN ? SCORE_MIN : sum);
}

}  // namespace korvald
