#include "engine/fast_search.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/private/narrowing.h"
#include "engine/private/node_search.h"
#include "engine/private/thinking_keys.h"
#include "rules/compact_board.h"
#include "rules/generation.h"
#include "rules/level.h"
#include "rules/position.h"

namespace korvald {
namespace {

constexpr int ROOT = 2;

// ---- The root: what the narrowing and the choice need, and no more --------------------------

// A root entry's score as the side to move sees it (higher is better for it).
struct Outcome {
  int score = 0;
  bool exact = false;  // otherwise an upper bound
};

class RootSearch {
 public:
  RootSearch(Game& g, ThinkingKeyboard& keyboard, Side side, const CompactBoard& board,
             std::vector<CompactMove> moves, const RootRules& rules)
      : side_(side), board_(board), moves_(std::move(moves)), searcher_(g, keyboard) {
    settled_.resize(moves_.size());
    for (const RootScore& known : rules.settled)
      for (std::size_t i = 0; i < moves_.size(); ++i)
        if (move_code(moves_[i]) == known.code)
          settled_[i] = side == WHITE ? known.score : -known.score;
  }

  int count() const { return static_cast<int>(moves_.size()); }
  std::uint64_t nodes() const { return searcher_.nodes(); }
  CompactMove move(int entry) const { return moves_[entry]; }
  int code(int entry) const { return move_code(moves_[entry]); }

  // Fail-soft score of an entry, in the side's view, `remaining` half-moves below the root move.
  int score(int entry, int remaining, int low, int high) {
    if (settled_[entry]) return *settled_[entry];  // exact, wherever the window lies
    CompactBoard next = board_;
    make_move(next, moves_[entry]);
    searcher_.tick_before_root_move();
    if (side_ == WHITE) return searcher_.value(next, WHITE, remaining, low, high, 1);
    return -searcher_.value(next, BLACK, remaining, -high, -low, 1);
  }
  int exact(int entry, int remaining) {
    return score(entry, remaining, -INFINITE_SCORE, INFINITE_SCORE);
  }

  // The entries of `order` with the best score exact, every other one bounded below it.
  std::vector<Outcome> best_scores(const std::vector<int>& order, int remaining) {
    std::vector<Outcome> outcome(moves_.size());
    int best = -INFINITE_SCORE;
    bool first = true;
    for (const int entry : order) {
      if (first) {
        best = exact(entry, remaining);
        outcome[entry] = {best, true};
        first = false;
        continue;
      }
      const int v = score(entry, remaining, best - 1, best + 1);
      if (v <= best - 1) {
        outcome[entry] = {v, false};
      } else if (v >= best + 1) {
        best = score(entry, remaining, best, INFINITE_SCORE);
        outcome[entry] = {best, true};
      } else {
        outcome[entry] = {best, true};
      }
    }
    return outcome;
  }

  // The three best of `order` as the sort keeps them (best first, the earlier entry ahead of an
  // equal one), exact; every other entry bounded below the third.
  std::vector<Outcome> best_three(const std::vector<int>& order, std::vector<int>& top,
                                  int remaining) {
    std::vector<Outcome> outcome(moves_.size());
    const auto ahead = [&](int x, int y) {
      return outcome[x].score != outcome[y].score ? outcome[x].score > outcome[y].score : x < y;
    };
    top.clear();
    for (const int entry : order) {
      if (static_cast<int>(top.size()) < CANDIDATES_KEPT) {
        outcome[entry] = {exact(entry, remaining), true};
      } else {
        const int third = top.back();
        // Enters when better than the third, or equal to it and generated earlier.
        const int threshold = outcome[third].score + (entry < third ? 0 : 1);
        const int v = score(entry, remaining, threshold - 1, threshold);
        if (v < threshold) {
          outcome[entry] = {v, false};
          continue;
        }
        outcome[entry] = {score(entry, remaining, threshold - 1, INFINITE_SCORE), true};
        top.pop_back();
      }
      top.push_back(entry);
      std::sort(top.begin(), top.end(), ahead);
    }
    return outcome;
  }

  // Entries ordered best first by shallower searches, for the pruning's sake only.
  std::vector<int> estimated_order(int remaining) {
    std::vector<int> order(moves_.size());
    for (int i = 0; i < count(); ++i) order[i] = i;
    for (int depth = 0; depth < remaining; ++depth) {
      const std::vector<Outcome> outcome = best_scores(order, depth);
      std::stable_sort(order.begin(), order.end(),
                       [&](int x, int y) { return outcome[x].score > outcome[y].score; });
    }
    return order;
  }

