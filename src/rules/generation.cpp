#include "rules/generation.h"

namespace korvald {

// Placeholder until the move generator lands.
void generate_moves(Game& g) { g.move_count[g.ply] = 0; }
void try_candidate(Game&) {}
int same_colour_product(const State& s) {
  return s.board[s.ply][s.cand_from_rank][s.cand_from_file] *
         s.board[s.ply][s.cand_to_rank][s.cand_to_file];
}

}  // namespace korvald
