// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The old machine's small speaker, as a filter after the tone synthesis: the square waves come
// out with the bass and the sharp top of their harmonics taken off, as the player heard them.

#include <array>
#include <cstddef>

namespace korvald {

// How the tones are heard: through the small speaker (the default), or as the raw square wave.
enum class ToneSound { speaker, raw };

// A cone of a little over two inches in a closed metal case. The case makes it a sealed box,
// whose bass falls as a second-order high-pass below the cone's resonance, around 120 Hz for
// speakers of that size; the small paper cone and its voice coil give out above about 4.5 kHz,
// steeply, here as a fourth-order low-pass. Both are Butterworth, so the pass band is flat and a
// tone keeps its pitch and its loudness.
constexpr double SPEAKER_LOW_CORNER_HZ = 120.0;
constexpr double SPEAKER_HIGH_CORNER_HZ = 4500.0;

// One second-order section, as the page's audio filters (Web Audio's BiquadFilterNode) make it
// from a corner and a Q, so the page and the window sound the same.
struct SpeakerSection {
  bool high_pass;
  double corner_hz;
  double q;
};
// The sections in the order the sound passes them; the Qs are a Butterworth filter's.
constexpr std::array<SpeakerSection, 3> SPEAKER_SECTIONS = {{
    {true, SPEAKER_LOW_CORNER_HZ, 0.70710678118654752},
    {false, SPEAKER_HIGH_CORNER_HZ, 0.54119610014619698},
    {false, SPEAKER_HIGH_CORNER_HZ, 1.30656296487637653},
}};

class SpeakerFilter {
 public:
  explicit SpeakerFilter(int sample_rate);

  // Passes the samples through the speaker in place; the speaker's state carries on from the
  // last call, so the sound does not depend on how it is cut into pieces.
  void apply(float* samples, std::size_t count);

 private:
  struct Biquad {
    double b0, b1, b2, a1, a2;  // normalised so that a0 is 1
    double z1 = 0, z2 = 0;
  };
  std::array<Biquad, SPEAKER_SECTIONS.size()> sections_;
};

}  // namespace korvald
