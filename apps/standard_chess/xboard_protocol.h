// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The xboard protocol, version 2: the driving program sends the moves one by one and says when
// the engine is to move; the engine keeps the game, its clock and the side it plays. In analysis
// mode it plays no move and searches each position it is shown until the position changes.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standard_chess/engine_session.h"
#include "standard_chess/time_budget.h"

namespace korvald {

class XboardProtocol {
 public:
  explicit XboardProtocol(EngineSession& session);

  // One command line; false once the engine is to end.
  bool handle(std::string_view line);
  // The input has ended: a move being thought about is still sent; an analysis ends.
  void end_of_input() { stop_analysis(); }

 private:
  void features();
  void new_game();
  void user_move(const std::string& text);
  void set_board(const std::string& fen);
  void take_back(int half_moves);
  void set_level(const std::vector<std::string>& words);
  void set_option(const std::string& assignment);
  // Starts thinking when the engine plays the side to move and the game is not over.
  void think_if_on_move();
  ThinkingLimits move_limits() const;
  // Thinks on the reply `line` expects after the engine's move, with "hard".
  void ponder(const std::vector<ChessMove>& line);
  void stop_pondering();
  // Drops the move being thought about, and any pondering: the game has changed under it.
  void abandon_thinking();
  void answer_held();
  void report(const LevelReport& report, Side side, bool post);
  // Analysis: the position in hand searched until it changes, with every level shown.
  void analyze();
  void stop_analysis();
  void leave_analysis();
  void status();
  void finish(const ThinkingResult& result, int search);
  // The result line once the side to move has no legal move; true when the game is over.
  bool announce_game_end();
  void error(const std::string& reason, const std::string& command);

  EngineSession& session_;
  ChessPosition position_;
  std::vector<ChessPosition> history_;  // the positions before each move, for undo
  std::string refused_board_;           // the last setboard, as quoted, while it is refused
  std::optional<Side> engine_side_;     // nothing in force mode
  bool post_ = false;
  // Time control: moves per period (0: the whole game), base and increment; or a fixed time
  // per move; and the engine's clock as last told.
  int moves_per_period_ = 0;
  std::int64_t base_us_ = 0, increment_us_ = 0, move_time_us_ = 0, my_time_us_ = 0;
  bool clock_told_ = false;
  int depth_limit_ = 0;
  int search_ = 0;                         // the number of the thinking whose move is wanted
  bool thinking_ = false;                  // that thinking has not yet answered
  std::vector<std::string> pongs_;         // held until the move being thought about is sent
  std::vector<std::string> held_options_;  // the same
  bool ponder_on_ = false;  // "hard": think on the expected reply in the other side's time
  bool pondering_ = false;  // that thinking is in hand, on the position after the reply
  ChessMove expected_reply_;
  bool analyzing_ = false;         // in analysis mode, between "analyze" and "exit"
  bool analysis_running_ = false;  // an analysis search is in hand
  std::int64_t analysis_start_us_ = 0;
  std::mutex progress_mutex_;
  LevelReport progress_;  // the thinking's last report, for "."
  // The analysis whose levels are shown (0: none), under its own lock, so that once it has
  // ended no line of it can follow the answers to later commands.
  std::mutex shown_mutex_;
  int shown_analysis_ = 0;
};

}  // namespace korvald
