// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The sound of a run as a WAV file, made by the same synthesis the window plays.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/speaker.h"

namespace korvald {

struct PlayedTone {
  std::int64_t start_us;  // since the run began
  int frequency_hz;
  std::int64_t duration_us;
};

// How long after the last tone the capture goes on, so the speaker's ringing is heard out.
constexpr std::int64_t WAV_TAIL_US = 250'000;

// Writes the tones, each from its moment (or, like the window, once the one before has ended),
// with silence between them, from the run's start to WAV_TAIL_US after the last: mono 32-bit
// float samples at TONE_SAMPLE_RATE. Nothing when the file was written; else why not, in words,
// with the partial file removed.
std::optional<std::string> write_tones_wav(const std::filesystem::path& path,
                                           const std::vector<PlayedTone>& tones, ToneSound sound);

}  // namespace korvald
