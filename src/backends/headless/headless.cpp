// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "backends/headless/headless.h"

#include <algorithm>
#include <cstdio>

#include "platform/screenshots.h"

namespace korvald {

HeadlessPlatform::HeadlessPlatform(Files files, std::uint32_t seed, KeyScript script)
    : Platform(std::move(files), seed), script_(std::move(script)) {
  time_moves_when_told();
  set_time_of_day(0);
}

int HeadlessPlatform::poll_key() {
  pass_us(POLL_STEP_US);
  ++poll_count_;
  if (next_key_ < script_.keys.size()) {
    const ScriptedKey& key = script_.keys[next_key_];
    if (virtual_us_ < last_taken_us_ + key.wait_us) return NO_KEY;
    ++next_key_;
    last_taken_us_ = virtual_us_;
    if (key.code == SCREENSHOT_KEY) {
      take_screenshot();
      return NO_KEY;
    }
    return key.code;
  }
  if (virtual_us_ >= last_taken_us_ + script_.final_wait_us) throw ProgramClosed{};
  return NO_KEY;
}

void HeadlessPlatform::take_screenshot() {
  const SavedScreenshot shot = save_screenshot(screen(), files());
  tell_screenshot(shot.path.parent_path(), shot.failure.empty());
  if (shot.failure.empty()) {
    std::printf("korvald: screenshot saved as %s\n", utf8_from_path(shot.path).c_str());
    return;
  }
  report_to_player("could not save a screenshot as " + utf8_from_path(shot.path) + ": " +
                   shot.failure);
  note_lost_file();
}

int HeadlessPlatform::poll_key_waiting() {
  // Each poll of an idle wait steps on by up to a second, never past the moment the next key is
  // due (or the script ends), so a key still comes exactly on time.
  if (virtual_us_ - last_taken_us_ >= IDLE_AFTER_US) {
    const std::int64_t due_us =
        last_taken_us_ + (keys_left() ? script_.keys[next_key_].wait_us : script_.final_wait_us);
    const std::int64_t step_us = std::min(IDLE_POLL_STEP_US, due_us - virtual_us_);
    if (step_us > POLL_STEP_US) pass_us(step_us - POLL_STEP_US);
  }
  return poll_key();
}

void HeadlessPlatform::sound(int frequency_hz, int duration_ticks) {
  tones_.push_back({virtual_us_ / 1000, frequency_hz, duration_ticks, virtual_us_});
  pass_us(ticks_to_us(duration_ticks));
}

std::string HeadlessPlatform::tone_log() const {
  std::string log;
  for (const auto& tone : tones_)
    log += std::to_string(tone.start_ms) + " " + std::to_string(tone.frequency_hz) + " " +
           std::to_string(tone.duration_ticks) + "\n";
  return log;
}

std::vector<PlayedTone> HeadlessPlatform::played_tones() const {
  std::vector<PlayedTone> played;
  for (const auto& tone : tones_)
    played.push_back(
        {tone.start_us, tone.frequency_hz, ticks_to_us(std::max(tone.duration_ticks, 0))});
  return played;
}

}  // namespace korvald
