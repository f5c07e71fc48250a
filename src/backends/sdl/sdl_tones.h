#pragma once
// Tones through the sound card. Without one, or muted, nothing is heard; the caller keeps the
// timing either way.

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/tone_synth.h"

namespace korvald {

class SdlTones {
 public:
  SdlTones() = default;
  ~SdlTones() { close(); }
  SdlTones(const SdlTones&) = delete;
  SdlTones& operator=(const SdlTones&) = delete;

  // Opens the sound device, to play the tones as `sound` says; stays silent when there is none.
  void open(ToneSound sound);
  // Queues a tone to follow the one playing.
  void play(int frequency_hz, std::int64_t duration_us);
  // Cuts off what is playing.
  void stop();
  // Lets the device rest until the next tone; call it only once the tones have ended.
  void rest();
  void close();
  bool audible() const { return device_ != 0; }

 private:
  static void SDLCALL fill(void* self, Uint8* stream, int length);

  SDL_AudioDeviceID device_ = 0;
  bool resting_ = false;
  std::optional<ToneSynth> synth_;
};

}  // namespace korvald
