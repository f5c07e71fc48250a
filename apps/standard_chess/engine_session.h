#pragma once
// What the two protocols share: the engine's settings, the lines it writes, the queue its main
// loop takes work from, and the thread the computer thinks on. Commands and finished thinking
// both arrive through the queue, so the protocol's state belongs to the main loop alone, and
// "isready", "ping" and "stop" are answered while the computer thinks. The thinking has a game
// of its own, copied from the one in hand, and a platform of its own, whose Escape is "stop".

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

struct EngineOptions {
  Strength strength{DEFAULT_LEVEL, 0};
  bool own_book = true;
  std::uint32_t seed = 0;  // 0: from the clock
  bool ponder = false;     // the reply expected is named with each move
};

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

// The settings a driving program may change, for both protocols to announce.
struct EngineOptionInfo {
  const char* name;
  enum class Kind { spin, check } kind;
  int low, high;
};
inline constexpr EngineOptionInfo ENGINE_OPTIONS[] = {
    {"Level", EngineOptionInfo::Kind::spin, 0, 9},
    {"Deeper", EngineOptionInfo::Kind::spin, 0, MAX_EXTRA_HALF_MOVES},
    {"OwnBook", EngineOptionInfo::Kind::check, 0, 1},
    {"Seed", EngineOptionInfo::Kind::spin, 0, 2147483647},
};
// The option's value as the session holds it now.
int option_value(const EngineSession& session, const EngineOptionInfo& option);
// Sets an option by name (any case); the reason when the name or the value is refused.
std::optional<std::string> set_option(EngineSession& session, std::string_view name,
                                      std::string_view value);

}  // namespace korvald
