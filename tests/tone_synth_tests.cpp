// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/tone_synth.h"

namespace korvald {
namespace {

constexpr int RATE = 48000;

// The last chunk is cut to what is left, so `out` is filled exactly: 2500 samples by 7 make 357
// full calls and one of a single sample. `chunk` must not be zero, or the loop never advances.
std::vector<float> render(ToneSynth& synth, std::size_t count, std::size_t chunk) {
  std::vector<float> out(count);
  for (std::size_t done = 0; done < count; done += chunk)
    synth.render(out.data() + done, std::min(chunk, count - done));
  return out;
}

int sign_changes(const std::vector<float>& samples, std::size_t begin, std::size_t end) {
  int changes = 0;
  for (std::size_t i = begin + 1; i < end; ++i)
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++changes;
  return changes;
}

bool silent(const std::vector<float>& samples, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i)
    if (samples[i] != 0.0f) return false;
  return true;
}

TEST(ToneSynth, PlaysQueuedTonesBackToBackThenSilence) {
  ToneSynth synth(RATE);
  ASSERT_TRUE(synth.add(1000, 4800));
  ASSERT_TRUE(synth.add(500, 2400));
  const auto out = render(synth, 9600, 512);
  // 1000 Hz for 0.1 s: 200 sign changes; 500 Hz for 0.05 s: 50.
  EXPECT_NEAR(sign_changes(out, 0, 4800), 200, 2);
  EXPECT_NEAR(sign_changes(out, 4800, 7200), 50, 2);
  EXPECT_FALSE(silent(out, 7190, 7200));
  EXPECT_TRUE(silent(out, 7200, 9600));
  EXPECT_EQ(synth.queued(), 0u);
}

// 999 samples and chunks of 7 put the tone borders inside chunks, so phase and remaining length
// must carry over between render calls. The comparison is exact, with no tolerance for float
// drift.
TEST(ToneSynth, ChunkSizeDoesNotChangeTheSound) {
  ToneSynth whole(RATE), pieces(RATE);
  for (ToneSynth* synth : {&whole, &pieces}) {
    synth->add(700, 1000);
    synth->add(1300, 999);
  }
  EXPECT_EQ(render(whole, 2500, 2500), render(pieces, 2500, 7));
}

TEST(ToneSynth, UltrasonicTonesAreSilentButKeepTheirTime) {
  struct Case {
    int frequency_hz;
    bool heard;
  };
  // 2640 samples last 55 ms, long enough for about two cycles even at 37 Hz. Zero and negative
  // frequencies count as silence too, and SILENT_FROM_HZ itself is the first silent value above
  // the audible range.
  for (const Case& c :
       {Case{20000, false}, Case{SILENT_FROM_HZ, false}, Case{1000000, false}, Case{0, false},
        Case{-5, false}, Case{SILENT_FROM_HZ - 1, true}, Case{37, true}}) {
    ToneSynth synth(RATE);
    synth.add(c.frequency_hz, 2640);
    synth.add(1000, 100);
    const auto out = render(synth, 2740, 256);
    EXPECT_EQ(!silent(out, 0, 2640), c.heard) << c.frequency_hz;
    EXPECT_FALSE(silent(out, 2640, 2740))
        << "the next tone starts on time after " << c.frequency_hz;
  }
}

TEST(ToneSynth, StaysWithinItsAmplitude) {
  ToneSynth synth(RATE);
  for (int frequency_hz : {55, 500, 1234, 5000, 15000}) synth.add(frequency_hz, 3000);
  for (float sample : render(synth, 15000, 512))
    ASSERT_LE(std::abs(sample), ToneSynth::AMPLITUDE * 1.0001f);
}

TEST(ToneSynth, RefusesToneWhenQueueIsFull) {
  ToneSynth synth(RATE);
  for (std::size_t i = 0; i < ToneSynth::CAPACITY; ++i) ASSERT_TRUE(synth.add(440, 10));
  EXPECT_FALSE(synth.add(440, 10));
  EXPECT_EQ(synth.queued(), ToneSynth::CAPACITY);
  EXPECT_TRUE(synth.add(440, 0)) << "an empty tone needs no room";
  EXPECT_EQ(synth.queued(), ToneSynth::CAPACITY);
}

}  // namespace
}  // namespace korvald
