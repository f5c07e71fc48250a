#pragma once
// What the two protocols share: the engine's settings, the lines it writes, the queue its main
// loop takes work from, and the thread the computer thinks on. Commands and finished thinking
// both arrive through the queue, so the protocol's state belongs to the main loop alone, and
// "isready", "ping" and "stop" are answered while the computer thinks. The thinking has a game
// of its own, copied from the one in hand, and a platform of its own, whose Escape is "stop".

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "backends/engine/engine_platform.h"
#include "measured_strength.h"
#include "rules/level.h"
#include "standard_chess/thinking.h"

namespace korvald {

// Whole lines to the driving program, each flushed at once; safe from any thread.
class LineWriter {
 public:
  explicit LineWriter(std::FILE* out) : out_(out) {}
  void line(std::string_view text);

 private:
  std::mutex mutex_;
  std::FILE* out_;
};

// A command line, the end of the input, or work handed back by the thinking thread.
struct EngineEvent {
  enum class Kind { line, end_of_input, task };
  Kind kind = Kind::line;
  std::string text;
  std::function<void()> task;
};

class EventQueue {
 public:
  void push(EngineEvent event);
  EngineEvent pop();  // waits for one

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<EngineEvent> events_;
};

// The game's units to centipawns: the game counts a pawn as about 25 (25 plus its rank on most
// files), so one unit is four centipawns. Its "no move left" scores of 15000 and 32000 come out
// as 60000 and 128000.
constexpr int CENTIPAWNS_PER_UNIT = 4;
constexpr int centipawns(int units) { return units * CENTIPAWNS_PER_UNIT; }

// The game's strongest level: the computer as the game played it at its best, and on today's
// machines still quick enough for any clock the engine is given.
constexpr int DEFAULT_LEVEL = 9;
constexpr int MAX_EXTRA_HALF_MOVES = 3;

// What the options below set; a session starts with each option's default.
struct EngineOptions {
  Strength strength;
  bool own_book = false;
  std::uint32_t seed = 0;  // 0: from the clock
  bool ponder = false;     // the reply expected is named with each move
  // A strength asked for by its Elo: the measured setting nearest to it plays instead of the
  // level set.
  bool limit_strength = false;
  int elo = 0;
  int move_overhead_ms = 0;  // what the driving program's side of a move costs, off each budget
};

// The measured setting whose Elo lies nearest to `elo`, the weaker of two as near.
constexpr const MeasuredStrength& nearest_strength(int elo) {
  const MeasuredStrength* nearest = &MEASURED_STRENGTH[0];
  for (const MeasuredStrength& setting : MEASURED_STRENGTH) {
    const int distance = setting.elo > elo ? setting.elo - elo : elo - setting.elo;
    const int best = nearest->elo > elo ? nearest->elo - elo : elo - nearest->elo;
    if (distance < best) nearest = &setting;
  }
  return *nearest;
}
constexpr int lowest_measured_elo() {
  return std::ranges::min(MEASURED_STRENGTH, {}, &MeasuredStrength::elo).elo;
}
constexpr int highest_measured_elo() {
  return std::ranges::max(MEASURED_STRENGTH, {}, &MeasuredStrength::elo).elo;
}
// The Elo measured for the engine's default setting: what UCI_Elo offers before it is set.
constexpr int default_measured_elo() {
  for (const MeasuredStrength& setting : MEASURED_STRENGTH)
    if (setting.level == DEFAULT_LEVEL && setting.deeper == 0) return setting.elo;
  return highest_measured_elo();
}

class EngineSession {
 public:
  // `name` is how the engine introduces itself, with its version.
  EngineSession(Files files, LineWriter& out, EventQueue& events, std::string name);
  ~EngineSession();
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;

  LineWriter& out() { return out_; }
  const std::string& name() const { return name_; }
  const EngineOptions& options() const { return options_; }
  Strength& strength() { return options_.strength; }
  // What the next thinking plays at: the level set, or the measured setting nearest the Elo
  // asked for.
  Strength playing_strength() const;
  EngineOptions& options() { return options_; }
  // How the protocol in use tells the driving program a word about the options.
  void set_teller(std::function<void(const std::string&)> tell) { tell_ = std::move(tell); }
  void tell(const std::string& text) const {
    if (tell_) tell_(text);
  }
  // After UCI_LimitStrength or UCI_Elo: the setting the Elo asked for selects, said in words.
  void tell_strength() const;
  void set_own_book(bool on) { options_.own_book = on; }
  // Ends any thinking and starts the random stream afresh from the seed (0: the clock).
  void set_seed(std::uint32_t seed);

  // A fresh game: ends any thinking, and starts the random stream from the seed again when one
  // is set. The position a new game starts from, with the book at its start.
  void new_game();
  ChessPosition start_position() const;

