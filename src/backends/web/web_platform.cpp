#include "backends/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/tone_synth.h"

// The page's side of the backend (web_imports.js). The two waits return to the game only once
// the browser has had the page back.
extern "C" {
void korvald_page_listen_keys(volatile std::int32_t* ring, int capacity);
void korvald_page_keep_folder(const char* path);
int korvald_page_time_of_day();
void korvald_page_present(const std::uint8_t* rgba, const char* text);
void korvald_page_yield();
void korvald_page_wait(int duration_ms, int until_key);
void korvald_page_tone(int frequency_hz, double duration_s, double amplitude);
void korvald_page_speaker_section(int high_pass, double corner_hz, double q);
void korvald_page_ended(const char* message, int play_again);
void korvald_page_companion(const char* json);
}

namespace korvald {

namespace {

// Work runs this long before the browser gets the page back at the next chance (the thinking
// offers one every few milliseconds): room is left in every 60 Hz frame to handle keys and paint.
constexpr double SLICE_MS = 10.0;
// Waits are cut into pieces no longer than a frame, so the screen keeps up while the game waits.
constexpr std::int64_t FRAME_US = 16'667;

constexpr std::size_t PAGE_PIXELS = Screen::WIDTH * Screen::HEIGHT;

double page_now_ms() { return emscripten_get_now(); }

// A JSON string: quotes, backslashes and control characters escaped, everything else as it is.
std::string json_string(const std::string& text) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += HEX[byte >> 4];
      out += HEX[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The companion's text as the page's script reads it.
std::string companion_json(const CompanionText& text) {
  std::string json = "{\"heading\":" + json_string(text.heading) + ",\"keys\":[";
  for (std::size_t i = 0; i < text.keys.size(); ++i)
    json += (i ? ",[" : "[") + json_string(text.keys[i].keys) + "," +
            json_string(text.keys[i].action) + "]";
  json += "],\"notes\":[";
  for (std::size_t i = 0; i < text.notes.size(); ++i)
    json += (i ? "," : "") + json_string(text.notes[i]);
  json += "],\"moves\":[";
  for (std::size_t i = 0; i < text.moves.size(); ++i)
    json += (i ? ",[" : "[") + std::to_string(text.moves[i].number) + "," +
            (text.moves[i].white ? "true" : "false") + "," + json_string(text.moves[i].san) + "]";
  json += "],\"whiteClock\":" + json_string(text.white_clock) +
          ",\"blackClock\":" + json_string(text.black_clock) +
          ",\"event\":" + json_string(text.event) +
          ",\"eventNumber\":" + std::to_string(text.event_number) + "}";
  return json;
}

// The keys typed but not yet taken. The page writes into it between slices; like the old
// keyboard buffer it holds a handful, and keys typed into a full buffer are lost.
class PageKeys {
 public:
  PageKeys() { korvald_page_listen_keys(ring_.data(), CAPACITY); }
  PageKeys(const PageKeys&) = delete;
  PageKeys& operator=(const PageKeys&) = delete;

  bool empty() const { return ring_[TAKEN] == ring_[WRITTEN]; }
  int take() {
    if (empty()) return NO_KEY;
    const int code = ring_[FIRST_CODE + ring_[TAKEN] % CAPACITY];
    ring_[TAKEN] = ring_[TAKEN] + 1;
    return code;
  }

 private:
  // The layout the page writes to: two counters, then the codes.
  static constexpr int WRITTEN = 0, TAKEN = 1, FIRST_CODE = 2, CAPACITY = 16;
  // Written by the page between slices, outside the compiler's view.
  std::array<volatile std::int32_t, FIRST_CODE + CAPACITY> ring_{};
};

class WebPlatform final : public Platform {
 public:
  explicit WebPlatform(std::uint32_t seed)
      : Platform(Files(PAGE_DATA_DIR, PAGE_SAVE_DIR), seed), start_ms_(page_now_ms()) {
    korvald_page_keep_folder(PAGE_SAVE_DIR);
    set_time_of_day(korvald_page_time_of_day());
    // The page hears the tones through the same speaker as the window, made of its own filters.
    for (const SpeakerSection& section : SPEAKER_SECTIONS)
      korvald_page_speaker_section(section.high_pass ? 1 : 0, section.corner_hz, section.q);
  }

  int poll_key() override {
    view_.yield_if_due(screen());
    return keys_.take();
  }
  void busy(std::uint64_t) override { view_.yield_if_due(screen()); }

  int poll_key_waiting() override {
    if (keys_.empty()) {
      // Nothing to do until a key comes: the page rests, and wakes at the key.
      view_.present_if_changed(screen());
      korvald_page_wait(FRAME_US / 1000, 1);
      view_.slice_started();
    }
    return keys_.take();
  }

  void sound(int frequency_hz, int duration_ticks) override {
    const bool waited = now_us() < tone_end_us_;
    wait_until(tone_end_us_);
    // Back to back tones keep their beat even when the wait overslept a little.
    const std::int64_t start_us = waited ? tone_end_us_ : now_us();
    const std::int64_t duration_us = ticks_to_us(std::max(duration_ticks, 0));
    tone_end_us_ = start_us + duration_us;
    if (frequency_hz > 0 && frequency_hz < SILENT_FROM_HZ)
      korvald_page_tone(frequency_hz, duration_us / 1e6, ToneSynth::AMPLITUDE);
  }

  void pause_us(std::int64_t duration_us) override { wait_until(now_us() + duration_us); }

  void show_companion(const CompanionText& text) override { view_.show_companion(text); }
  std::string place_of_saved(std::string_view) const override { return PAGE_SAVE_PLACE; }

 protected:
  std::int64_t now_us() override {
    return static_cast<std::int64_t>((page_now_ms() - start_ms_) * 1000.0);
  }

 private:
  void wait_until(std::int64_t end_us) {
    for (std::int64_t now = now_us(); now < end_us; now = now_us()) {
      view_.present_if_changed(screen());
      const std::int64_t rest_us = std::min(end_us - now, FRAME_US);
      korvald_page_wait(static_cast<int>((rest_us + 999) / 1000), 0);
    }
    view_.slice_started();
  }

  double start_ms_;
  PageView view_;
  PageKeys keys_;
  std::int64_t tone_end_us_ = 0;
};

}  // namespace

std::unique_ptr<Platform> make_web_platform(std::uint32_t seed) {
  return std::make_unique<WebPlatform>(seed);
}

PageView::PageView() : rgba_(4 * PAGE_PIXELS), slice_start_ms_(page_now_ms()) {}

void PageView::present_if_changed(const Screen& screen) {
  if (shown_ && screen.revision() == shown_revision_) return;
  present(screen);
}

void PageView::present(const Screen& screen) {
  const std::uint8_t* source = screen.pixel_data();
  for (std::size_t i = 0; i < PAGE_PIXELS; ++i) {
    const Rgb& colour = PALETTE[source[i] & 3];
    rgba_[4 * i] = colour.r;
    rgba_[4 * i + 1] = colour.g;
    rgba_[4 * i + 2] = colour.b;
    rgba_[4 * i + 3] = 0xFF;
  }
  text_ = screen.text_capture();
  korvald_page_present(rgba_.data(), text_.c_str());
  shown_ = true;
  shown_revision_ = screen.revision();
}

void PageView::yield_if_due(const Screen& screen) {
  if (page_now_ms() - slice_start_ms_ < SLICE_MS) return;
  present_if_changed(screen);
  korvald_page_yield();
  slice_started();
}

void PageView::slice_started() { slice_start_ms_ = page_now_ms(); }

void PageView::show_companion(const CompanionText& text) {
  korvald_page_companion(companion_json(text).c_str());
}

void end_on_page(Platform& platform, const char* message, bool offer_new_game) {
  PageView().present(platform.screen());
  korvald_page_ended(message, offer_new_game ? 1 : 0);
}

void end_page_without_game(const char* message) { korvald_page_ended(message, 0); }

}  // namespace korvald
