// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "engine/private/node_search.h"

#include <algorithm>
#include <optional>

#include "engine/evaluation.h"
#include "engine/private/static_score.h"
#include "rules/attack_rules.h"
#include "rules/clocks.h"
#include "rules/hash_keys.h"

namespace korvald {
namespace {

// Keyboard and clock are looked at after this many nodes: many times a second.
constexpr std::uint32_t POLL_INTERVAL_NODES = 2048;
// The platform hears of the thinking more often than that, without a poll: a page that shares
// its thread with the game hands it back to the browser there.
constexpr std::uint32_t BUSY_INTERVAL_NODES = 128;
// Keeps the static scores' keys apart from the bounds' keys.
constexpr std::uint64_t STATIC_SALT = 0x5c0e5c0e5c0e5c0eULL;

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

}  // namespace

NodeSearch::NodeSearch(Game& g, ThinkingKeyboard& keyboard)
    : g_(g),
      keyboard_(keyboard),
      table_(bounds_table_of(g)),
      move_number_(g.move_number),
      scoring_key_(scoring_key(g.move_number)) {}

void NodeSearch::tick() {
  if (++nodes_ % BUSY_INTERVAL_NODES == 0) g_.platform.busy(nodes());
  if (nodes_ % POLL_INTERVAL_NODES != 0) return;
  keyboard_.poll();
  update_clock(g_);
}

// The static score, from the table when the position was scored before.
int NodeSearch::static_score_of(const CompactBoard& b, Side mover) {
  const std::uint64_t key = position_key(b, other_side(mover)) ^ scoring_key_ ^ STATIC_SALT;
  BoundsTable::StaticEntry& slot = table_.static_slot(key);
  if (slot.key != key) slot = {key, static_score(b, mover, move_number_)};
  return slot.score;
}

// The same for a position one move of `mover` from `before`: what before's scoring shares with
// the positions after its moves is worked out at the first of them that the table does not hold.
int NodeSearch::static_score_after(const CompactBoard& before, const CompactBoard& after,
                                   Side mover, std::optional<ScoresAfterMoves>& scores) {
  const std::uint64_t key = position_key(after, other_side(mover)) ^ scoring_key_ ^ STATIC_SALT;
  BoundsTable::StaticEntry& slot = table_.static_slot(key);
  if (slot.key != key) {
    if (!scores) scores.emplace(before, mover, move_number_);
    slot = {key, scores->score(after)};
  }
  return slot.score;
}

void NodeSearch::order(const CompactMoveList& list, const CompactBoard& b, CompactMove hint,
                       int height, std::array<int, MOVE_LIST_CAPACITY>& keys) const {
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

int NodeSearch::value(const CompactBoard& b, Side mover, int remaining, int alpha, int beta,
                      int height) {
  if (remaining == 0) {
    ++positions_scored_;
    return static_score_of(b, mover);
  }
  tick();
  const Side side = other_side(mover);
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
  order(moves.list, b, hint, height, keys);
  MoveOrder picks(keys, moves.list.count);

  // A king that stands unattacked is uncovered by few of the candidates: only those are made
  // and looked at before they are searched.
  const bool king_was_safe = !moves.legality_known && !in_check(b, side);
  const int king = side == WHITE ? b.white_king : b.black_king;
  const int king_file = square_file(king), king_rank = square_rank(king);
  const bool maximizing = side == WHITE;
  int best = maximizing ? -INFINITE_SCORE : INFINITE_SCORE;
  CompactMove best_move{};
  int a = alpha, bt = beta;
  int legal = 0;
  CompactMoveList& list = moves.list;
  std::optional<ScoresAfterMoves> scores_after;  // for the replies scored at the depth limit
  for (int n = 0; n < list.count; ++n) {
    picks.pick(list, n);
    const CompactMove m = list.moves[n];
    CompactBoard next = b;
    make_move(next, m);
    if (!moves.legality_known &&
        !(king_was_safe &&
          surely_keeps_king_safe(b, king_file, king_rank, square_file(m.from), square_rank(m.from),
                                 square_file(m.to), square_rank(m.to))) &&
        in_check(next, side))
      continue;
    ++legal;
    int v;
    if (remaining == 1) {
      ++positions_scored_;
      v = static_score_after(b, next, side, scores_after);
    } else {
      v = value(next, side, remaining - 1, a, bt, height + 1);
    }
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

  // The game's reply search starts its max and min from the score of no reply at all, so a list
  // whose every reply lies beyond it (a static score past 32000 on a board of queens) gives that
  // score; with no legal move it is the full amount, mate and stalemate alike, for the side that
  // has just moved.
  if (maximizing ? best < -NO_REPLY_SCORE : best > NO_REPLY_SCORE)
    best = maximizing ? -NO_REPLY_SCORE : NO_REPLY_SCORE;
  int low = -INFINITE_SCORE, high = INFINITE_SCORE;
  if (legal == 0) {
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
  // Beyond the 16-bit range a bound says nothing, and the range's edge says the same.
  slot.low = static_cast<std::int16_t>(std::max(low, SCORE_MIN));
  slot.high = static_cast<std::int16_t>(std::min(high, SCORE_MAX));
  slot.best = best_move;
  return best;
}

}  // namespace korvald