  // Thinks about `position` on the thread; `done` later runs on the main loop with the result.
  // With `until_stop` the result waits for stop() (an infinite search). One thinking at a time.
  void start(const ChessPosition& position, const ThinkingLimits& limits, bool until_stop,
             LevelListener listener, std::function<void(const ThinkingResult&)> done);
  // The thinking in hand is to answer now, from the deepest level it has.
  void stop();
  // The thinking in hand, started until stop (pondering), goes on under `limits` counted from
  // now, and answers when they or its levels end: the move it pondered on was played.
  void ponder_hit(const ThinkingLimits& limits);
  // Waits for the thread to end; its `done` is then queued but not yet run.
  void wait();
  // A thinking has started whose `done` has not yet run.
  bool thinking() const { return started_ != finished_; }

 private:
  void restart_random_stream();

  Files files_;
  LineWriter& out_;
  std::function<void(const std::string&)> tell_;
  std::string name_;
  EventQueue& events_;
  EngineOptions options_;
  std::unique_ptr<EnginePlatform> platform_;
  std::shared_ptr<BoundsTable> bounds_table_;  // the fast search's, kept for the whole session
  State start_book_;                           // the start book's tables, loaded once
  bool book_loaded_ = false;

  std::thread thread_;
  std::mutex stop_mutex_;
  std::condition_variable stopped_;
  bool stop_asked_ = false;         // a thinking until stop may answer
  int started_ = 0, finished_ = 0;  // counted on the main loop
};

}  // namespace korvald

namespace korvald {

// The settings a driving program may change, one row each: both protocols announce them from
// the row and set them through its handler, and the engine's help, the README's table and the
// manual page are made from or checked against it. A new option is a new row.
// What a row does when it is set. It has no empty form, so a row without a handler does not
// compile.
struct OptionHandler {
  template <class Function>
  constexpr OptionHandler(Function function) : set(function) {}
  void operator()(EngineSession& session, int value) const { set(session, value); }
  void (*set)(EngineSession& session, int value);
};

struct EngineOption {
  const char* name;
  enum class Kind { spin, check } kind;
  int low, high;  // a check is 0 (false) or 1 (true)
  int default_value;
  const char* help;  // what it does, in a sentence
  OptionHandler apply;
};

inline constexpr EngineOption ENGINE_OPTIONS[] = {
    {"Level", EngineOption::Kind::spin, 0, Level::HIGHEST_DIGIT, DEFAULT_LEVEL,
     "the game's levels; 9 is the game at its best and still answers in well under a second on "
     "today's machines, so the engine offers it by default and lets a short clock lower it",
     [](EngineSession& session, int value) { session.strength().level = value; }},
    {"Deeper", EngineOption::Kind::spin, 0, MAX_EXTRA_HALF_MOVES, 0,
     "half-moves searched beyond the level with the same evaluation: a stronger opponent, not "
     "the old game",
     [](EngineSession& session, int value) { session.strength().extra_half_moves = value; }},
    {"OwnBook", EngineOption::Kind::check, 0, 1, 1,
     "the game's opening books, which it follows as Black only, as it always did",
     [](EngineSession& session, int value) { session.set_own_book(value == 1); }},
    {"Seed", EngineOption::Kind::spin, 0, 2147483647, 0,
     "the random tie-break: 0 starts it from the clock, and a fixed seed starts the same random "
     "stream at every new game",
     [](EngineSession& session, int value) {
       session.set_seed(static_cast<std::uint32_t>(value));
     }},
    {"Ponder", EngineOption::Kind::check, 0, 1, 0,
     "each move comes with the reply the engine expects, for the chess program to let it think "
     "on that reply in the other side's time (go ponder, then ponderhit or stop)",
     [](EngineSession& session, int value) { session.options().ponder = value == 1; }},
    {"UCI_LimitStrength", EngineOption::Kind::check, 0, 1, 0,
     "plays at the strength UCI_Elo asks for instead of Level and Deeper",
     [](EngineSession& session, int value) {
       session.options().limit_strength = value == 1;
       session.tell_strength();
     }},
    {"UCI_Elo", EngineOption::Kind::spin, lowest_measured_elo(), highest_measured_elo(),
     default_measured_elo(),
     "with UCI_LimitStrength, the setting whose Elo in the strength table below lies nearest "
     "plays",
     [](EngineSession& session, int value) {
       session.options().elo = value;
       session.tell_strength();
     }},
    {"Move Overhead", EngineOption::Kind::spin, 0, 5000, 10,
     "milliseconds each move costs the chess program and its connection, taken off the time "
     "the engine gives itself",
     [](EngineSession& session, int value) { session.options().move_overhead_ms = value; }},
};

// A default outside its own range would be announced and then refused.
static_assert(std::ranges::none_of(ENGINE_OPTIONS, [](const EngineOption& option) {
  return option.low > option.default_value || option.default_value > option.high;
}));

// Its values in words: "0 to 9, default 9", "true or false, default true".
std::string option_values(const EngineOption& option);
// Sets an option by name (any case); the reason when the name or the value is refused.
std::optional<std::string> set_option(EngineSession& session, std::string_view name,
                                      std::string_view value);

}  // namespace korvald
