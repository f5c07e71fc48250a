#pragma once
// The game: its whole state and the platform it runs on. Every operation of the game takes it.

#include <string>

#include "platform/platform.h"
#include "rules/state.h"

namespace korvald {

struct Game : State {
  explicit Game(Platform& platform) : platform(platform) {}
  Platform& platform;

  Screen& screen() { return platform.screen(); }
  // Every variable back to its start value; the platform (clock, random stream) runs on.
  void reset_state() { static_cast<State&>(*this) = State{}; }
};

// Ways out of whatever is running, caught by the main flow.
struct RestartProgram {};  // the game-over prompt was answered with "Y", "y" or "1"
struct EndProgram {};      // the game-over prompt was answered with any other key
struct EnterTurnLoop {     // a set-up or a resumed game starts play at this side's turn
  Side side;
};
// A shipped data file is missing ("File not found") or ends too early ("Input past end").
struct DataFileError {
  std::string message;
};

}  // namespace korvald
