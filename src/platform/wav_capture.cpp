// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "platform/wav_capture.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/files.h"
#include "platform/tone_synth.h"

namespace korvald {

namespace {

constexpr std::size_t CHUNK_SAMPLES = 4096;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint32_t HEADER_BYTES = 58;  // RIFF, fmt (18 bytes), fact and data headings

void put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xff);
}

std::string wav_header(std::uint32_t sample_count) {
  const std::uint32_t data_bytes = sample_count * 4;
  std::string header;
  header += "RIFF";
  put32(header, HEADER_BYTES - 8 + data_bytes);
  header += "WAVEfmt ";
  put32(header, 18);
  put16(header, FORMAT_FLOAT);
  put16(header, 1);  // mono
  put32(header, TONE_SAMPLE_RATE);
  put32(header, TONE_SAMPLE_RATE * 4);
  put16(header, 4);  // bytes per sample frame
  put16(header, 32);
  put16(header, 0);  // no extension
  // A file of float samples says how many frames it holds.
  header += "fact";
  put32(header, 4);
  put32(header, sample_count);
  header += "data";
  put32(header, data_bytes);
  return header;
}

// Each tone's first sample and length, in order, with a tone that would start while the one
// before still sounds moved to its end, as the window plays it.
struct Placed {
  std::int64_t start;
  std::int64_t length;
  int frequency_hz;
};

std::vector<Placed> placed_tones(const std::vector<PlayedTone>& tones, const ToneSynth& synth) {
  std::vector<Placed> placed;
  std::int64_t end = 0;
  for (const PlayedTone& tone : tones) {
    const std::int64_t start = std::max(end, synth.samples_in(tone.start_us));
    const std::int64_t length = synth.samples_in(std::max<std::int64_t>(tone.duration_us, 0));
    placed.push_back({start, length, tone.frequency_hz});
    end = start + length;
  }
  return placed;
}

}  // namespace

std::optional<std::string> write_tones_wav(const std::filesystem::path& path,
                                           const std::vector<PlayedTone>& tones, ToneSound sound) {
  ToneSynth synth(TONE_SAMPLE_RATE, sound);
  const std::vector<Placed> placed = placed_tones(tones, synth);
  const std::int64_t total = (placed.empty() ? 0 : placed.back().start + placed.back().length) +
                             synth.samples_in(WAV_TAIL_US);
  if (total > (std::int64_t{0xffffffff} - HEADER_BYTES) / 4)
    return "the run's sound lasts too long for a WAV file (more than six hours)";

  OutputFile file(path);
  file.write(wav_header(static_cast<std::uint32_t>(total)));
  std::array<float, CHUNK_SAMPLES> samples;
  std::string bytes;
  std::int64_t written = 0;
  // Renders up to `until`, all of it from what is queued (silence once that has played).
  const auto render_until = [&](std::int64_t until) {
    while (written < until && file.failure().empty()) {
      const auto n = static_cast<std::size_t>(
          std::min<std::int64_t>(until - written, static_cast<std::int64_t>(CHUNK_SAMPLES)));
      synth.render(samples.data(), n);
      bytes.clear();
      for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &samples[i], sizeof bits);
        put32(bytes, bits);
      }
      file.write(bytes);
      written += static_cast<std::int64_t>(n);
    }
  };
  for (const Placed& tone : placed) {
    render_until(tone.start);
    synth.add(tone.frequency_hz, tone.length);
    render_until(tone.start + tone.length);
  }
  render_until(total);
  if (file.finish()) return std::nullopt;
  return file.failure();
}

}  // namespace korvald
