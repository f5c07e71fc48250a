#pragma once
// The game: its whole state and the platform it runs on. Every operation of the game takes it.

#include <memory>

#include "platform/platform.h"
#include "rules/game_news.h"
#include "rules/state.h"

namespace korvald {

class BoundsTable;  // the computer player's; the rules only hold it

struct Game : State {
  explicit Game(Platform& platform) : platform(platform) {}
  Platform& platform;
  // What the computer's fast search keeps from one move to the next. It never changes a choice,
  // only the time one takes, so it is not game state and outlives a restart.
  std::shared_ptr<BoundsTable> bounds_table;
  // Who hears the game's moments and events, if anyone: the companion beside the screen.
  GameWatcher* watcher = nullptr;
  // The time of day the clocks last formatted: within one second, every candidate move's clock
  // refresh compares the same text without formatting it again.
  struct ClockReading {
    int seconds_of_day = -1;
    char text[8] = {};
  } clock_reading;

  Screen& screen() { return platform.screen(); }
  // Every variable back to its start value; the platform (clock, random stream) runs on.
  void reset_state() { static_cast<State&>(*this) = State{}; }
};

// Why a game ended.
enum class GameEnd { escape, no_legal_move, set_up_refused, move_number_limit };

// The one way out of a game, thrown where it ends and caught by the main flow, which then asks
// whether to play another. Whatever was running is abandoned.
struct GameEnded {
  GameEnd reason;
};

[[noreturn]] inline void end_game(GameEnd reason) { throw GameEnded{reason}; }

// Tells the watcher, if there is one; the game goes on exactly as it would untold.
inline void tell(Game& g, GameNewsItem item) {
  if (g.watcher) g.watcher->told(g, item);
}
inline void tell(Game& g, GameNews news) { tell(g, GameNewsItem{news}); }

}  // namespace korvald
