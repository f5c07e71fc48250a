#include "engine/fast_search.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/bounds_table.h"
#include "engine/evaluation.h"
#include "engine/narrowing.h"
#include "engine/static_score.h"
#include "rules/clocks.h"
#include "rules/compact_board.h"
#include "rules/generation.h"
#include "rules/hash_keys.h"
#include "rules/level.h"
#include "rules/position.h"

namespace korvald {
namespace {

constexpr int ROOT = 2;
constexpr int INFINITE_SCORE = 32767;  // beyond every score a position can have
// Keyboard and clock are looked at after this many nodes: many times a second.
constexpr std::uint32_t POLL_INTERVAL_NODES = 2048;
// The platform hears of the thinking more often than that, without a poll: a page that shares
// its thread with the game hands it back to the browser there.
constexpr std::uint32_t BUSY_INTERVAL_NODES = 128;
constexpr int MAX_HEIGHT = 16;
// Keeps the static scores' keys apart from the bounds' keys.
constexpr std::uint64_t STATIC_SALT = 0x5c0e5c0e5c0e5c0eULL;

Side other(Side side) { return side == WHITE ? BLACK : WHITE; }

constexpr int PIECE_WORTH[7] = {0, 1, 3, 3, 5, 9, 20};

// The moves a node's min or max runs over. While they fit a list, each candidate's legality is
// looked at only when the search reaches it; a position with more candidates than that gets the
// game's own list instead, legal moves only: the first 78 and the last (deliberate, as the
// straightforward search's list keeps them). Either way the list stays within its 79 entries,
// however crowded the board.
struct NodeMoves {
  CompactMoveList list;
  bool legality_known = false;
  // Candidates are stored unchecked while the list holds fewer than this.
  int unchecked_limit = MOVE_LIST_CAPACITY;
};

bool leaves_king_safe(const CompactBoard& b, Side side, CompactMove m) {
  CompactBoard after = b;
  make_move(after, m);
  return !in_check(after, side);
}

// A candidate past the unchecked ones: the first of them turns the list into the game's own.
[[gnu::noinline]] void keep_legal(const CompactBoard& b, Side side, NodeMoves& moves,
                                  CompactMove m) {
  CompactMoveList& list = moves.list;
  if (!moves.legality_known) {
    int legal = 0;
    for (const CompactMove kept : list)
      if (leaves_king_safe(b, side, kept)) list.moves[legal++] = kept;
    list.count = legal;
    moves.legality_known = true;
    moves.unchecked_limit = 0;
  }
  if (leaves_king_safe(b, side, m)) list.keep(m);
}

void node_moves(const CompactBoard& b, Side side, NodeMoves& moves) {
  for_each_candidate(b, side, [&](CompactMove m) {
    if (moves.list.count < moves.unchecked_limit)
      moves.list.moves[moves.list.count++] = m;
    else
      keep_legal(b, side, moves, m);
  });
}

// ---- The keyboard while thinking ------------------------------------------------------------
// The straightforward search polls the keyboard once per generation, so every key typed while
// the computer thinks is taken there: Escape and "S" act, and a move typed ahead is lost. The
// fast search makes far fewer generations; it counts the straightforward search's (up to a number
// far above the keys anyone types ahead), polls no more often than that, and makes up the rest
// at its end.

constexpr int POLLS_COUNTED = 64;

// The generations the straightforward search makes, counted until POLLS_COUNTED.
class ReferencePolls {
 public:
  explicit ReferencePolls(int depth_limit) : depth_limit_(depth_limit) {}

  // Generations for the root list: its own, and every legal move's evaluation.
  void root(const CompactBoard& b, Side side) {
    ++count_;
    for_each_legal_move_counted(b, side,
                                [&](const CompactBoard& next) { after_move(next, side, ROOT); });
  }
  // Generations for one root move evaluated anew (the re-search).
  void root_move(const CompactBoard& b, Side side, CompactMove m) {
    CompactBoard next = b;
    make_move(next, m);
    after_move(next, side, ROOT);
  }
  // False once the count reached POLLS_COUNTED and stopped there.
  bool exact() const { return count_ < POLLS_COUNTED; }
  int count() const { return count_; }

 private:
  // Each legal move of `side`, until the count reaches its cap.
  template <typename Visit>
  void for_each_legal_move_counted(const CompactBoard& b, Side side, Visit visit) {
    for_each_legal_move(b, side, [&](CompactMove, const CompactBoard& next) {
      visit(next);
      return count_ < POLLS_COUNTED;
    });
  }

