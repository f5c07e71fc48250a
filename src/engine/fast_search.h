#pragma once
// The computer's choice of move, found by a pruned search that gives the same list, the same
// narrowing and re-search, and so the same move for the same draws as the straightforward search
// of build_root_list and narrow_root_list. Scores that cannot change the outcome are known only
// as bounds.

#include <cstdint>
#include <optional>
#include <vector>

#include "rules/game.h"

namespace korvald {

enum class ScoreBound { exact, at_most, at_least };

struct RootScore {
  int code = 0;
  int score = 0;
  ScoreBound bound = ScoreBound::exact;
  friend bool operator==(const RootScore&, const RootScore&) = default;
};

struct FastRootLists {
  std::vector<RootScore> root;      // every root entry, as the scored root list holds them
  std::vector<RootScore> narrowed;  // the list the choice is made from, re-scored if re-searched
  std::uint64_t nodes = 0;          // every position the search went through, scored ones too
};

// What the caller knows of the root before any search: the moves to choose among, and scores
// settled without a search. The game itself sets neither; the engine for chess programs limits
// the root to the moves it is told and settles a move that ends the game in a draw.
struct RootRules {
  std::vector<int> only;           // move codes; empty (or none of them legal): every legal move
  std::vector<RootScore> settled;  // exact scores from White's side, by move code
};

// Scores the moves of `side` on layer 1 at level_depth (and re-searches one deeper where the
// narrowing asks for it). Polls the keyboard and refreshes the clock while it works; ends the
// game when the side has no legal move. Nothing for a position the fast search does not take
// (a set-up without exactly one king a side); the straightforward search serves those.
std::optional<FastRootLists> fast_root_lists(Game& g, Side side, const RootRules& rules = {});

// The narrowed list into the layer-2 move list and scores, as narrow_root_list leaves them; a
// bound stands in for its score (it orders the choice the same way).
void store_narrowed_list(Game& g, const FastRootLists& lists);

}  // namespace korvald
