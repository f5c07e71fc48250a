// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The browser backend: the screen drawn on the page's canvas, keys from the page, tones through
// Web Audio, the page's clock, and the saved game kept in the browser's storage.
//
// The game runs on the page's only thread. Every wait (for a key, for a tone to end) hands the
// page back to the browser until it is over, and long work (the computer's thinking) does so
// after every slice of a few milliseconds, so the page stays smooth and Escape is heard.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace korvald {

// Where the page keeps its files: the shipped data files are built into the page, and the
// player's folder is mirrored to the browser's storage so a saved game outlives a reload.
constexpr const char* PAGE_DATA_DIR = "/data";
constexpr const char* PAGE_SAVE_DIR = "/saved";
// A scripted run starts, as a headless run does, with an empty player's folder of its own.
constexpr const char* PAGE_SCRIPT_SAVE_DIR = "/script-saved";

// The game as a person plays it, in real time.
std::unique_ptr<Platform> make_web_platform(std::uint32_t seed);

// The screen as the page shows it, and the page handed back to the browser once a slice of work
// has run its time. A platform that runs on the page's thread in a time of its own (a key script
// played in virtual time) keeps one and lets it pace the work.
class PageView {
 public:
  PageView();

  void present_if_changed(const Screen& screen);
  void present(const Screen& screen);
  // Hands the page to the browser when the current slice of work has run its time.
  void yield_if_due(const Screen& screen);
  // After any wait the game has a fresh slice.
  void slice_started();
  // The companion's panel beside the canvas says this now.
  void show_companion(const CompanionText& text);

 private:
  std::vector<std::uint8_t> rgba_;
  std::string text_;
  bool shown_ = false;
  std::uint64_t shown_revision_ = 0;
  double slice_start_ms_;
};

// Where the page keeps the player's files, in the player's words.
constexpr const char* PAGE_SAVE_PLACE = "this browser's storage for this page";

// Shows the final screen and tells the page that the game has ended, with a line for the player
// and, when a new game makes sense, a way to start one.
void end_on_page(Platform& platform, const char* message, bool offer_new_game);
// Tells the page that no game could start, and why.
void end_page_without_game(const char* message);

}  // namespace korvald
