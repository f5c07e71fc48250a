// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/turn_loop.h"
#include "platform/tone_synth.h"
#include "platform/wav_capture.h"
#include "test_support.h"

namespace korvald {
namespace {

namespace fs = std::filesystem;
using testing::fresh_temp_dir;

std::uint32_t le32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}
std::uint16_t le16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The samples of a WAV file as this capture writes it, after checking every field of its
// heading as a reader of such files takes them.
std::vector<float> read_wav(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_GE(file.size(), 58u);
  if (file.size() < 58) return {};
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  EXPECT_EQ(le32(file, 4), file.size() - 8);
  EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(le32(file, 16), 18u);
  EXPECT_EQ(le16(file, 20), 3) << "float samples";
  EXPECT_EQ(le16(file, 22), 1) << "mono";
  EXPECT_EQ(le32(file, 24), static_cast<std::uint32_t>(TONE_SAMPLE_RATE));
  EXPECT_EQ(le32(file, 28), static_cast<std::uint32_t>(TONE_SAMPLE_RATE * 4));
  EXPECT_EQ(le16(file, 32), 4);
  EXPECT_EQ(le16(file, 34), 32);
  EXPECT_EQ(file.substr(38, 4), "fact");
  EXPECT_EQ(file.substr(50, 4), "data");
  const std::uint32_t data_bytes = le32(file, 54);
  EXPECT_EQ(data_bytes, file.size() - 58);
  EXPECT_EQ(le32(file, 46), data_bytes / 4) << "the frames the fact chunk counts";
  std::vector<float> samples(data_bytes / 4);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = std::bit_cast<float>(le32(file, 58 + 4 * i));
  return samples;
}

// The synthesis as the sound device hears it: each tone queued as it comes, the device taking
// samples in its own pieces, silence while nothing is queued.
std::vector<float> as_the_device_plays(const std::vector<PlayedTone>& tones, std::size_t total,
                                       ToneSound sound) {
  ToneSynth synth(TONE_SAMPLE_RATE, sound);
  std::vector<float> out(total);
  std::size_t done = 0;
  const auto take = [&](std::size_t until) {
    while (done < until) {
      const std::size_t n = std::min<std::size_t>(512, until - done);
      synth.render(out.data() + done, n);
      done += n;
    }
  };
  for (const PlayedTone& tone : tones) {
    take(std::max<std::size_t>(done, static_cast<std::size_t>(synth.samples_in(tone.start_us))));
    synth.add(tone.frequency_hz, synth.samples_in(tone.duration_us));
    take(done + static_cast<std::size_t>(synth.samples_in(tone.duration_us)));
  }
  take(total);
  return out;
}

bool silent(const std::vector<float>& samples, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i)
    if (samples[i] != 0.0f) return false;
  return true;
}

TEST(WavCapture, PlacesEachToneAtItsMomentAndEndsAfterTheLast) {
  const fs::path file = fresh_temp_dir("wav") / "tones.wav";
  // Half a second of quiet, a 20000 Hz clock tick (not heard, but it takes its time), a tone
  // that comes while the tick still sounds and so follows it, then a tone after a gap.
  const std::vector<PlayedTone> tones = {
      {500'000, 20000, 54'945}, {520'000, 1000, 54'945}, {800'000, 700, 10'000}};
  ASSERT_EQ(write_tones_wav(file, tones, ToneSound::raw), std::nullopt);
  const std::vector<float> samples = read_wav(file);
  const std::size_t tick_end = 24'000 + 2'637, last = 38'400;
  ASSERT_EQ(samples.size(), last + 480 + 12'000) << "to a quarter second after the last tone";
  EXPECT_TRUE(silent(samples, 0, tick_end)) << "silent until the tick has sounded its time";
  EXPECT_FALSE(silent(samples, tick_end, tick_end + 10)) << "the tone that waited for it";
  EXPECT_TRUE(silent(samples, tick_end + 2'637, last)) << "quiet between the tones";
  EXPECT_FALSE(silent(samples, last, last + 10));
  EXPECT_TRUE(silent(samples, last + 480, samples.size())) << "and quiet after the last";
  EXPECT_EQ(samples, as_the_device_plays(tones, samples.size(), ToneSound::raw));
}

TEST(WavCapture, AnEmptyRunIsAQuarterSecondOfSilence) {
  const fs::path file = fresh_temp_dir("wav") / "quiet.wav";
  ASSERT_EQ(write_tones_wav(file, {}, ToneSound::speaker), std::nullopt);
  const std::vector<float> samples = read_wav(file);
  EXPECT_EQ(samples.size(), 12'000u);
  EXPECT_TRUE(silent(samples, 0, samples.size()));
}

// A game's own tones, raw: the board build-up, a change of level and a move's chirps are the
// synthesis the window plays, sample for sample; through the speaker they are another sound.
TEST(WavCapture, TheGamesToneListIsTheWindowsSynthesisBitForBit) {
  testing::HeadlessGame session("1{wait 1}1{wait 1}2{wait 6}+{wait 2}e2e4{wait 8}", 7);
  try {
    program_start(session.game);
  } catch (const ProgramClosed&) {
  }
  const std::vector<PlayedTone> tones = session.platform.played_tones();
  ASSERT_GE(tones.size(), 64u + 6 + 2);
  const fs::path dir = fresh_temp_dir("wav");
  for (ToneSound sound : {ToneSound::raw, ToneSound::speaker}) {
    const fs::path file = dir / (sound == ToneSound::raw ? "raw.wav" : "speaker.wav");
    ASSERT_EQ(write_tones_wav(file, tones, sound), std::nullopt);
    const std::vector<float> samples = read_wav(file);
    EXPECT_EQ(samples, as_the_device_plays(tones, samples.size(), sound))
        << (sound == ToneSound::raw ? "raw" : "speaker");
  }
  EXPECT_NE(read_wav(dir / "raw.wav"), read_wav(dir / "speaker.wav"));
}

TEST(WavCapture, AFolderThatIsNotThereIsNamedAndLeavesNothing) {
  const fs::path dir = fresh_temp_dir("wav");
  const auto failure = write_tones_wav(dir / "missing" / "x.wav", {{0, 440, 1000}}, ToneSound::raw);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(*failure, "No such file or directory");
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace korvald