  RootScore as_root_score(int entry, const Outcome& outcome) const {
    RootScore s;
    s.code = code(entry);
    s.score = side_ == WHITE ? outcome.score : -outcome.score;
    s.bound = outcome.exact    ? ScoreBound::exact
              : side_ == WHITE ? ScoreBound::at_most
                               : ScoreBound::at_least;
    return s;
  }

 private:
  Side side_;
  CompactBoard board_;
  std::vector<CompactMove> moves_;
  std::vector<std::optional<int>> settled_;  // by entry, in the side's view
  NodeSearch searcher_;
};

std::vector<CompactMove> root_moves(const CompactBoard& board, Side side) {
  const CompactMoveList list = legal_move_list(board, side);
  return {list.begin(), list.end()};
}

// The lists of a position with at least one legal move.
FastRootLists search_root(Game& g, ThinkingKeyboard& keyboard, Side side, const CompactBoard& board,
                          std::vector<CompactMove> moves, const RootRules& rules) {
  RootSearch root(g, keyboard, side, board, std::move(moves), rules);
  const int n = root.count();
  const Level level = level_of(g);
  const int remaining = level.depth - ROOT;
  const std::vector<int> order = root.estimated_order(remaining);

  FastRootLists lists;
  if (!narrowing_applies(level, n)) {
    const std::vector<Outcome> outcome = root.best_scores(order, remaining);
    for (int i = 0; i < n; ++i) lists.root.push_back(root.as_root_score(i, outcome[i]));
    lists.narrowed = lists.root;
    lists.nodes = root.nodes();
    return lists;
  }

  std::vector<int> top;
  const std::vector<Outcome> outcome = root.best_three(order, top, remaining);
  for (int i = 0; i < n; ++i) lists.root.push_back(root.as_root_score(i, outcome[i]));
  // The lead is the exact difference of the two best, as the side sees it.
  if (!re_search_needed(outcome[top[0]].score - outcome[top[1]].score)) {
    for (const int entry : top) lists.narrowed.push_back(root.as_root_score(entry, outcome[entry]));
    lists.nodes = root.nodes();
    return lists;
  }
  // The re-search one half-move deeper, in the order of the scores just found.
  ReferencePolls re_search_polls(level.deeper(1).depth);
  for (const int entry : top) re_search_polls.root_move(board, side, root.move(entry));
  keyboard.owe(re_search_polls);
  std::vector<int> candidates = top;
  const std::vector<Outcome> deeper = root.best_scores(candidates, remaining + 1);
  for (const int entry : top) lists.narrowed.push_back(root.as_root_score(entry, deeper[entry]));
  lists.nodes = root.nodes();
  return lists;
}

}  // namespace

std::optional<FastRootLists> fast_root_lists(Game& g, Side side, const RootRules& rules) {
  CompactBoard board;
  if (!board_from_layer(g, 1, board)) return std::nullopt;
  ThinkingKeyboard keyboard(g);
  ReferencePolls polls(level_of(g).depth);
  polls.root(board, side);
  keyboard.owe(polls);
  keyboard.poll();  // the root list's generation
  // Layer 2 holds the root, as the straightforward search leaves it.
  g.ply = ROOT;
  copy_layer_down(g);
  g.ply_side = side;
  std::vector<CompactMove> moves = root_moves(board, side);
  if (moves.empty()) end_game(GameEnd::no_legal_move);  // mate or stalemate of the side to move
  if (!rules.only.empty()) {
    std::vector<CompactMove> chosen;
    for (const CompactMove m : moves)
      if (std::find(rules.only.begin(), rules.only.end(), move_code(m)) != rules.only.end())
        chosen.push_back(m);
    if (!chosen.empty()) moves = std::move(chosen);
  }
  FastRootLists lists = search_root(g, keyboard, side, board, std::move(moves), rules);
  keyboard.take_typed_ahead();
  return lists;
}

void store_narrowed_list(Game& g, const FastRootLists& lists) {
  const int count = static_cast<int>(lists.narrowed.size());
  g.move_count[ROOT] = static_cast<i16>(count);
  for (int i = 1; i <= count; ++i) {
    g.move_list[ROOT][i] = static_cast<i16>(lists.narrowed[i - 1].code);
    g.move_score[ROOT][i] = static_cast<i16>(lists.narrowed[i - 1].score);
  }
}

}  // namespace korvald
