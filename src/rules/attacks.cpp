#include "rules/attacks.h"

#include "rules/attack_rules.h"
#include "rules/layer_board.h"

namespace korvald {

void count_white_attackers(State& s) {
  const AttackTally tally = count_attackers(LayerBoard{s, s.ply}, true, s.probe_file, s.probe_rank);
  s.attacker_count = static_cast<i16>(tally.count);
  s.least_white_attacker = static_cast<i16>(tally.least_kind);
}

void count_black_attackers(State& s) {
  const AttackTally tally =
      count_attackers(LayerBoard{s, s.ply}, false, s.probe_file, s.probe_rank);
  s.attacker_count = static_cast<i16>(tally.count);
  // The tally holds positive kinds, so Black's are negated to match its piece codes.
  s.least_black_attacker = static_cast<i16>(-tally.least_kind);
}

// Overwrites the probe square and the opponent's least attacker as well.
void count_king_attackers(State& s, int side) {
  if (side == WHITE) {
    s.probe_file = s.white_king_file[s.ply];
    s.probe_rank = s.white_king_rank[s.ply];
    count_black_attackers(s);
  } else {
    s.probe_file = s.black_king_file[s.ply];
    s.probe_rank = s.black_king_rank[s.ply];
    count_white_attackers(s);
  }
}

}  // namespace korvald
