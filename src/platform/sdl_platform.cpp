#include "platform/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/sdl_keyboard.h"
#include "platform/sdl_tones.h"
#include "platform/sdl_window.h"
#include "platform/typed_text.h"

namespace korvald {

namespace {

// The window is looked after at most this often.
constexpr std::int64_t SERVICE_INTERVAL_US = 4'000;
constexpr int POLLS_PER_CLOCK_READ = 16;
constexpr std::int64_t FRAME_INTERVAL_US = 16'667;
constexpr int WAIT_FOR_EVENT_MS = 10;

// Owns SDL itself, so it is started before and shut down after everything that uses it.
struct SdlSession {
  SdlSession() {
    SDL_SetHint(SDL_HINT_APP_NAME, "KORVALD Chess");
    // A game left waiting for its player should not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
      throw std::runtime_error(std::string("cannot start the display: ") + SDL_GetError());
  }
  ~SdlSession() { SDL_Quit(); }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

int local_time_of_day() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// The keys typed but not yet taken. Like the old keyboard buffer it holds a handful; keys typed
// into a full buffer are lost.
class KeyQueue {
 public:
  void push(int code) {
    if (count_ < keys_.size()) keys_[(first_ + count_++) % keys_.size()] = code;
  }
  int take() {
    if (count_ == 0) return NO_KEY;
    const int code = keys_[first_];
    first_ = (first_ + 1) % keys_.size();
    --count_;
    return code;
  }
  bool empty() const { return count_ == 0; }

 private:
  std::array<int, 16> keys_{};
  std::size_t first_ = 0, count_ = 0;
};

class SdlPlatform final : public Platform {
 public:
  SdlPlatform(Files files, std::uint32_t seed, const WindowOptions& options)
      : Platform(std::move(files), seed),
        start_(std::chrono::steady_clock::now()),
        window_(std::make_unique<SdlWindow>(options)) {
    SDL_StartTextInput();
    set_time_of_day(local_time_of_day());
    present(now_us());
    // After the first frame: finding a sound device can take a while.
    if (!options.mute) tones_.open();
  }

  int poll_key() override {
    if (closed_) throw ProgramClosed{};
    // The computer's search polls about a million times a second; even a clock read is too
    // dear for every one of them.
    if (++polls_since_clock_read_ >= POLLS_PER_CLOCK_READ) {
      polls_since_clock_read_ = 0;
      const std::int64_t now = now_us();
      if (now - last_service_us_ >= SERVICE_INTERVAL_US) service(now);
    }
    return take_key();
  }

  int poll_key_waiting() override {
    if (closed_) throw ProgramClosed{};
    repaint_if_due(now_us());
    if (keys_.empty()) {
      // Sleeps until something happens, so an idle game leaves the processor alone.
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, WAIT_FOR_EVENT_MS)) {
        handle(event);
        take_waiting_events();
      }
      const std::int64_t now = now_us();
      last_service_us_ = now;
      repaint_if_due(now);
    }
    return take_key();
  }

  void sound(int frequency_hz, int duration_ticks) override {
    std::int64_t now = now_us();
    const bool waited = now < tone_end_us_;
    while (now < tone_end_us_ && !closed_) {
      if (now - last_service_us_ >= SERVICE_INTERVAL_US) service(now);
      const std::int64_t rest_us = std::min(tone_end_us_ - now, SERVICE_INTERVAL_US);
      std::this_thread::sleep_for(std::chrono::microseconds(rest_us));
      now = now_us();
    }
    if (closed_) return;
    // Back to back tones keep their beat even when the wait overslept a little.
    const std::int64_t start_us = waited ? tone_end_us_ : now;
    const std::int64_t duration_us = ticks_to_us(std::max(duration_ticks, 0));
    tone_end_us_ = start_us + duration_us;
    tones_.play(frequency_hz, duration_us);
  }

  void pause_us(std::int64_t duration_us) override {
    const std::int64_t end_us = now_us() + duration_us;
    for (std::int64_t now = now_us(); now < end_us && !closed_; now = now_us()) {
      if (now - last_service_us_ >= SERVICE_INTERVAL_US) service(now);
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::min(end_us - now, SERVICE_INTERVAL_US)));
    }
  }

  void text_mode() override { close(); }

 protected:
  std::int64_t now_us() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }

 private:
  int take_key() {
    if (closed_) throw ProgramClosed{};
    return keys_.take();
  }

  // Takes every waiting event and repaints when the screen changed and a frame is due.
  void service(std::int64_t now) {
    last_service_us_ = now;
    SDL_PumpEvents();
    take_waiting_events();
    repaint_if_due(now);
  }

  // Events already fetched from the window system; one fetch serves them all.
  void take_waiting_events() {
    SDL_Event event;
    while (!closed_ && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
      handle(event);
  }

  void repaint_if_due(std::int64_t now) {
    if (!window_ || closed_) return;
    if ((repaint_needed_ || window_->behind(screen())) &&
        now - last_present_us_ >= FRAME_INTERVAL_US)
      present(now);
  }

  void present(std::int64_t now) {
    window_->show(screen());
    last_present_us_ = now;
    repaint_needed_ = false;
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        close();
        break;
      case SDL_KEYDOWN:
        if (is_fullscreen_switch(event.key) && window_) {
          window_->switch_fullscreen();
          repaint_needed_ = true;
        } else if (const int code = key_press_code(event.key.keysym); code != NO_KEY) {
          keys_.push(code);
        }
        break;
      case SDL_TEXTINPUT:
        for_each_typed_key(event.text.text, [this](int code) { keys_.push(code); });
        break;
      case SDL_WINDOWEVENT:
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        repaint_needed_ = true;
        break;
      default:
        break;
    }
  }

  // The window goes at once; the program ends at its next keyboard poll.
  void close() {
    closed_ = true;
    tones_.close();
    window_.reset();
  }

  SdlSession session_;
  std::chrono::steady_clock::time_point start_;
  std::unique_ptr<SdlWindow> window_;
  SdlTones tones_;
  KeyQueue keys_;
  int polls_since_clock_read_ = 0;
  std::int64_t last_service_us_ = 0;
  std::int64_t last_present_us_ = 0;
  std::int64_t tone_end_us_ = 0;
  bool repaint_needed_ = true;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<Platform> make_sdl_platform(Files files, std::uint32_t seed,
                                            const WindowOptions& options) {
  return std::make_unique<SdlPlatform>(std::move(files), seed, options);
}

}  // namespace korvald
