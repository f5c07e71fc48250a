#include "platform/tone_synth.h"

#include <algorithm>

namespace korvald {

namespace {

// Band-limited step correction (polyBLEP) near a jump at phase 0, so the edges of the square
// wave do not alias into inharmonic tones.
double step_correction(double phase, double step) {
  // Phase 0.01 with step 0.04 gives t = 0.25 and a correction of -0.5625, so the sample just after
  // the rise drops from 1 to 0.4375.
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

bool ToneSynth::add(int frequency_hz, std::int64_t sample_count) {
  // An empty tone takes no slot and succeeds even when the queue is full.
  if (sample_count <= 0) return true;
  if (count_ == CAPACITY) return false;
  queue_[(first_ + count_) % CAPACITY] = {frequency_hz, sample_count};
  ++count_;
  return true;
}

float ToneSynth::next_sample(int frequency_hz) {
  if (frequency_hz <= 0 || frequency_hz >= SILENT_FROM_HZ) return 0.0f;
  const double step = static_cast<double>(frequency_hz) / sample_rate_;
  double value = phase_ < 0.5 ? 1.0 : -1.0;
  value += step_correction(phase_, step);
  // The falling edge is the same jump half a cycle away, hence the shifted phase and the
  // subtraction.
  double half = phase_ + 0.5;
  if (half >= 1.0) half -= 1.0;
  value -= step_correction(half, step);
  phase_ += step;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return static_cast<float>(value) * AMPLITUDE;
}

void ToneSynth::render(float* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count && count_ > 0) {
    Tone& tone = queue_[first_];
    const auto n = static_cast<std::size_t>(
        std::min<std::int64_t>(tone.samples_left, static_cast<std::int64_t>(count - done)));
    for (std::size_t i = 0; i < n; ++i) out[done + i] = next_sample(tone.frequency_hz);
    done += n;
    tone.samples_left -= static_cast<std::int64_t>(n);
    if (tone.samples_left == 0) {
      first_ = (first_ + 1) % CAPACITY;
      --count_;
    }
  }
  std::fill(out + done, out + count, 0.0f);
  if (speaker_) speaker_->apply(out, count);
}

}  // namespace korvald
