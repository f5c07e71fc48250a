#include "engine/evaluation.h"

namespace korvald {

// Placeholder until the search lands.
void evaluate_after_white(Game& g) { g.eval_score = 0; }
void evaluate_after_black(Game& g) { g.eval_score = 0; }
void search_replies(Game& g) {
  g.reply_max = -32000;
  g.reply_min = 32000;
}

}  // namespace korvald
