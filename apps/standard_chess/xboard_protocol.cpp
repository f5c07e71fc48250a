// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "standard_chess/xboard_protocol.h"

#include <algorithm>
#include <cmath>

#include "standard_chess/command_words.h"
#include "standard_chess/root_draws.h"

namespace korvald {
namespace {

constexpr std::int64_t US_PER_CENTISECOND = 10'000;
constexpr std::int64_t US_PER_SECOND = 1'000'000;
constexpr int MATE_SHOWN = 100'000;

// "5" minutes or "0:30" minutes and seconds.
std::optional<std::int64_t> period_us(const std::string& text) {
  // With no colon, substr takes the whole text, so "5" gives 300 seconds. "1:30" gives 60 + 30 =
  // 90, and "1:75" is refused because the second part ends at 59.
  const std::size_t colon = text.find(':');
  const auto minutes = whole_number(text.substr(0, colon), 0, 100000);
  if (!minutes) return std::nullopt;
  std::int64_t seconds = *minutes * 60;
  if (colon != std::string::npos) {
    const auto extra = whole_number(text.substr(colon + 1), 0, 59);
    if (!extra) return std::nullopt;
    seconds += *extra;
  }
  return seconds * US_PER_SECOND;
}

// Seconds, possibly with a fraction.
std::optional<std::int64_t> seconds_us(const std::string& text) {
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  // The number must reach the last character. The form !(seconds >= 0) turns away NaN along with
  // negatives, and the upper bound keeps the result within 1e13 us, which fits 64 bits. "0.5"
  // gives 500,000.
  if (text.empty() || end != text.c_str() + text.size() || !(seconds >= 0) || seconds > 1e7)
    return std::nullopt;
  return static_cast<std::int64_t>(std::llround(seconds * US_PER_SECOND));
}

// Tells a bare move such as e2e4 or e7e8q from an unknown command. Only the squares are checked;
// the fifth character and the legality are left to find_move.
bool looks_like_move(const std::string& text) {
  if (text.size() != 4 && text.size() != 5) return false;
  return text[0] >= 'a' && text[0] <= 'h' && text[1] >= '1' && text[1] <= '8' && text[2] >= 'a' &&
         text[2] <= 'h' && text[3] >= '1' && text[3] <= '8';
}

}  // namespace

XboardProtocol::XboardProtocol(EngineSession& session)
    : session_(session), position_(session.start_position()) {
  // A word about the options: a line xboard leaves to its debug log.
  session_.set_teller([this](const std::string& text) { session_.out().line("# " + text); });
}

void XboardProtocol::error(const std::string& reason, const std::string& command) {
  session_.out().line("Error (" + reason + "): " + command);
}

bool XboardProtocol::handle(std::string_view line) {
  const std::vector<std::string> words = split_words(line);
  if (words.empty()) return true;
  const std::string& command = words[0];
  const std::string argument = join_words(words, 1, words.size());
  LineWriter& out = session_.out();
  if (command == "xboard" || command == "accepted" || command == "rejected" ||
      command == "random" || command == "computer" || command == "name" || command == "rating" ||
      command == "ics" || command == "draw" || command == "nps" || command == "memory" ||
      command == "cores" || command == "hint" || command == "bk" || command == "white" ||
      command == "black") {
    // Nothing to do: no draw offers taken, one thread, no hints.
  } else if (command == "hard") {
    ponder_on_ = true;
  } else if (command == "easy") {
    ponder_on_ = false;
    stop_pondering();
  } else if (command == "protover") {
    features();
  } else if (command == "new") {
    new_game();
    if (analyzing_) {
      engine_side_.reset();  // analysis goes on from the start, and plays no move
      analyze();
    }
  } else if (command == "analyze") {
    abandon_thinking();
    stop_analysis();
    engine_side_.reset();
    analyzing_ = true;
    analyze();
  } else if (command == "exit") {
    stop_analysis();
    analyzing_ = false;
  } else if (command == ".") {
    if (analyzing_) status();
  } else if (command == "variant") {
    if (argument != "normal") error("unsupported variant", argument);
  } else if (command == "quit") {
    // xboard wants no move after "quit": the thinking in hand is dropped.
    abandon_thinking();
    stop_analysis();
    return false;
  } else if (command == "force") {
    abandon_thinking();
    engine_side_.reset();
  } else if (command == "go") {
    leave_analysis();
    abandon_thinking();
    engine_side_ = position_.side_to_move();
    think_if_on_move();
  } else if (command == "playother") {
    leave_analysis();
    abandon_thinking();
    engine_side_ = other_side(position_.side_to_move());
  } else if (command == "usermove" && words.size() == 2) {
    user_move(words[1]);
  } else if (command == "?") {
    if (thinking_) session_.stop();
  } else if (command == "ping" && words.size() == 2) {
    if (thinking_)
      pongs_.push_back("pong " + words[1]);
    else
      out.line("pong " + words[1]);
  } else if (command == "result") {
    abandon_thinking();
    engine_side_.reset();
  } else if (command == "setboard" && words.size() >= 2) {
    set_board(argument);
    if (analyzing_) analyze();
  } else if (command == "undo") {
    take_back(1);
    if (analyzing_) analyze();
  } else if (command == "remove") {
    take_back(2);
    if (analyzing_) analyze();
  } else if (command == "level") {
    set_level(words);
  } else if (command == "st" && words.size() == 2) {
    if (auto us = seconds_us(words[1]); us && *us > 0)
      move_time_us_ = *us;
    else
      error("bad time", shown_input(line));
  } else if (command == "sd" && words.size() == 2) {
    if (auto depth = whole_number(words[1], 1, 100))
      depth_limit_ = static_cast<int>(*depth);
    else
      error("bad depth", shown_input(line));
  } else if ((command == "time" || command == "otim") && words.size() == 2) {
    const auto centiseconds =
        whole_number(words[1], -(std::int64_t{1} << 40), std::int64_t{1} << 40);
    if (!centiseconds) {
      error("bad time", shown_input(line));
    } else if (command == "time") {
      my_time_us_ = std::max<std::int64_t>(*centiseconds, 0) * US_PER_CENTISECOND;
      clock_told_ = true;
    }
  } else if (command == "post") {
    post_ = true;
  } else if (command == "nopost") {
    post_ = false;
  } else if (command == "option" && words.size() >= 2) {
    stop_analysis();
    set_option(argument);
    if (analyzing_) analyze();
  } else if (looks_like_move(command) && words.size() == 1) {
    user_move(command);
  } else {
    error("unknown command", shown_input(join_words(words, 0, words.size())));
  }
  return true;
}

void XboardProtocol::features() {
  LineWriter& out = session_.out();
  out.line("feature done=0");
  out.line("feature myname=\"" + session_.name() +
           "\" ping=1 setboard=1 usermove=1 time=1 draw=0 sigint=0 "
           "sigterm=0 reuse=1 analyze=1 colors=0 playother=1 san=0 name=0 nps=0 memory=0 smp=0 "
           "variants=\"normal\"");
  for (const EngineOption& option : ENGINE_OPTIONS) {
    const int value = option.default_value;
    if (option.kind == EngineOption::Kind::check)
      out.line(std::string("feature option=\"") + option.name + " -check " + std::to_string(value) +
               "\"");
    else
      out.line(std::string("feature option=\"") + option.name + " -spin " + std::to_string(value) +
               " " + std::to_string(option.low) + " " + std::to_string(option.high) + "\"");
  }
  out.line("feature done=1");
}

void XboardProtocol::new_game() {
  abandon_thinking();
  session_.new_game();
  position_ = session_.start_position();
  history_.clear();
  refused_board_.clear();
  engine_side_ = BLACK;
  depth_limit_ = 0;
  clock_told_ = false;
}

void XboardProtocol::user_move(const std::string& text) {
  if (thinking_) {
    error("not the opponent's turn", "usermove " + shown_input(text));
    return;
  }
  const std::optional<ChessMove> move = position_.find_move(text);
  if (!move) {
    session_.out().line("Illegal move: " + shown_input(text));
    return;
  }
  const bool hit = pondering_ && *move == expected_reply_;
  if (!hit) stop_pondering();
  history_.push_back(position_);
  position_.play(*move);
  if (hit) {
    // The reply thought about came: the thinking goes on, now on the engine's own clock.
    pondering_ = false;
    thinking_ = true;
    session_.ponder_hit(move_limits());
    return;
  }
  if (analyzing_) {
    analyze();
    return;
  }
  if (announce_game_end()) return;
  think_if_on_move();
}

void XboardProtocol::set_board(const std::string& fen) {
  abandon_thinking();
  ChessPosition next = session_.start_position();
  if (auto problem = next.load_fen(fen)) {
    // The program is told, quoting the position: one that sends an empty board on purpose, to
    // end an analysis, or a position of its own making to its analyser, knows its own. A person
    // is told only when the engine is asked to move there.
    refused_board_ = shown_input(fen, 100);
    session_.out().line("Illegal position (" + *problem + "): " + refused_board_);
    return;
  }
  refused_board_.clear();
  position_ = next;
  history_.clear();
}

// Two half-moves bring the same side back on move. No new search for a move starts from here, even
// when the engine's side is then to move.
void XboardProtocol::take_back(int half_moves) {
  abandon_thinking();
  if (static_cast<int>(history_.size()) < half_moves) {
    error("no move to take back", half_moves == 1 ? "undo" : "remove");
    return;
  }
  // With three stored positions p0, p1, p2 and two half-moves to undo, index 3 - 2 = 1 restores
  // p1, and the history shrinks to p0 alone.
  position_ = history_[history_.size() - half_moves];
  history_.resize(history_.size() - half_moves);
  position_.state().book_active = 0;  // as in the game: a take-back leaves the book for good
}

void XboardProtocol::set_level(const std::vector<std::string>& words) {
  const std::string line = join_words(words, 0, words.size());
  if (words.size() != 4) {
    error("level needs moves, base and increment", line);
    return;
  }
  // All three are read before one is stored, so a bad line leaves the former control whole. "level
  // 40 5 0" means 40 moves in 300 seconds with no increment.
  const auto moves = whole_number(words[1], 0, 100000);
  const auto base = period_us(words[2]);
  const auto increment = seconds_us(words[3]);
  if (!moves || !base || !increment) {
    error("bad time control", line);
    return;
  }
  moves_per_period_ = static_cast<int>(*moves);
  base_us_ = *base;
  increment_us_ = *increment;
  move_time_us_ = 0;
}

void XboardProtocol::set_option(const std::string& assignment) {
  const std::size_t equals = assignment.find('=');
  const std::string name = assignment.substr(0, equals);
  const std::string value = equals == std::string::npos ? "" : assignment.substr(equals + 1);
  if (thinking_) {
    held_options_.push_back(assignment);  // for the next search: set once the move is sent
    return;
  }
  if (auto problem = korvald::set_option(session_, name, value))
    error(*problem, "option " + shown_input(assignment));
}

void XboardProtocol::think_if_on_move() {
  if (thinking_ || engine_side_ != position_.side_to_move()) return;
  if (!refused_board_.empty()) {
    session_.out().line("tellusererror Illegal position, no move to play: " + refused_board_);
    return;
  }
  if (announce_game_end()) return;
  const int search = ++search_;
  thinking_ = true;
  const Side side = position_.side_to_move();
  session_.start(
      position_, move_limits(), false,
      [this, side, post = post_](const LevelReport& r) { report(r, side, post); },
      [this, search](const ThinkingResult& result) { finish(result, search); });
}

// The move's share of the clock as last told, and the game so far.
ThinkingLimits XboardProtocol::move_limits() const {
  ThinkingLimits limits;
  const std::int64_t overhead_us = std::int64_t{session_.options().move_overhead_ms} * 1000;
  if (move_time_us_ > 0) {
    limits = limits_for_move_time(move_time_us_, overhead_us);
  } else if (base_us_ > 0 || increment_us_ > 0) {
    Clock clock;
    clock.overhead_us = overhead_us;
    clock.remaining_us = clock_told_ ? my_time_us_ : base_us_;
    clock.increment_us = increment_us_;
    if (moves_per_period_ > 0)
      clock.moves_to_go = moves_per_period_ - (position_.move_number() - 1) % moves_per_period_;
    limits = limits_for_clock(clock);
  }
  limits.max_half_moves = depth_limit_;
  for (const ChessPosition& before : history_)
    limits.earlier_positions.push_back(repetition_key(before));
  return limits;
}

// After the engine's move, with "hard": it thinks on the reply it expects, in the other side's
// time, until that reply comes (then on its own clock) or anything else does.
void XboardProtocol::ponder(const std::vector<ChessMove>& line) {
  // The engine has just moved: the side to move is the other one.
  if (!ponder_on_ || line.size() < 2 || analyzing_ || !engine_side_ ||
      *engine_side_ == position_.side_to_move())
    return;
  ChessPosition after = position_;
  after.play(line[1]);
  if (after.status() != PositionStatus::playing) return;
  expected_reply_ = line[1];
  ThinkingLimits limits;
  limits.max_half_moves = depth_limit_;
  for (const ChessPosition& before : history_)
    limits.earlier_positions.push_back(repetition_key(before));
  limits.earlier_positions.push_back(repetition_key(position_));
  const int search = ++search_;
  pondering_ = true;
  const Side side = after.side_to_move();
  session_.start(
      after, limits, true,
      [this, side, post = post_](const LevelReport& r) { report(r, side, post); },
      [this, search](const ThinkingResult& result) { finish(result, search); });
}

void XboardProtocol::stop_pondering() {
  if (!pondering_) return;
  pondering_ = false;
  ++search_;  // its answer, when it comes, is dropped
  session_.stop();
}

void XboardProtocol::abandon_thinking() {
  stop_pondering();
  if (!thinking_) return;
  thinking_ = false;
  ++search_;  // its answer, when it comes, is dropped
  session_.stop();
  answer_held();
}

// What waited for the move being thought about: the pings' answers, then the options.
void XboardProtocol::answer_held() {
  for (const std::string& pong : pongs_) session_.out().line(pong);
  pongs_.clear();
  std::vector<std::string> options;
  options.swap(held_options_);
  for (const std::string& option : options) set_option(option);
}

// Runs on the thinking thread: it touches nothing but the output and the progress.
void XboardProtocol::report(const LevelReport& r, Side side, bool post) {
  {
    const std::lock_guard lock(progress_mutex_);
    progress_ = r;
  }
  if (!post || r.kind == LevelReport::Kind::searching) return;
  // A mate in N shows as 100000 + N, a mate against the engine as -100000 - N.
  const int score = r.mate > 0   ? MATE_SHOWN + r.mate
                    : r.mate < 0 ? -MATE_SHOWN + r.mate
                                 : centipawns(side == WHITE ? r.score : -r.score);
  session_.out().line(std::to_string(r.half_moves) + " " + std::to_string(score) + " " +
                      std::to_string(r.elapsed_us / US_PER_CENTISECOND) + " " +
                      std::to_string(r.nodes) + " " + line_text(r));
}

void XboardProtocol::analyze() {
  stop_analysis();
  {
    const std::lock_guard lock(progress_mutex_);
    progress_ = LevelReport{};
  }
  analysis_start_us_ = monotonic_us();
  if (position_.status() != PositionStatus::playing) return;  // nothing left to look at
  if (!refused_board_.empty()) return;                        // nor in a position refused
  const int search = ++search_;
  analysis_running_ = true;
  const Side side = position_.side_to_move();
  // Every position is searched, the start as well: no fixed first move, no book.
  ChessPosition looked_at = position_;
  looked_at.state().position_set_up = 1;
  looked_at.state().book_active = 0;
  {
    const std::lock_guard lock(shown_mutex_);
    shown_analysis_ = search;
  }
  // Looks as deep as the strength goes, then waits for the position to change or "exit".
  session_.start(
      looked_at, ThinkingLimits{}, true,
      // Each level is shown; the move the game would play is not, since none is played.
      [this, side, search](const LevelReport& r) {
        const std::lock_guard lock(shown_mutex_);
        if (search == shown_analysis_) report(r, side, r.kind != LevelReport::Kind::played);
      },
      [this, search](const ThinkingResult&) {
        if (search == search_) analysis_running_ = false;
      });
}

void XboardProtocol::stop_analysis() {
  if (!analysis_running_) return;
  analysis_running_ = false;
  ++search_;  // its end, when it comes, is dropped
  {
    const std::lock_guard lock(shown_mutex_);
    shown_analysis_ = 0;  // and so are its levels still to come
  }
  session_.stop();
}

void XboardProtocol::leave_analysis() {
  stop_analysis();
  analyzing_ = false;
}

// "stat01: time nodes ply moves-left moves-in-all": how far the analysis has got. Within a level
// the search does not tell which root move it is on, so a level in hand has all of them left.
void XboardProtocol::status() {
  LevelReport r;
  {
    const std::lock_guard lock(progress_mutex_);
    r = progress_;
  }
  const int moves = static_cast<int>(position_.legal_moves().size());
  // A running search is timed afresh, since its last report may be some time old; after its end
  // that report's time stands.
  const std::int64_t elapsed_us =
      analysis_running_ ? monotonic_us() - analysis_start_us_ : r.elapsed_us;
  // With 20 legal moves and a level in hand the line ends in "20 20"; just after a completed level
  // it ends in "0 20".
  const int left = r.kind == LevelReport::Kind::searching ? moves : 0;
  session_.out().line("stat01: " + std::to_string(elapsed_us / US_PER_CENTISECOND) + " " +
                      std::to_string(r.nodes) + " " + std::to_string(r.half_moves) + " " +
                      std::to_string(left) + " " + std::to_string(moves));
}

void XboardProtocol::finish(const ThinkingResult& result, int search) {
  if (search != search_) return;
  thinking_ = false;
  if (result.move) {
    carry_book(result.state_after, position_.state());
    history_.push_back(position_);
    position_.play(*result.move);
    session_.out().line("move " + coordinate_text(*result.move));
  }
  answer_held();
  if (!announce_game_end() && result.move) ponder(result.line);
}

// Prints the result of a finished game and returns true, which tells user_move and
// think_if_on_move to go no further. The side to move is the one mated, so checkmate with White to
// move gives 0-1.
bool XboardProtocol::announce_game_end() {
  switch (position_.status()) {
    case PositionStatus::playing:
      return false;
    case PositionStatus::checkmate:
      session_.out().line(position_.side_to_move() == WHITE ? "0-1 {Black mates}"
                                                            : "1-0 {White mates}");
      return true;
    case PositionStatus::stalemate:
      session_.out().line("1/2-1/2 {Stalemate}");
      return true;
  }
  return true;
}

}  // namespace korvald
