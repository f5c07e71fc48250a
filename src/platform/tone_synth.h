#pragma once
// Square-wave tones as audio samples, played one after another without gaps.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/speaker.h"

namespace korvald {

// The rate the tones are made at, where the sound device allows it, and the rate of a capture.
constexpr int TONE_SAMPLE_RATE = 48000;

// At and above this pitch a tone is rendered as silence. The clock tick is 20000 Hz on purpose,
// too high to hear on the old machine; sampled naively it would fold back into an audible whine.
constexpr int SILENT_FROM_HZ = 18000;

class ToneSynth {
 public:
  static constexpr std::size_t CAPACITY = 8;
  static constexpr float AMPLITUDE = 0.2f;

  explicit ToneSynth(int sample_rate, ToneSound sound = ToneSound::raw)
      : sample_rate_(sample_rate) {
    if (sound == ToneSound::speaker) speaker_.emplace(sample_rate);
  }

  // Queues a tone after those already queued. False, and nothing queued, when the queue is full.
  bool add(int frequency_hz, std::int64_t sample_count);
  // Fills the buffer from the queued tones, silence once they are all played; through the
  // speaker when the synth was made for it.
  void render(float* out, std::size_t count);

  int sample_rate() const { return sample_rate_; }
  // The number of samples a span of time takes, to the nearest.
  std::int64_t samples_in(std::int64_t duration_us) const {
    return (duration_us * sample_rate_ + 500'000) / 1'000'000;
  }
  std::size_t queued() const { return count_; }

 private:
  struct Tone {
    int frequency_hz;
    std::int64_t samples_left;
  };
  float next_sample(int frequency_hz);

  int sample_rate_;
  std::optional<SpeakerFilter> speaker_;
  std::array<Tone, CAPACITY> queue_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  double phase_ = 0;  // in cycles, 0 to 1; carried across tones so a change of pitch is smooth
};

}  // namespace korvald
