#include "backends/sdl/sdl_tones.h"

namespace korvald {

namespace {

constexpr int BUFFER_SAMPLES = 512;  // about 11 ms

}  // namespace

void SdlTones::open(ToneSound sound) {
  if (device_ != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec wanted{};
  wanted.freq = TONE_SAMPLE_RATE;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = BUFFER_SAMPLES;
  wanted.callback = &SdlTones::fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  synth_.emplace(obtained.freq, sound);
  SDL_PauseAudioDevice(device_, 0);
}

void SdlTones::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  resting_ = false;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlTones::fill(void* self, Uint8* stream, int length) {
  auto& tones = *static_cast<SdlTones*>(self);
  tones.synth_->render(reinterpret_cast<float*>(stream),
                       static_cast<std::size_t>(length) / sizeof(float));
}

void SdlTones::play(int frequency_hz, std::int64_t duration_us) {
  if (device_ == 0) return;
  const std::int64_t samples = synth_->samples_in(duration_us);
  SDL_LockAudioDevice(device_);
  synth_->add(frequency_hz, samples);
  SDL_UnlockAudioDevice(device_);
  if (resting_) {
    resting_ = false;
    SDL_PauseAudioDevice(device_, 0);
  }
}

void SdlTones::rest() {
  if (device_ == 0 || resting_) return;
  resting_ = true;
  SDL_PauseAudioDevice(device_, 1);
}

void SdlTones::stop() {
  if (device_ == 0) return;
  SDL_PauseAudioDevice(device_, 1);
}

}  // namespace korvald