  // After `mover`'s move on `layer`: the replies' generation and theirs below the depth limit,
  // at the limit the mate test's generation when the side to move stands in check.
  void after_move(const CompactBoard& b, Side mover, int layer) {
    if (count_ >= POLLS_COUNTED) return;
    const Side side = other(mover);
    if (layer == depth_limit_) {
      if (in_check(b, side)) ++count_;
      return;
    }
    ++count_;
    for_each_legal_move_counted(
        b, side, [&](const CompactBoard& next) { after_move(next, side, layer + 1); });
  }

  int depth_limit_;
  int count_ = 0;
};

class ThinkingKeyboard {
 public:
  explicit ThinkingKeyboard(Game& g) : g_(g) {}

  // Polls are owed for `polls` generations more, or without limit once the count reached its cap.
  void owe(const ReferencePolls& polls) {
    owed_ += polls.count();
    unlimited_ = unlimited_ || !polls.exact();
  }
  void poll() {
    if (!unlimited_ && made_ >= owed_) return;
    ++made_;
    look_at_keyboard(g_);
  }
  // The keys typed meanwhile, taken as the straightforward search would have taken them.
  void take_typed_ahead() {
    while (unlimited_ || made_ < owed_) {
      ++made_;
      if (!look_at_keyboard(g_)) return;
    }
  }

 private:
  Game& g_;
  int owed_ = 0;
  int made_ = 0;
  bool unlimited_ = false;
};

class Searcher {
 public:
  Searcher(Game& g, ThinkingKeyboard& keyboard)
      : g_(g),
        keyboard_(keyboard),
        table_(bounds_table_of(g)),
        move_number_(g.move_number),
        scoring_key_(scoring_key(g.move_number)) {}

  // The score of the position after `mover`'s move with `remaining` half-moves to the depth
  // limit, seen from White: exact inside (alpha, beta), else a bound on the side it fell.
  int value(const CompactBoard& b, Side mover, int remaining, int alpha, int beta, int height);

  // The static score, from the table when the position was scored before.
  int static_score_of(const CompactBoard& b, Side mover) {
    const std::uint64_t key = position_key(b, other(mover)) ^ scoring_key_ ^ STATIC_SALT;
    BoundsTable::StaticEntry& slot = table_.static_slot(key);
    if (slot.key != key) slot = {key, static_score(b, mover, move_number_)};
    return slot.score;
  }

  void tick() {
    if (++nodes_ % BUSY_INTERVAL_NODES == 0) g_.platform.busy();
    if (nodes_ % POLL_INTERVAL_NODES != 0) return;
    keyboard_.poll();
    update_clock(g_);
  }
  std::uint32_t nodes() const { return nodes_; }

 private:
  void order(NodeMoves& moves, const CompactBoard& b, CompactMove hint, int height,
             std::array<int, MOVE_LIST_CAPACITY>& keys) const;

