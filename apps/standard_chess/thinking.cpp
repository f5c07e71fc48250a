#include "standard_chess/thinking.h"

#include <algorithm>
#include <vector>

#include "engine/computer_turn.h"
#include "engine/evaluation.h"
#include "engine/fast_search.h"
#include "engine/opening_book.h"
#include "rules/level.h"
#include "rules/move_code.h"
#include "standard_chess/mate_search.h"

namespace korvald {
namespace {

// How much longer the next level is expected to take than the last, before two were measured.
constexpr double DEFAULT_GROWTH = 6.0;
constexpr double MIN_GROWTH = 2.0, MAX_GROWTH = 40.0;
constexpr std::int64_t SMALLEST_MEASURED_US = 2000;
// The game's own turn asks again when a book move fails its trial; the book moves on each time.
constexpr int BOOK_TRIES = 4;
constexpr int ROOT_LAYER = 2;  // the layer of the root list and its scores
constexpr std::int64_t PROGRESS_INTERVAL_US = 1'000'000;
// The game's scores reach this far only through its mate term (15000) or its score for a side
// left without a move (32000): material alone would need more than six queens to spare.
constexpr int WINNING_SCORE = 10'000;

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

// Hears no stop: the level searched to its end when a stop came before any level ended. That
// level is instant, and a second stop must not cut it short as well.
class DeafPlatform final : public Platform {
 public:
  explicit DeafPlatform(Platform& heard) : Platform(heard.files(), 0) {}
  int poll_key() override { return NO_KEY; }
  int poll_key_waiting() override { return NO_KEY; }
  void sound(int, int) override {}
  void pause_us(std::int64_t) override {}

 protected:
  std::int64_t now_us() override { return monotonic_us(); }
};

std::optional<FastRootLists> unstoppable_root_lists(Game& g, Side side) {
  DeafPlatform deaf(g.platform);
  Game quiet(deaf);
  static_cast<State&>(quiet) = g;
  quiet.bounds_table = g.bounds_table;
  std::optional<FastRootLists> lists = fast_root_lists(quiet, side);
  static_cast<State&>(g) = quiet;
  return lists;
}

int for_side(Side side, int score) { return side == WHITE ? score : -score; }

// The half-moves a level's choice rests on: an odd level looks once more at its best three.
int searched_half_moves(const Game& g) {
  const Level level = level_of(g);
  return level.half_moves() + level.odd;
}

// The mate behind a move the game scores `score` (from the mover's side) after searching
// `half_moves`: the game's winning and losing scores come only from a side left without a move.
int proved_mate(MateSearch& mates, const ChessMove& move, int score, int half_moves) {
  if (score >= WINNING_SCORE) return mates.moves_to_mate(move, (half_moves + 1) / 2).value_or(0);
  if (score <= -WINNING_SCORE) return -mates.moves_to_be_mated(move, half_moves / 2).value_or(0);
  return 0;
}

struct Verdict {
  ChessMove move;
  int mate = 0;
};

// Where the game sees a won game, the quickest mate proved, the game's choice first among equals;
// otherwise the game's choice. The game scores a side left without a move alike at any depth,
// mated or stalemated, so among its winning moves it may pick a stalemate, or a move that only
// keeps a mate in hand, again and again until the game is drawn by repetition. A mate within the
// search's reach is a win in the game's scoring too: the mate played is a move of the same
// standing.
Verdict quickest_mate(MateSearch& mates, const ChessPosition& position, const ChessMove& chosen,
                      const std::vector<RootScore>& narrowed, int score, int half_moves) {
  if (score < WINNING_SCORE) return {chosen, proved_mate(mates, chosen, score, half_moves)};
  std::vector<ChessMove> candidates{chosen};
  for (const RootScore& entry : narrowed)
    if (auto m = position.find_code(entry.code)) candidates.push_back(*m);
  for (const ChessMove& m : position.legal_moves())
    if ((m.promotion == EMPTY || m.promotion == QUEEN) &&
        std::find(candidates.begin(), candidates.end(), m) == candidates.end())
      candidates.push_back(m);
  const int reach = (half_moves + 1) / 2;
  for (int moves = 1; moves <= reach; ++moves) {
    for (const ChessMove& m : candidates) {
      const std::optional<bool> mates_here = mates.mates_in(m, moves);
      if (!mates_here) return {chosen, 0};  // abandoned before it knew: the game's choice stands
      if (*mates_here) return {m, moves};
    }
  }
  return {chosen, 0};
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

  std::uint64_t nodes_before = 0;  // of the levels ended, and the mate searches
  MateSearch mates(position, [&platform] { return platform.poll_key() != ESCAPE_KEY; });
  std::uint64_t mate_positions = 0;
  const auto count_mate_search = [&] {
    nodes_before += mates.positions() - mate_positions;
    mate_positions = mates.positions();
  };

  // Once a second, the level in hand, for a driving program to show that the thinking goes on.
  LevelReport in_hand;
  in_hand.kind = LevelReport::Kind::searching;
  std::int64_t next_progress_us = start_us + PROGRESS_INTERVAL_US;
  struct StopWatching {
    EnginePlatform& platform;
    ~StopWatching() { platform.watch(nullptr); }
  } stop_watching{platform};
  if (listener) {
    platform.watch([&](std::uint64_t positions) {
      const std::int64_t now_us = monotonic_us();
      if (now_us < next_progress_us) return;
      next_progress_us = now_us + PROGRESS_INTERVAL_US;
      in_hand.nodes = nodes_before + positions;
      in_hand.elapsed_us = now_us - start_us;
      listener(in_hand);
    });
  }

  std::optional<FastRootLists> deepest;
  std::optional<LevelReport> last_report;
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
    in_hand.level = level.digit();
    in_hand.half_moves = level.half_moves();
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
    nodes_before += deepest->nodes;
    LevelReport report = level_report(g, side, *deepest, position);
    report.mate =
        proved_mate(mates, report.best, for_side(side, report.score), searched_half_moves(g));
    count_mate_search();
    report.nodes = nodes_before;
    report.elapsed_us = monotonic_us() - start_us;
    if (listener) listener(report);
    last_report = report;
  }
  if (!deepest) {
    // Stopped before the first level ended: the first level, searched to its end, is instant.
    set_level(g, first);
    deepest = unstoppable_root_lists(g, side);
    if (deepest) nodes_before += deepest->nodes;
  }

  if (deepest) {
    store_narrowed_list(g, *deepest);
    const int entry = choose_root_entry(g, side, draw);
    play_root_entry(g, entry);
    result.move = position.find_code(layer_one_move(g).code);
    if (result.move) {
      const int score = g.move_score[ROOT_LAYER][entry];
      const Verdict verdict = quickest_mate(mates, position, *result.move, deepest->narrowed,
                                            for_side(side, score), searched_half_moves(g));
      count_mate_search();
      result.move = verdict.move;
      // The last word before the move names it, with its score.
      if (!last_report || !(last_report->best == verdict.move) || last_report->score != score ||
          last_report->mate != verdict.mate) {
        LevelReport played = last_report.value_or(level_report(g, side, *deepest, position));
        played.kind = LevelReport::Kind::played;
        played.best = verdict.move;
        played.score = score;
        played.mate = verdict.mate;
        played.nodes = nodes_before;
        played.elapsed_us = monotonic_us() - start_us;
        if (listener) listener(played);
      }
    }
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
