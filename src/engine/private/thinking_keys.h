#pragma once
// The keys typed while the fast search thinks. The straightforward search polls the keyboard once
// per generation, so every key typed while the computer thinks is taken there: Escape and "S"
// act, and a move typed ahead is lost. The fast search makes far fewer generations; it counts the
// straightforward search's (up to a number far above the keys anyone types ahead), polls no more
// often than that, and makes up the rest at its end.

#include "rules/compact_board.h"
#include "rules/game.h"

namespace korvald {

// The generations the straightforward search makes, counted until POLLS_COUNTED.
class ReferencePolls {
 public:
  static constexpr int POLLS_COUNTED = 64;

  // `depth_limit` is the level_depth of the search counted.
  explicit ReferencePolls(int depth_limit) : depth_limit_(depth_limit) {}

  // Generations for the root list: its own, and every legal move's evaluation.
  void root(const CompactBoard& b, Side side);
  // Generations for one root move evaluated anew (the re-search).
  void root_move(const CompactBoard& b, Side side, CompactMove m);
  // False once the count reached POLLS_COUNTED and stopped there.
  bool exact() const { return count_ < POLLS_COUNTED; }
  int count() const { return count_; }

 private:
  template <typename Visit>
  void for_each_legal_move_counted(const CompactBoard& b, Side side, Visit visit);
  void after_move(const CompactBoard& b, Side mover, int layer);

  int depth_limit_;
  int count_ = 0;
};

// The keyboard as the fast search looks at it: never more often than the straightforward search
// would have, and as often in the end.
class ThinkingKeyboard {
 public:
  explicit ThinkingKeyboard(Game& g) : g_(g) {}

  // Polls are owed for `polls` generations more, or without limit once the count reached its cap.
  void owe(const ReferencePolls& polls);
  // One poll, if one is still owed.
  void poll();
  // The keys typed meanwhile, taken as the straightforward search would have taken them.
  void take_typed_ahead();

 private:
  Game& g_;
  int owed_ = 0;
  int made_ = 0;
  bool unlimited_ = false;
};

}  // namespace korvald
