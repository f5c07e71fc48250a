#include "rules/attacks.h"

namespace korvald {

// Placeholder until the attack tests land.
void count_white_attackers(State& s) {
  s.attacker_count = 0;
  s.least_white_attacker = 7;
}
void count_black_attackers(State& s) {
  s.attacker_count = 0;
  s.least_black_attacker = -7;
}

}  // namespace korvald
