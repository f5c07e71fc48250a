// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "platform/speaker.h"

#include <cmath>
#include <numbers>

namespace korvald {

SpeakerFilter::SpeakerFilter(int sample_rate) {
  for (std::size_t i = 0; i < SPEAKER_SECTIONS.size(); ++i) {
    const SpeakerSection& section = SPEAKER_SECTIONS[i];
    const double w0 = 2.0 * std::numbers::pi * section.corner_hz / sample_rate;
    const double cos_w0 = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * section.q);
    const double a0 = 1.0 + alpha;
    const double edge = section.high_pass ? (1.0 + cos_w0) / 2.0 : (1.0 - cos_w0) / 2.0;
    Biquad& biquad = sections_[i];
    biquad.b0 = edge / a0;
    biquad.b1 = (section.high_pass ? -2.0 : 2.0) * edge / a0;
    biquad.b2 = edge / a0;
    biquad.a1 = -2.0 * cos_w0 / a0;
    biquad.a2 = (1.0 - alpha) / a0;
  }
}

void SpeakerFilter::apply(float* samples, std::size_t count) {
  for (Biquad& s : sections_) {
    for (std::size_t i = 0; i < count; ++i) {
      const double in = samples[i];
      const double out = s.b0 * in + s.z1;
      s.z1 = s.b1 * in - s.a1 * out + s.z2;
      s.z2 = s.b2 * in - s.a2 * out;
      // The speaker's ringing dies away into numbers so small that the processor slows down on
      // them; long before that it is silence. Checked at every sample, so the sound does not
      // depend on the pieces it is made in.
      if (std::abs(s.z1) < 1e-20 && std::abs(s.z2) < 1e-20) s.z1 = s.z2 = 0;
      samples[i] = static_cast<float>(out);
    }
  }
}

}  // namespace korvald
