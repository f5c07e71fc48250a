// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The one door to the outside world: screen, keyboard, tones, the time-of-day clock, files and
// random numbers. Game code sees only this interface; the backends fill it in.

#include <cstdint>
#include <random>
#include <string>

#include "platform/companion_text.h"
#include "platform/files.h"
#include "platform/screen.h"

namespace korvald {

// Thrown by a keyboard poll when the window was closed or a script of keys has run out.
struct ProgramClosed {};

constexpr int NO_KEY = -1;
constexpr int ESCAPE_KEY = 27;
constexpr double TICKS_PER_SECOND = 18.2;
constexpr int SECONDS_PER_DAY = 24 * 60 * 60;

class Platform {
 public:
  Platform(Files files, std::uint32_t seed) : files_(std::move(files)), random_stream_(seed) {}
  virtual ~Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Screen& screen() { return screen_; }
  Files& files() { return files_; }

  // Keyboard, without waiting: NO_KEY, or the character code of one key (0 for keys that give
  // no character, 27 for Escape). Polls made inside long work must stay nearly free.
  virtual int poll_key() = 0;
  // The same poll, made by a loop that does nothing but wait for a person; a backend may rest
  // briefly here instead of spinning.
  virtual int poll_key_waiting() { return poll_key(); }

  // Long work (the computer's thinking) is going on, between polls many times more often, with
  // `positions` searched so far in the piece of work in hand. Takes no key and lets no time
  // pass; a backend that shares its thread may look after it here.
  virtual void busy(std::uint64_t /*positions*/) {}

  // A square-wave tone. A tone still sounding is let finish first; the program goes on while
  // the new one plays.
  virtual void sound(int frequency_hz, int duration_ticks) = 0;

  // The program's private time-of-day clock, in whole seconds since midnight. The generator
  // asks for it at every candidate move, so a reading is kept until its second is over; on a
  // backend whose time moves only through its own calls, it is kept without asking now_us()
  // until that time moves.
  void set_time_of_day(int seconds_of_day);
  int time_of_day() {
    if (reading_stands_) return reading_;
    const std::int64_t now = now_us();
    if (now >= reading_from_us_ && now < reading_until_us_) {
      reading_stands_ = time_moves_when_told_;
      return reading_;
    }
    return read_time_of_day(now);
  }

  // The one random stream: single-precision reals uniform in [0, 1).
  float random() { return static_cast<float>(random_stream_() >> 8) * (1.0f / 16777216.0f); }

  // Lets time pass without looking at the keyboard; keys typed meanwhile wait for the next poll.
  virtual void pause_us(std::int64_t duration_us) = 0;

  // The display goes back to text mode when the program ends.
  virtual void text_mode() {}

  // The program ends: a file still being written for the player (a recording) is finished.
  virtual void end_of_run() {}
  // True once a file written for the player in this run (a screenshot, a recording, the
  // settings) could not be written; the program's exit status says so.
  bool lost_a_file() const { return lost_a_file_; }

  // The companion beside the screen has something new to say; a backend with room for it keeps
  // it and shows it, beside the picture and never on it.
  virtual void show_companion(const CompanionText& text) { (void)text; }
  // Where a file of the player's folder is kept, in the player's words.
  virtual std::string place_of_saved(std::string_view name) const {
    return (files_.save_dir() / name).string();
  }
  // Who hears of what the platform does beside the game: the companion.
  void set_listener(PlatformListener* listener) { listener_ = listener; }

 protected:
  void note_lost_file() { lost_a_file_ = true; }

  // Microseconds on a monotonic clock: real for a window, virtual when headless.
  virtual std::int64_t now_us() = 0;
  // For a backend whose now_us() changes only when it calls time_moved(), as virtual time does:
  // the time of day is then read again only after a move.
  void time_moves_when_told() { time_moves_when_told_ = true; }
  void time_moved() { reading_stands_ = false; }
  // Microseconds until the time-of-day clock turns to its next second.
  std::int64_t us_to_next_second();
  // For the backends: the player took a screenshot, saved in `folder` or not.
  void tell_screenshot(const std::filesystem::path& folder, bool saved) {
    if (listener_) listener_->screenshot_taken(folder, saved);
  }

 private:
  Screen screen_;
  Files files_;
  std::mt19937 random_stream_;
  PlatformListener* listener_ = nullptr;
  int read_time_of_day(std::int64_t now);

  int clock_base_seconds_ = 0;
  std::int64_t clock_base_us_ = 0;
  // The last reading, and the span of now_us() over which it holds (empty: none kept).
  int reading_ = 0;
  std::int64_t reading_from_us_ = 0, reading_until_us_ = 0;
  // The kept reading holds without a look at now_us(): the backend's time has not moved since.
  bool time_moves_when_told_ = false, reading_stands_ = false;
  bool lost_a_file_ = false;
};

// Duration of a number of tone ticks in microseconds.
constexpr std::int64_t ticks_to_us(int ticks) {
  return static_cast<std::int64_t>(ticks * 1'000'000.0 / TICKS_PER_SECOND + 0.5);
}

}  // namespace korvald
