#include "engine/private/thinking_keys.h"

#include "rules/generation.h"

namespace korvald {
namespace {

constexpr int ROOT = 2;  // the layer of the root moves

}  // namespace

// Each legal move of `side`, until the count reaches its cap.
template <typename Visit>
void ReferencePolls::for_each_legal_move_counted(const CompactBoard& b, Side side, Visit visit) {
  for_each_legal_move(b, side, [&](CompactMove, const CompactBoard& next) {
    visit(next);
    return count_ < POLLS_COUNTED;
  });
}

void ReferencePolls::root(const CompactBoard& b, Side side) {
  ++count_;
  for_each_legal_move_counted(b, side,
                              [&](const CompactBoard& next) { after_move(next, side, ROOT); });
}

void ReferencePolls::root_move(const CompactBoard& b, Side side, CompactMove m) {
  CompactBoard next = b;
  make_move(next, m);
  after_move(next, side, ROOT);
}

// After `mover`'s move on `layer`: the replies' generation and theirs below the depth limit, at
// the limit the mate test's generation when the side to move stands in check.
void ReferencePolls::after_move(const CompactBoard& b, Side mover, int layer) {
  if (count_ >= POLLS_COUNTED) return;
  const Side side = other_side(mover);
  if (layer == depth_limit_) {
    if (in_check(b, side)) ++count_;
    return;
  }
  ++count_;
  for_each_legal_move_counted(b, side,
                              [&](const CompactBoard& next) { after_move(next, side, layer + 1); });
}

void ThinkingKeyboard::owe(const ReferencePolls& polls) {
  owed_ += polls.count();
  unlimited_ = unlimited_ || !polls.exact();
}

void ThinkingKeyboard::poll() {
  if (!unlimited_ && made_ >= owed_) return;
  ++made_;
  look_at_keyboard(g_);
}

void ThinkingKeyboard::take_typed_ahead() {
  while (unlimited_ || made_ < owed_) {
    ++made_;
    if (!look_at_keyboard(g_)) return;
  }
}

}  // namespace korvald
