#include "standard_chess/thinking.h"

#include <algorithm>

#include "engine/computer_turn.h"
#include "engine/fast_search.h"
#include "engine/opening_book.h"
#include "rules/level.h"
#include "rules/move_code.h"

namespace korvald {
namespace {

// How much longer the next level is expected to take than the last, before two were measured.
constexpr double DEFAULT_GROWTH = 6.0;
constexpr double MIN_GROWTH = 2.0, MAX_GROWTH = 40.0;
constexpr std::int64_t SMALLEST_MEASURED_US = 2000;
// The game's own turn asks again when a book move fails its trial; the book moves on each time.
constexpr int BOOK_TRIES = 4;

ChessMove layer_one_move(const State& s) {
  ChessMove m;
  m.code = encode_move_code(s.from_file[1], s.from_rank[1], s.to_file[1], s.to_rank[1]);
  return m;
}

// The fixed first move as White, or a book reply as Black, when the game would play one.
std::optional<ChessMove> opening_move(Game& g, Side side, const ChessPosition& position,
                                      const DrawRandom& draw, MoveSource& source) {
  if (g.position_set_up == 1) return std::nullopt;
  if (side == WHITE && g.move_number <= 1) {
    choose_white_move(g, draw);  // the first move, without a search
    source = MoveSource::first_move;
    return position.find_code(layer_one_move(g).code);
  }
  for (int tries = 0; side == BLACK && tries < BOOK_TRIES && g.book_active == 1; ++tries) {
    if (!book_reply(g, draw)) break;
    if (auto legal = position.find_code(layer_one_move(g).code)) {
      source = MoveSource::book;
      return legal;
    }
  }
  return std::nullopt;
}

double growth(std::int64_t before_us, std::int64_t last_us) {
  if (before_us < SMALLEST_MEASURED_US) return DEFAULT_GROWTH;
  return std::clamp(static_cast<double>(last_us) / static_cast<double>(before_us), MIN_GROWTH,
                    MAX_GROWTH);
}

LevelReport level_report(const Game& g, Side side, const FastRootLists& lists,
                         const ChessPosition& position) {
  LevelReport report;
  report.level = level_of(g).digit();
  report.half_moves = level_of(g).half_moves();
  report.nodes = lists.nodes;
  const RootScore* best = nullptr;
  for (const RootScore& entry : lists.narrowed)
    if (!best || (side == WHITE ? entry.score > best->score : entry.score < best->score))
      best = &entry;
  if (best) {
    report.score = best->score;
    if (auto m = position.find_code(best->code)) report.best = *m;
  }
  return report;
}

}  // namespace

ThinkingResult think(EnginePlatform& platform, const ChessPosition& position,
                     const Strength& strength, const ThinkingLimits& limits,
                     const LevelListener& listener, std::shared_ptr<BoundsTable>* table) {
  const std::int64_t start_us = monotonic_us();
  Game g(platform);
  static_cast<State&>(g) = position.state();
  if (table) g.bounds_table = *table;
  const Side side = position.side_to_move();
  g.tick_sound = 0;
  g.white_is_computer = side == WHITE ? 1 : 0;
  g.black_is_computer = side == BLACK ? 1 : 0;
  ThinkingResult result;
  if (position.legal_moves().empty()) {
    result.state_after = g;
    return result;
  }
  const DrawRandom draw = platform_draws(g);

  if (auto opening = opening_move(g, side, position, draw, result.source)) {
    result.move = opening;
    result.state_after = g;
    return result;
  }

  std::optional<FastRootLists> deepest;
  std::int64_t before_us = 0, last_us = 0;
  const Level top = Level::of_digit(strength.level).deeper(strength.extra_half_moves);
  // Level by level from one half-move, the digit's parity kept: its second look at the best three.
  const Level first = Level::of_digit(top.odd);
  for (Level level = first; level.depth <= top.depth; level = level.deeper(1)) {
    if (deepest) {
      if (limits.max_half_moves > 0 && level.half_moves() > limits.max_half_moves) break;
      const std::int64_t elapsed_us = monotonic_us() - start_us;
      const double expected_us = static_cast<double>(last_us) * growth(before_us, last_us);
      if (limits.soft_us > 0 &&
          static_cast<double>(elapsed_us) + expected_us > static_cast<double>(limits.soft_us))
        break;
    }
    set_level(g, level);
    const std::int64_t level_start_us = monotonic_us();
    std::optional<FastRootLists> lists;
    try {
      lists = fast_root_lists(g, side);
    } catch (const GameEnded&) {  // stopped, or out of time: the deepest level done stands
      break;
    }
    if (!lists) break;  // not one king a side, which a loaded position always has
    before_us = last_us;
    last_us = monotonic_us() - level_start_us;
    deepest = std::move(lists);
    LevelReport report = level_report(g, side, *deepest, position);
    report.elapsed_us = monotonic_us() - start_us;
    if (listener) listener(report);
  }
  if (!deepest) {
    // Stopped before the first level ended: the first level, searched to its end, is instant.
    platform.arm(0);
    set_level(g, first);
    deepest = fast_root_lists(g, side);
  }

  if (deepest) {
    store_narrowed_list(g, *deepest);
    play_root_entry(g, choose_root_entry(g, side, draw));
    result.move = position.find_code(layer_one_move(g).code);
  }
  // The root list is built from the standard castling rights, so this cannot happen; the move
  // sent must be legal all the same.
  if (!result.move) result.move = position.legal_moves().front();
  result.source = MoveSource::search;
  result.state_after = g;
  if (table) *table = g.bounds_table;
  return result;
}

void carry_book(const State& from, State& to) {
  static_cast<OpeningBook&>(to) = from;
  // The book's first choice may have switched to the other book file, by the number drawn.
  to.data_file_name = from.data_file_name;
  to.last_random = from.last_random;
}

}  // namespace korvald
