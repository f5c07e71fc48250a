// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The companion beside the old screen. It listens to the game flow and to the platform, keeps
// what the panel says (the keys that work at this moment, the moves so far in standard algebraic
// notation, the clocks, the last thing that happened) and hands it to the platform whenever it
// changes. It only reads the game: the game plays the same with or without it.

#include <filesystem>
#include <vector>

#include "game/chess_position.h"
#include "platform/companion_text.h"
#include "rules/game.h"

namespace korvald {

class Companion final : public GameWatcher, public PlatformListener {
 public:
  // Listens to the game and its platform from now on, until it goes.
  explicit Companion(Game& g);
  ~Companion() override;
  Companion(const Companion&) = delete;
  Companion& operator=(const Companion&) = delete;

  void told(const Game& g, const GameNewsItem& item) override;
  void screenshot_taken(const std::filesystem::path& folder, bool saved) override;

  const CompanionText& text() const { return text_; }
  // Where the pieces stand, for a player who cannot see the screen: each side's pieces by
  // square, the last move, and whose move it is (or that the game is over).
  std::string position_words() const;

 private:
  void heard(const Game& g, const GameNewsItem& item);
  void record_move(const Game& g, bool played);
  void set_event(std::string event);
  void describe_moment(const Game& g);
  void publish(const Game& g);

  Game& game_;
  GameNews moment_ = GameNews::title;
  int asked_file_ = 0, asked_rank_ = 0;
  // The game's position, followed move by move, for the notation of each move.
  ChessPosition position_{CastlingRule::game};
  std::vector<CompanionMove> moves_;
  bool board_shown_ = false;
  std::string event_;
  int event_number_ = 0;
  CompanionText text_;
};

}  // namespace korvald
