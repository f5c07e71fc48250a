#include "standard_chess/thinking.h"

#include <algorithm>
#include <vector>

#include "engine/computer_turn.h"
#include "engine/evaluation.h"
#include "engine/expected_line.h"
#include "engine/fast_search.h"
#include "engine/opening_book.h"
#include "rules/level.h"
#include "rules/move_code.h"
#include "standard_chess/mate_search.h"
#include "standard_chess/root_draws.h"

namespace korvald {
namespace {

// How much longer the next level is expected to take than the last, before two were measured.
constexpr double DEFAULT_GROWTH = 6.0;
constexpr double MIN_GROWTH = 2.0, MAX_GROWTH = 40.0;
constexpr std::int64_t SMALLEST_MEASURED_US = 2000;
// The game's own turn asks again when a book move fails its trial; the book moves on each time.
constexpr int BOOK_TRIES = 4;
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

std::optional<FastRootLists> unstoppable_root_lists(Game& g, Side side, const RootRules& rules) {
  DeafPlatform deaf(g.platform);
  Game quiet(deaf);
  static_cast<State&>(quiet) = g;
  quiet.bounds_table = g.bounds_table;
  std::optional<FastRootLists> lists = fast_root_lists(quiet, side, rules);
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

bool allowed(const std::vector<ChessMove>& only, const ChessMove& m) {
  return only.empty() || std::find(only.begin(), only.end(), m) != only.end();
}

// The legal moves the choice may fall on, `first` first; a promotion as a queen, as the root has
// it.
std::vector<ChessMove> candidates(const ChessPosition& position, const ChessMove& first,
                                  const std::vector<RootScore>& narrowed,
                                  const std::vector<ChessMove>& only) {
  std::vector<ChessMove> moves{first};
  const auto add = [&](const ChessMove& m) {
    if (allowed(only, m) && std::find(moves.begin(), moves.end(), m) == moves.end())
      moves.push_back(m);
  };
  for (const RootScore& entry : narrowed)
    if (auto m = position.find_code(entry.code)) add(*m);
  for (const ChessMove& m : position.legal_moves())
    if (m.promotion == EMPTY || m.promotion == QUEEN) add(m);
  return moves;
}

// Where the game sees a won game, the quickest mate proved, the game's choice first among equals;
// otherwise the game's choice. The game scores a side left without a move alike at any depth,
// mated or stalemated, so among its winning moves it may pick a stalemate, or a move that only
// keeps a mate in hand, again and again until the game is drawn by repetition. A mate within the
// search's reach is a win in the game's scoring too: the mate played is a move of the same
// standing.
Verdict quickest_mate(MateSearch& mates, const std::vector<ChessMove>& moves, int half_moves) {
  const int reach = (half_moves + 1) / 2;
  for (int n = 1; n <= reach; ++n) {
    for (const ChessMove& m : moves) {
      const std::optional<bool> mates_here = mates.mates_in(m, n);
      if (!mates_here) return {moves.front(), 0};  // abandoned before it knew: the choice stands
      if (*mates_here) return {m, n};
    }
  }
  return {moves.front(), 0};
}

// Where the game sees a lost game, the defence that holds out longest: a move after which no mate
// is proved within the search's reach, the game's choice first; else the latest mate. A player
// who is mated makes the winner find every move.
Verdict longest_defence(MateSearch& mates, const std::vector<ChessMove>& moves, int half_moves) {
  const int reach = half_moves / 2;
  Verdict longest{moves.front(), 0};
  for (const ChessMove& m : moves) {
    const std::optional<int> mated_in = mates.moves_to_be_mated(m, reach);
    if (!mated_in) return {moves.front(), 0};  // abandoned: the game's choice stands
    if (*mated_in == 0) return {m, 0};
    if (longest.mate == 0 || *mated_in > -longest.mate) longest = {m, -*mated_in};
  }
  return longest;
}

// One move's thinking, phase by phase: the opening moves the game plays without a search, the
// search level by level, the choice among the deepest level's moves with standard chess's mends,
// and its last report.
class Thinking {
 public:
  Thinking(EnginePlatform& platform, const ChessPosition& position, const Strength& strength,
           const ThinkingLimits& limits, const LevelListener& listener,
           std::shared_ptr<BoundsTable>* table)
      : platform_(platform),
        position_(position),
        strength_(strength),
        limits_(limits),
        listener_(listener),
        table_(table),
        start_us_(monotonic_us()),
        g_(platform),
        side_(position.side_to_move()),
        mates_(position, [&platform] { return platform.poll_key() != ESCAPE_KEY; }) {
    static_cast<State&>(g_) = position.state();
    if (table) g_.bounds_table = *table;
    g_.tick_sound = 0;
    g_.white_is_computer = side_ == WHITE ? 1 : 0;
    g_.black_is_computer = side_ == BLACK ? 1 : 0;
    for (const ChessMove& m : limits.only_moves) rules_.only.push_back(m.code);
  }

  ThinkingResult run() {
    ThinkingResult result;
    if (position_.legal_moves().empty()) {
      result.state_after = g_;
      return result;
    }
    const DrawRandom draw = platform_draws(g_);
    // Moves chosen by the driving program are searched: the fixed first move and the book may
    // not be among them.
    if (auto opening = limits_.only_moves.empty()
                           ? opening_move(g_, side_, position_, draw, result.source)
                           : std::nullopt) {
      result.move = opening;
      result.line = {*opening};
      result.state_after = g_;
      return result;
    }
    search_levels();
    if (deepest_) choose(draw, result);
    // The root list is built from the standard castling rights, so this cannot happen; the move
    // sent must be legal all the same.
    if (!result.move) result.move = position_.legal_moves().front();
    if (result.line.empty()) result.line = {*result.move};
    result.source = MoveSource::search;
    result.state_after = g_;
    if (table_) *table_ = g_.bounds_table;
    return result;
  }

 private:
  // Once a second, the level in hand, for a driving program to show that the thinking goes on.
  void report_progress(std::uint64_t positions) {
    const std::int64_t now_us = monotonic_us();
    if (now_us < next_progress_us_) return;
    next_progress_us_ = now_us + PROGRESS_INTERVAL_US;
    in_hand_.nodes = nodes_before_ + positions;
    in_hand_.elapsed_us = now_us - start_us_;
    listener_(in_hand_);
  }

  void count_mate_search() {
    nodes_before_ += mates_.positions() - mate_positions_;
    mate_positions_ = mates_.positions();
  }

  // Is the mover ahead by the level's score? Far enough to play on rather than take a draw.
  bool ahead(const FastRootLists& lists) const {
    const LevelReport report = level_report(g_, side_, lists, position_);
    return for_side(side_, report.score) > AHEAD_MARGIN;
  }

  // The root moves that draw at once, and while `ahead`, those that let the other side draw:
  // settled before a level's search.
  const RootRules& rules(bool ahead) {
    if (!draws_known_ || ahead != draws_ahead_) {
      rules_.settled = root_draws(position_, limits_.earlier_positions, ahead);
      draws_known_ = true;
      draws_ahead_ = ahead;
    }
    return rules_;
  }

  // One level's lists, the mover judged ahead or not by the level before. The level's own score
  // decides in the end: where it finds the mover ahead after all, and a move would let the other
  // side draw, the level is searched again with that move scored as the draw it is. The scores
  // of odd and even half-moves differ widely in the game's scoring, so the level before may
  // not see what this one does.
  std::optional<FastRootLists> level_lists() {
    const bool was_ahead = deepest_ && ahead(*deepest_);
    std::optional<FastRootLists> lists = fast_root_lists(g_, side_, rules(was_ahead));
    if (!lists || was_ahead || !ahead(*lists)) return lists;
    const std::size_t draws = rules_.settled.size();
    if (rules(true).settled.size() == draws) return lists;
    nodes_before_ += lists->nodes;
    return fast_root_lists(g_, side_, rules_);
  }

  // Whether a level expected to take `growth` times the last one still fits the time.
  bool next_level_fits() const {
    const std::int64_t now_us = monotonic_us();
    const double expected_us = static_cast<double>(last_us_) * growth(before_us_, last_us_);
    // A clock given while the thinking goes on (a ponder hit) counts from then.
    const std::int64_t soft_deadline_us = platform_.soft_deadline_us();
    if (soft_deadline_us > 0 &&
        static_cast<double>(now_us) + expected_us > static_cast<double>(soft_deadline_us))
      return false;
    return limits_.soft_us <= 0 || static_cast<double>(now_us - start_us_) + expected_us <=
                                       static_cast<double>(limits_.soft_us);
  }

  // The expected line after `move`, searched at the level in g_: from the table of bounds.
  std::vector<ChessMove> line_after(const ChessMove& move) {
    std::vector<ChessMove> line{move};
    const Level level = level_of(g_);
    std::vector<int> replies =
        expected_replies(g_, position_.state(), side_, move.code, level.depth - ROOT_LAYER + 1);
    if (replies.empty())
      replies = expected_replies(g_, position_.state(), side_, move.code, level.depth - ROOT_LAYER);
    ChessPosition walked = position_;
    walked.play(move);
    for (const int code : replies) {
      const std::optional<ChessMove> next = walked.find_code(code);
      if (!next) break;  // a castling the game's own rule allows: the line ends before it
      line.push_back(*next);
      walked.play(*next);
    }
    return line;
  }

  // Level by level from one half-move, the digit's parity kept (its second look at the best
  // three), while the time and the depth asked for allow.
  void search_levels() {
    StopWatching stop_watching{platform_};
    if (listener_) {
      in_hand_.kind = LevelReport::Kind::searching;
      next_progress_us_ = start_us_ + PROGRESS_INTERVAL_US;
      platform_.watch([this](std::uint64_t positions) { report_progress(positions); });
    }
    const Level top = Level::of_digit(strength_.level).deeper(strength_.extra_half_moves);
    const Level first = Level::of_digit(top.odd);
    for (Level level = first; level.depth <= top.depth; level = level.deeper(1)) {
      if (deepest_) {
        if (limits_.max_half_moves > 0 && level.half_moves() > limits_.max_half_moves) break;
        if (!next_level_fits()) break;
      }
      set_level(g_, level);
      in_hand_.level = level.digit();
      in_hand_.half_moves = level.half_moves();
      const std::int64_t level_start_us = monotonic_us();
      std::optional<FastRootLists> lists;
      try {
        lists = level_lists();
      } catch (const GameEnded&) {  // stopped, or out of time: the deepest level done stands
        break;
      }
      if (!lists) break;  // not one king a side, which a loaded position always has
      before_us_ = last_us_;
      last_us_ = monotonic_us() - level_start_us;
      deepest_ = std::move(lists);
      nodes_before_ += deepest_->nodes;
      LevelReport report = level_report(g_, side_, *deepest_, position_);
      report.mate =
          proved_mate(mates_, report.best, for_side(side_, report.score), searched_half_moves(g_));
      count_mate_search();
      report.nodes = nodes_before_;
      report.elapsed_us = monotonic_us() - start_us_;
      report.line = line_after(report.best);
      if (listener_) listener_(report);
      last_report_ = report;
    }
    if (!deepest_) {
      // Stopped before the first level ended: the first level, searched to its end, is instant.
      set_level(g_, first);
      deepest_ = unstoppable_root_lists(g_, side_, rules(false));
      if (deepest_) nodes_before_ += deepest_->nodes;
    }
  }

  // The game's choice among the deepest level's moves, then standard chess's mends: the quickest
  // mate where the game sees a won game, the longest defence where it sees a lost one.
  void choose(const DrawRandom& draw, ThinkingResult& result) {
    store_narrowed_list(g_, *deepest_);
    const int entry = choose_root_entry(g_, side_, draw);
    play_root_entry(g_, entry);
    result.move = position_.find_code(layer_one_move(g_).code);
    if (!result.move) return;
    const int score = g_.move_score[ROOT_LAYER][entry];
    const int mover_score = for_side(side_, score);
    const int half_moves = searched_half_moves(g_);
    Verdict verdict{*result.move, 0};
    if (mover_score >= WINNING_SCORE || mover_score <= -WINNING_SCORE) {
      const std::vector<ChessMove> moves =
          candidates(position_, *result.move, deepest_->narrowed, limits_.only_moves);
      verdict = mover_score > 0 ? quickest_mate(mates_, moves, half_moves)
                                : longest_defence(mates_, moves, half_moves);
      count_mate_search();
    }
    result.move = verdict.move;
    result.line = line_after(verdict.move);
    // The last word before the move names it, with its score.
    if (last_report_ && last_report_->best == verdict.move && last_report_->score == score &&
        last_report_->mate == verdict.mate)
      return;
    LevelReport played = last_report_.value_or(level_report(g_, side_, *deepest_, position_));
    played.kind = LevelReport::Kind::played;
    played.best = verdict.move;
    played.score = score;
    played.mate = verdict.mate;
    played.nodes = nodes_before_;
    played.elapsed_us = monotonic_us() - start_us_;
    played.line = result.line;
    if (listener_) listener_(played);
  }

  struct StopWatching {
    EnginePlatform& platform;
    ~StopWatching() { platform.watch(nullptr); }
  };

  EnginePlatform& platform_;
  const ChessPosition& position_;
  const Strength& strength_;
  const ThinkingLimits& limits_;
  const LevelListener& listener_;
  std::shared_ptr<BoundsTable>* table_;
  const std::int64_t start_us_;
  Game g_;
  const Side side_;
  MateSearch mates_;
  RootRules rules_;
  bool draws_known_ = false, draws_ahead_ = false;
  std::uint64_t nodes_before_ = 0;  // of the levels ended, and the mate searches
  std::uint64_t mate_positions_ = 0;
  LevelReport in_hand_;
  std::int64_t next_progress_us_ = 0;
  std::optional<FastRootLists> deepest_;
  std::optional<LevelReport> last_report_;
  std::int64_t before_us_ = 0, last_us_ = 0;
};

}  // namespace

ThinkingResult think(EnginePlatform& platform, const ChessPosition& position,
                     const Strength& strength, const ThinkingLimits& limits,
                     const LevelListener& listener, std::shared_ptr<BoundsTable>* table) {
  return Thinking(platform, position, strength, limits, listener, table).run();
}

std::string line_text(const LevelReport& report) {
  if (report.line.empty()) return coordinate_text(report.best);
  std::string text;
  for (const ChessMove& m : report.line) text += (text.empty() ? "" : " ") + coordinate_text(m);
  return text;
}

void carry_book(const State& from, State& to) {
  static_cast<OpeningBook&>(to) = from;
  // The book's first choice may have switched to the other book file, by the number drawn.
  to.data_file_name = from.data_file_name;
  to.last_random = from.last_random;
}

}  // namespace korvald
