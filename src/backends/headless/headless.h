// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The backend without window or sound: virtual time, scripted keys and captures. Every run with
// the same keys and seed is the same, bit for bit.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "platform/platform.h"
#include "platform/wav_capture.h"

namespace korvald {

struct ToneRecord {
  std::int64_t start_ms;
  int frequency_hz;
  int duration_ticks;
  std::int64_t start_us;
  friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
};

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform(Files files, std::uint32_t seed, KeyScript script);

  int poll_key() override;
  int poll_key_waiting() override;
  void sound(int frequency_hz, int duration_ticks) override;
  void pause_us(std::int64_t duration_us) override { pass_us(duration_us); }

  bool keys_left() const { return next_key_ < script_.keys.size(); }

  const std::vector<ToneRecord>& tones() const { return tones_; }
  std::string tone_log() const;
  // The tones as the sound device would have played them, for a capture of the run's sound.
  std::vector<PlayedTone> played_tones() const;
  void advance_us(std::int64_t us) { pass_us(us); }
  std::int64_t poll_count() const { return poll_count_; }

  void show_companion(const CompanionText& text) override { companion_ = text; }
  // What the companion said last.
  const CompanionText& companion() const { return companion_; }

 protected:
  std::int64_t now_us() override { return virtual_us_; }

 private:
  void take_screenshot();
  // The one way virtual time moves, so that the time of day is read again.
  void pass_us(std::int64_t us) {
    virtual_us_ += us;
    time_moved();
  }

  KeyScript script_;
  std::size_t next_key_ = 0;
  std::int64_t last_taken_us_ = 0;
  std::int64_t virtual_us_ = 0;
  std::int64_t poll_count_ = 0;
  std::vector<ToneRecord> tones_;
  CompanionText companion_;
};

}  // namespace korvald