  Game& g_;
  ThinkingKeyboard& keyboard_;
  BoundsTable& table_;
  int move_number_;
  std::uint64_t scoring_key_;
  CompactMove killers_[MAX_HEIGHT][2]{};
  std::uint32_t nodes_ = 0;
};

void Searcher::order(NodeMoves& moves, const CompactBoard& b, CompactMove hint, int height,
                     std::array<int, MOVE_LIST_CAPACITY>& keys) const {
  const CompactMoveList& list = moves.list;
  const int h = height < MAX_HEIGHT ? height : MAX_HEIGHT - 1;
  for (int i = 0; i < list.count; ++i) {
    const CompactMove m = list.moves[i];
    const int mover = b.squares[m.from], target = b.squares[m.to];
    int key = 0;
    if (m == hint)
      key = 1 << 20;
    else if (target * mover < 0)
      key = (1 << 16) + PIECE_WORTH[target < 0 ? -target : target] * 64 -
            PIECE_WORTH[mover < 0 ? -mover : mover];
    else if (m == killers_[h][0])
      key = 1 << 15;
    else if (m == killers_[h][1])
      key = (1 << 15) - 1;
    keys[i] = key;
  }
}

int Searcher::value(const CompactBoard& b, Side mover, int remaining, int alpha, int beta,
                    int height) {
  if (remaining == 0) return static_score_of(b, mover);
  tick();
  const Side side = other(mover);
  const std::uint64_t position = position_key(b, side) ^ scoring_key_;
  const std::uint64_t key = position ^ depth_key(remaining);
  BoundsTable::Entry& slot = table_.slot(key);
  CompactMove hint{};
  if (slot.key == key) {
    if (slot.low >= beta) return slot.low;
    if (slot.high <= alpha) return slot.high;
    if (slot.low == slot.high) return slot.low;
    hint = slot.best;
  } else {
    const std::uint64_t shallower = position ^ depth_key(remaining - 1);
    const BoundsTable::Entry& earlier = table_.slot(shallower);
    if (earlier.key == shallower) hint = earlier.best;
  }

  NodeMoves moves;
  node_moves(b, side, moves);
  std::array<int, MOVE_LIST_CAPACITY> keys;
  order(moves, b, hint, height, keys);

  const bool maximizing = side == WHITE;
  int best = maximizing ? -INFINITE_SCORE : INFINITE_SCORE;
  CompactMove best_move{};
  int a = alpha, bt = beta;
  int legal = 0;
  CompactMoveList& list = moves.list;
  for (int n = 0; n < list.count; ++n) {
    // Best key first; equal keys keep generation order.
    int pick = n;
    for (int i = n + 1; i < list.count; ++i)
      if (keys[i] > keys[pick]) pick = i;
    if (pick != n) {
      std::swap(list.moves[pick], list.moves[n]);
      std::swap(keys[pick], keys[n]);
    }
    const CompactMove m = list.moves[n];
    CompactBoard next = b;
    make_move(next, m);
    if (!moves.legality_known && in_check(next, side)) continue;
    ++legal;
    const int v = value(next, side, remaining - 1, a, bt, height + 1);
    if (maximizing) {
      if (v > best) {
        best = v;
        best_move = m;
        if (best > a) a = best;
      }
    } else if (v < best) {
      best = v;
      best_move = m;
      if (best < bt) bt = best;
    }
    if (a >= bt) {
      const int h = height < MAX_HEIGHT ? height : MAX_HEIGHT - 1;
      const int target = b.squares[m.to];
      if (target == EMPTY && !(killers_[h][0] == m)) {
        killers_[h][1] = killers_[h][0];
        killers_[h][0] = m;
      }
      break;
    }
  }

  int low = -INFINITE_SCORE, high = INFINITE_SCORE;
  if (legal == 0) {
    // Mate and stalemate alike: the full amount for the side that has just moved.
    best = maximizing ? -NO_REPLY_SCORE : NO_REPLY_SCORE;
    low = high = best;
  } else if (best <= alpha) {
    high = best;
  } else if (best >= beta) {
    low = best;
  } else {
    low = high = best;
  }
  if (slot.key == key) {
    low = std::max<int>(low, slot.low);
    high = std::min<int>(high, slot.high);
  }
  slot.key = key;
  slot.low = static_cast<std::int16_t>(low);
  slot.high = static_cast<std::int16_t>(high);
  slot.best = best_move;
  return best;
}

// ---- The root: what the narrowing and the choice need, and no more --------------------------

// A root entry's score as the side to move sees it (higher is better for it).
struct Outcome {
  int score = 0;
  bool exact = false;  // otherwise an upper bound
};

class RootSearch {
 public:
  RootSearch(Game& g, ThinkingKeyboard& keyboard, Side side, const CompactBoard& board,
             std::vector<CompactMove> moves)
      : side_(side), board_(board), moves_(std::move(moves)), searcher_(g, keyboard) {}

  int count() const { return static_cast<int>(moves_.size()); }
  std::uint64_t nodes() const { return searcher_.nodes(); }
  CompactMove move(int entry) const { return moves_[entry]; }
  int code(int entry) const { return move_code(moves_[entry]); }

  // Fail-soft score of an entry, in the side's view, `remaining` half-moves below the root move.
  int score(int entry, int remaining, int low, int high) {
    CompactBoard next = board_;
    make_move(next, moves_[entry]);
    searcher_.tick();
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
  Searcher searcher_;
};

std::vector<CompactMove> root_moves(const CompactBoard& board, Side side) {
  const CompactMoveList list = legal_move_list(board, side);
  return {list.begin(), list.end()};
}

// The lists of a position with at least one legal move.
FastRootLists search_root(Game& g, ThinkingKeyboard& keyboard, Side side, const CompactBoard& board,
                          std::vector<CompactMove> moves) {
  RootSearch root(g, keyboard, side, board, std::move(moves));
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

std::optional<FastRootLists> fast_root_lists(Game& g, Side side) {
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
  FastRootLists lists = search_root(g, keyboard, side, board, std::move(moves));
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
