#include "backends/sdl/sdl_platform.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "backends/sdl/controller_cursor.h"
#include "backends/sdl/sdl_keyboard.h"
#include "backends/sdl/sdl_tones.h"
#include "backends/sdl/sdl_window.h"
#include "backends/sdl/typed_text.h"
#include "platform/board_squares.h"
#include "platform/key_script.h"
#include "platform/local_time.h"
#include "platform/picture_scaler.h"
#include "platform/screenshots.h"

namespace korvald {

namespace {

// The window is looked after at most this often while the game works.
constexpr std::int64_t SERVICE_INTERVAL_US = 4'000;
constexpr int POLLS_PER_CLOCK_READ = 16;
constexpr std::int64_t FRAME_INTERVAL_US = 16'667;
constexpr std::int64_t LONGEST_REST_US = 1'000'000;
constexpr std::int64_t NOTICE_SHOWN_US = 2'500'000;
constexpr std::int64_t SOUND_REST_AFTER_US = 250'000;

// Runs `work` with standard error sent nowhere: the display and sound libraries report there
// every device they try in vain, where the player needs one line of ours instead.
template <typename Work>
auto with_stderr_quiet(Work work) {
#ifdef _WIN32
  // Windows' drivers report to the debugger, not to standard error.
  return work();
#else
  struct Restore {
    int saved, nowhere;
    ~Restore() {
      std::fflush(stderr);
      if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
      }
      if (nowhere >= 0) close(nowhere);
    }
  };
  std::fflush(stderr);
  Restore restore{dup(STDERR_FILENO), open("/dev/null", O_WRONLY | O_CLOEXEC)};
  if (restore.saved >= 0 && restore.nowhere >= 0) dup2(restore.nowhere, STDERR_FILENO);
  return work();
#endif
}

// Why the system would refuse the files a window needs (its connection to the display among
// them), or nothing: too many open files is not a missing display.
std::string descriptors_refused() {
#ifdef _WIN32
  // On Windows a window takes none of the C library's file descriptors.
  return "";
#else
  constexpr int WANTED = 8;  // about what connecting to the display takes
  int opened[WANTED];
  int count = 0, error = 0;
  while (count < WANTED) {
    opened[count] = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (opened[count] < 0) {
      error = errno;
      break;
    }
    ++count;
  }
  while (count > 0) close(opened[--count]);
  return error == EMFILE || error == ENFILE ? std::strerror(error) : "";
#endif
}

std::string no_display_message() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string which;
  if (x11 && *x11) which = std::string(" at DISPLAY=") + x11;
  if (wayland && *wayland) which += std::string(" or WAYLAND_DISPLAY=") + wayland;
  if (!which.empty())
    if (const std::string refused = descriptors_refused(); !refused.empty())
      return "cannot open the window: " + refused + " (ulimit -n sets how many)";
  if (which.empty()) which = " (DISPLAY is not set)";
  return "no display found" + which +
         "; the game needs a desktop to show its window (--headless runs it without one)";
}

// SDL falls back to drivers that draw nowhere; a window nobody sees is no game.
bool drawing_nowhere() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!driver || (asked && *asked)) return false;
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

bool loses_picture(Uint8 window_event) {
  switch (window_event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      return true;
    default:
      return false;
  }
}

// Owns SDL itself, so it is started before and shut down after everything that uses it.
struct SdlSession {
  SdlSession() {
    SDL_SetHint(SDL_HINT_APP_NAME, "KORVALD Chess");
    // A game left waiting for its player should not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!with_stderr_quiet([] { return SDL_Init(SDL_INIT_VIDEO) == 0; }))
      throw NoDisplay(no_display_message());
    if (drawing_nowhere()) {
      SDL_Quit();
      throw NoDisplay(no_display_message());
    }
    // The pointer means nothing to the game; its moves need not wake it.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  }
  ~SdlSession() { SDL_Quit(); }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

int local_time_of_day() {
  const auto local = local_time_now();
  return local ? local->tm_hour * 3600 + local->tm_min * 60 + local->tm_sec : 0;
}

// The keys typed but not yet taken, each from the moment of the game's pace it may be taken.
// Like the old keyboard buffer it holds a handful; keys typed into a full buffer are lost.
class KeyQueue {
 public:
  void push(int code, std::int64_t ready_us) {
    if (count_ < keys_.size()) keys_[(first_ + count_++) % keys_.size()] = {code, ready_us};
  }
  int take(std::int64_t now_us) {
    if (!ready(now_us)) return NO_KEY;
    const int code = keys_[first_].code;
    first_ = (first_ + 1) % keys_.size();
    --count_;
    return code;
  }
  bool ready(std::int64_t now_us) const { return count_ > 0 && keys_[first_].ready_us <= now_us; }
  std::int64_t first_ready_us() const { return keys_[first_].ready_us; }

 private:
  struct Key {
    int code;
    std::int64_t ready_us;
  };
  std::array<Key, 16> keys_{};
  std::size_t first_ = 0, count_ = 0;
};

// Writes the keys the game takes, each after the wait since the one before, as a script of keys.
class KeyRecorder {
 public:
  explicit KeyRecorder(const std::string& path) : file_(path_from_utf8(path)) {
    if (!file_.failure().empty())
      throw std::runtime_error("cannot write the recording " + path + ": " + file_.failure());
  }

  // Written at once, so a session that ends badly still leaves its keys. False when this write
  // failed: the recording then stops and its file is removed.
  bool key(int code, std::int64_t at_us) {
    const bool written = write(wait_script_text(at_us - last_us_) + key_script_text(code));
    last_us_ = at_us;
    return written;
  }
  // The wait after the last key, and the file closed; false when that failed.
  bool end(std::int64_t at_us) {
    if (ended_) return true;
    ended_ = true;
    return write(wait_script_text(at_us - last_us_)) && (stopped_ || file_.finish());
  }
  const OutputFile& file() const { return file_; }

 private:
  bool write(const std::string& text) {
    if (stopped_) return true;
    if (file_.write(text)) return true;
    stopped_ = true;
    file_.finish();
    return false;
  }

  OutputFile file_;
  std::int64_t last_us_ = 0;
  bool ended_ = false;
  bool stopped_ = false;
};

class SdlPlatform;

// One of the window's own keys: the key (with another that does the same, and a modifier it
// needs), its words for the panel and for the help, and what the window does for it.
struct WindowKeyRow {
  WindowKeyHelp words;
  SDL_Keycode key = SDLK_UNKNOWN, also = SDLK_UNKNOWN;
  Uint16 modifiers = 0;  // 0: with any modifiers or none
  void (SdlPlatform::*act)() = nullptr;
};

// The row of a key press, or nothing when it is the game's.
const WindowKeyRow* window_key_of(const SDL_KeyboardEvent& key);
// The row of the key the panel names so ("F1"), or nothing.
const WindowKeyRow* window_key_named(const std::string& name);

class SdlPlatform final : public Platform {
 public:
  SdlPlatform(Files files, std::uint32_t seed, const WindowOptions& options)
      : Platform(std::move(files), seed),
        start_(std::chrono::steady_clock::now()),
        settings_(options.settings),
        kept_(options.kept_settings),
        settings_file_(options.settings_file),
        window_(std::make_unique<SdlWindow>(settings_)) {
    if (!options.record_path.empty())
      recorder_ = std::make_unique<KeyRecorder>(options.record_path);
    window_scale_ = window_->player_scale();
    SDL_StartTextInput();
    // A recorded session keeps the time of a replay, which starts its clock at midnight.
    set_time_of_day(recorder_ ? 0 : local_time_of_day());
  }

  ~SdlPlatform() override { end_of_run(); }

  void end_of_run() override {
    if (recorder_ && !recorder_->end(pace_us_)) recording_failed();
  }

  int poll_key() override {
    pace_us_ += POLL_STEP_US;  // a key script's pace, so that a recording replays in step
    worked_ = true;
    if (closed_) end_session();
    // The computer's search polls about a million times a second; even a clock read is too
    // dear for every one of them.
    if (++polls_since_clock_read_ >= POLLS_PER_CLOCK_READ) {
      polls_since_clock_read_ = 0;
      const std::int64_t now = real_us();
      if (now - last_service_us_ >= SERVICE_INTERVAL_US) service(now);
    }
    return take_key();
  }

  // A waiting game sleeps until a key, the clock's next second, or a frame to show; then it
  // makes up the polls it slept through, one per millisecond (one per second once the player has
  // been idle for a minute), so the random draws and the timing follow the player as in a
  // replay, at no cost while nothing happens. A waiting poll never moves the pace past the time
  // waited, so a recorded session's clocks keep to the wall clock while a person thinks.
  int poll_key_waiting() override {
    if (closed_) end_session();
    const bool idle = pace_us_ - last_taken_pace_us_ >= IDLE_AFTER_US;
    const std::int64_t step_us = idle ? IDLE_POLL_STEP_US : POLL_STEP_US;
    count_time_waited();
    while (pace_us_ + step_us > caught_up_us_ && !keys_.ready(pace_us_ + step_us) && !closed_)
      rest(idle ? pace_us_ + step_us - caught_up_us_ : LONGEST_REST_US);
    // A key typed within an idle second is taken as it comes, as the replay takes it.
    std::int64_t next_us = pace_us_ + step_us;
    if (keys_.ready(next_us))
      next_us = std::max(pace_us_ + POLL_STEP_US, std::min(next_us, keys_.first_ready_us()));
    pace_us_ = next_us;
    return take_key();
  }

  void sound(int frequency_hz, int duration_ticks) override {
    pace_us_ += ticks_to_us(duration_ticks);
    const std::int64_t duration_us = ticks_to_us(std::max(duration_ticks, 0));
    open_sound_once();
    std::int64_t now = real_us();
    const bool waited = now < tone_end_us_;
    while (now < tone_end_us_ && !closed_) {
      if (now - last_service_us_ >= SERVICE_INTERVAL_US) service(now);
      const std::int64_t rest_us = std::min(tone_end_us_ - now, SERVICE_INTERVAL_US);
      std::this_thread::sleep_for(std::chrono::microseconds(rest_us));
      now = real_us();
    }
    if (closed_) return;
    // Back to back tones keep their beat even when the wait overslept a little.
    const std::int64_t start_us = waited ? tone_end_us_ : now;
    tone_end_us_ = start_us + duration_us;
    tones_.play(frequency_hz, duration_us);
  }

  void pause_us(std::int64_t duration_us) override {
    pace_us_ += duration_us;
    service(real_us());
    open_sound_once();
    const std::int64_t end_us = real_us() + duration_us;
    for (std::int64_t now = real_us(); now < end_us && !closed_; now = real_us()) {
      if (now - last_service_us_ >= SERVICE_INTERVAL_US) service(now);
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::min(end_us - now, SERVICE_INTERVAL_US)));
    }
  }

  void text_mode() override { close(); }

  void show_companion(const CompanionText& text) override {
    if (!window_) return;
    window_->set_companion(text);
    companion_ = text;
    follow_moment();
    companion_changed_ = companion_changed_ || window_->panel_shown();
  }

 protected:
  // A recorded session runs on the pace a replay will keep, so the replay shows the same clocks.
  std::int64_t now_us() override { return recorder_ ? pace_us_ : real_us(); }

 private:
  std::int64_t real_us() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }

  [[noreturn]] void end_session() {
    end_of_run();
    throw ProgramClosed{};
  }

  int take_key() {
    if (closed_) end_session();
    const int code = keys_.take(pace_us_);
    if (code == NO_KEY) return code;
    last_taken_pace_us_ = pace_us_;
    if (recorder_ && !recorder_->key(code, pace_us_)) recording_failed();
    return code;
  }

  void recording_failed() {
    report_to_player("the recording stopped: cannot write " +
                     utf8_from_path(recorder_->file().path()) + ": " + recorder_->file().failure());
    show_notice("Recording stopped: not written");
    note_lost_file();
  }

  // The wall clock since it was last looked at, which the pace may make up. Thinking moves the
  // pace on far faster than the wall clock, so the wait after it starts where the thinking left
  // the pace; a tone (the clock's tick) sounds while the player waits and is not counted twice.
  void count_time_waited() {
    const std::int64_t now = real_us();
    caught_up_us_ += now - counted_us_;
    counted_us_ = now;
    if (worked_) caught_up_us_ = std::max(caught_up_us_, pace_us_);
    worked_ = false;
  }

  // Sleeps until an event, the clock's next second, a frame to show, or at most `longest_us`.
  void rest(std::int64_t longest_us) {
    open_sound_once();
    open_controllers_once();
    service(real_us());
    count_time_waited();
    if (closed_ || keys_.ready(caught_up_us_)) return;
    // A silent sound device need not wake the processor either.
    if (real_us() > tone_end_us_ + SOUND_REST_AFTER_US) tones_.rest();
    const std::int64_t rest_us =
        std::max<std::int64_t>(std::min(rest_before_next_change(), longest_us), 1000);
    SDL_Event event;
    const bool woken = SDL_WaitEventTimeout(&event, static_cast<int>((rest_us + 999) / 1000));
    count_time_waited();
    // Keys typed during the rest are taken when the pace reaches the moment they came.
    key_ready_us_ = caught_up_us_;
    if (woken) handle(event);
    take_waiting_events();
    key_ready_us_ = pace_us_;
    last_service_us_ = counted_us_;
    repaint_if_due(counted_us_);
  }

  std::int64_t rest_before_next_change() {
    std::int64_t rest = std::min(us_to_next_second(), LONGEST_REST_US);
    const std::int64_t now = real_us();
    if (needs_repaint()) rest = std::min(rest, last_present_us_ + FRAME_INTERVAL_US - now);
    if (!notice_.empty()) rest = std::min(rest, notice_until_us_ - now);
    return std::max<std::int64_t>(rest, 1000);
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

  // What the window shows: the screen, with a passing notice over its unused bottom row.
  const std::uint8_t* picture() {
    std::memcpy(picture_.data(), screen().pixel_data(), picture_.size());
    if (!notice_.empty()) overlay_notice(picture_.data(), notice_);
    return picture_.data();
  }

  bool needs_repaint() {
    return window_ && !closed_ &&
           (screen().revision() != shown_revision_ || notice_changed_ || window_changed_ ||
            companion_changed_);
  }

  void repaint_if_due(std::int64_t now) {
    if (!notice_.empty() && now >= notice_until_us_) {
      notice_.clear();
      notice_changed_ = true;
    }
    if (needs_repaint() && now - last_present_us_ >= FRAME_INTERVAL_US) present(now);
  }

  void present(std::int64_t now) {
    shown_revision_ = screen().revision();
    notice_changed_ = window_changed_ = companion_changed_ = false;
    window_->show(picture());
    last_present_us_ = now;
  }

  void show_notice(std::string text) {
    notice_ = std::move(text);
    notice_until_us_ = real_us() + NOTICE_SHOWN_US;
    notice_changed_ = true;
  }

  void handle(const SDL_Event& event) {
    if (!window_) return;  // closed: nothing more to look after
    switch (event.type) {
      case SDL_QUIT:
        close();
        break;
      case SDL_KEYDOWN:
        handle_key(event.key);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        connect_controller(event.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        disconnect_controller(event.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        controller_button(event.cbutton.button);
        break;
      case SDL_CONTROLLERAXISMOTION:
        controller_axis(event.caxis.axis, event.caxis.value);
        break;
      case SDL_MOUSEBUTTONDOWN:  // a tap on a touch screen comes as a click too
        if (event.button.button == SDL_BUTTON_LEFT) click(event.button.x, event.button.y);
        break;
      case SDL_TEXTINPUT:
        for_each_typed_key(event.text.text, [this](int code) { keys_.push(code, key_ready_us_); });
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) keep_window_scale();
        if (loses_picture(event.window.event)) {
          window_->lost_picture();
          window_changed_ = true;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        window_->lost_picture();
        window_changed_ = true;
        break;
      default:
        break;
    }
  }

  // The window's own keys act at once and never reach the game.
  void handle_key(const SDL_KeyboardEvent& key) {
    if (const WindowKeyRow* own = window_key_of(key))
      (this->*own->act)();
    else if (const int code = key_press_code(key.keysym); code != NO_KEY)
      keys_.push(code, key_ready_us_);
  }

 public:  // the window keys' actions, named by their rows below
  void switch_fullscreen() {
    if (!window_->switch_fullscreen()) {
      show_notice("No full screen on this desktop");
      return;
    }
    window_changed_ = true;
    desktop_sizes_until_ = std::chrono::steady_clock::now() + DESKTOP_SIZING;
    settings_.fullscreen = kept_.fullscreen = window_->fullscreen();
    keep_settings();
  }

  // A click types keys, as the keyboard would: a square of the board its file and rank while a
  // move is asked for, a key's row of the panel that key.
  void click(int x, int y) {
    const PointedAt at = window_->pointed_at(x, y);
    if (at.on_screen) {
      if (!companion_.squares_typed) return;
      if (const auto square = square_at(at.screen_x, at.screen_y, companion_.white_at_bottom)) {
        keys_.push('A' + square->file - 1, key_ready_us_);
        keys_.push('0' + square->rank, key_ready_us_);
      }
    } else if (const WindowKeyRow* own = window_key_named(at.panel_key)) {
      (this->*own->act)();
    } else if (const auto code = panel_key_code(at.panel_key)) {
      keys_.push(*code, key_ready_us_);
    }
  }

  // Game controllers are looked for once the first picture is up, and whenever one is plugged in.
  void open_controllers_once() {
    if (controllers_opened_ || closed_) return;
    controllers_opened_ = true;
    with_stderr_quiet([] { return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); });
  }

  void connect_controller(int device) {
    SDL_GameController* controller = SDL_GameControllerOpen(device);
    if (!controller) return;
    controllers_.push_back(controller);
    window_->set_controller_note(CONTROLLER_NOTE);
    follow_moment();
  }

  void disconnect_controller(SDL_JoystickID instance) {
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(instance);
    const auto found = std::find(controllers_.begin(), controllers_.end(), controller);
    if (found == controllers_.end()) return;
    SDL_GameControllerClose(controller);
    controllers_.erase(found);
    if (controllers_.empty()) window_->set_controller_note({});
    follow_moment();
  }

  // The highlight follows what the game asks for now.
  void follow_moment() {
    std::vector<CompanionKey> keys = companion_.keys;
    const auto& own = window_panel_keys();
    keys.insert(keys.end(), own.begin(), own.end());
    cursor_.set_choices(companion_.squares_typed, companion_.white_at_bottom, listed_keys(keys),
                        listed_keys(companion_.keys).size());
    show_highlight();
  }

  void show_highlight() {
    if (!window_) return;
    std::optional<Highlight> highlight;
    if (!controllers_.empty()) {
      const CursorTarget target = cursor_.target();
      if (target.on_square) {
        const SquareAnchor anchor =
            square_anchor(target.square.file, target.square.rank, companion_.white_at_bottom);
        highlight = Highlight{{anchor.x, anchor.y - BOARD_SQUARE_HEIGHT, BOARD_SQUARE_WIDTH + 1,
                               BOARD_SQUARE_HEIGHT + 1},
                              {}};
      } else if (!target.key.empty()) {
        highlight = Highlight{{}, target.key};
      }
    }
    window_->set_highlight(highlight);
    window_changed_ = true;
  }

  // The d-pad moves the highlight, A presses what it is over, B takes back a move where the
  // panel offers it. Esc ends a game, so it wants A twice.
  void controller_button(int button) {
    // The panel is the controller's key pad: a first press shows it, and does no more.
    if (!window_->panel_shown()) {
      switch_panel();
      return;
    }
    switch (button) {
      case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return controller_step(0, -1);
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return controller_step(0, 1);
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return controller_step(-1, 0);
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return controller_step(1, 0);
      case SDL_CONTROLLER_BUTTON_A:
        return controller_press(cursor_.target());
      case SDL_CONTROLLER_BUTTON_B:
        if (std::any_of(companion_.keys.begin(), companion_.keys.end(),
                        [](const CompanionKey& key) { return key.keys == "X"; }))
          keys_.push('X', key_ready_us_);
        escape_armed_ = false;
        return;
      default:
        return;
    }
  }

  void controller_step(int right, int down) {
    escape_armed_ = false;
    cursor_.step(right, down);
    show_highlight();
  }

  // The stick steps as the d-pad does, once each time it is pushed past the middle of its way.
  void controller_axis(int axis, int value) {
    constexpr int PUSHED = 16'000;
    const int direction = value > PUSHED ? 1 : value < -PUSHED ? -1 : 0;
    int& held = axis == SDL_CONTROLLER_AXIS_LEFTX ? stick_x_ : stick_y_;
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    if (direction == held) return;
    held = direction;
    if (direction == 0) return;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
      controller_step(direction, 0);
    else
      controller_step(0, direction);
  }

  void controller_press(const CursorTarget& target) {
    if (target.on_square) {
      escape_armed_ = false;
      keys_.push('A' + target.square.file - 1, key_ready_us_);
      keys_.push('0' + target.square.rank, key_ready_us_);
      return;
    }
    if (target.key == "Esc" && !escape_armed_) {
      escape_armed_ = true;
      show_notice("Esc: press A again to confirm");
      return;
    }
    escape_armed_ = false;
    if (const WindowKeyRow* own = window_key_named(target.key))
      (this->*own->act)();
    else if (const auto code = panel_key_code(target.key))
      keys_.push(*code, key_ready_us_);
  }

  void take_screenshot() {
    // The game's own picture, unless the player asked for the look in screenshots too.
    const SavedScreenshot shot = save_screenshot(
        screen(), files(), settings_.scanlines && settings_.scanlines_in_screenshots);
    if (shot.failure.empty()) {
      std::printf("korvald: screenshot saved as %s\n", utf8_from_path(shot.path).c_str());
      std::fflush(stdout);
      show_notice("Screenshot " + utf8_from_path(shot.path.filename()));
    } else {
      report_to_player("could not save a screenshot as " + utf8_from_path(shot.path) + ": " +
                       shot.failure);
      show_notice("Screenshot not saved");
      note_lost_file();
    }
    tell_screenshot(shot.path.parent_path(), shot.failure.empty());
  }

  // The companion's panel beside the picture, kept for the next run.
  void switch_panel() {
    settings_.panel = kept_.panel = !settings_.panel;
    window_->show_panel(settings_.panel);
    window_changed_ = true;
    keep_settings();
  }

  // The monitor's look, kept for the next run. A picture too small for it says so.
  void switch_scanlines() {
    settings_.scanlines = kept_.scanlines = !settings_.scanlines;
    window_->show_scanlines(settings_.scanlines);
    window_changed_ = true;
    show_notice(!settings_.scanlines ? "Scanlines off (F10)"
                : window_->picture_scale() >= SCANLINE_SMALLEST_SCALE
                    ? "Scanlines on (F10)"
                    : "Scanlines from scale 3 (F10)");
    keep_settings();
  }

  void switch_sound() {
    settings_.mute = kept_.mute = !settings_.mute;
    if (settings_.mute) {
      tones_.close();
    } else {
      sound_opened_ = false;
      open_sound_once();
    }
    show_notice(settings_.mute     ? "Sound off (F9)"
                : tones_.audible() ? "Sound on (F9)"
                                   : "No sound device");
    keep_settings();
  }

 private:
  // A size the player gave the window is the size it opens with next time.
  void keep_window_scale() {
    if (!window_ || window_->fullscreen()) return;
    const int scale = window_->player_scale();
    if (scale == window_scale_) return;
    window_scale_ = scale;
    // On the way in or out of full screen the desktop passes the window through sizes of its own
    // (the whole screen first, then the size restored); nobody chose those.
    if (std::chrono::steady_clock::now() < desktop_sizes_until_) return;
    settings_.scale = kept_.scale = scale;
    keep_settings();
  }

  void keep_settings() {
    if (settings_file_ && !settings_file_->save(kept_) && !settings_file_->left_alone())
      note_lost_file();
  }

  // After the first picture is up: finding a sound device can take a while.
  void open_sound_once() {
    if (sound_opened_ || settings_.mute || closed_) return;
    sound_opened_ = true;
    with_stderr_quiet([this] {
      tones_.open(settings_.tones);
      return 0;
    });
    // Said once a run: F9 tries the device again, but the player has heard why already.
    if (!tones_.audible() && !told_no_sound_) {
      told_no_sound_ = true;
      std::fprintf(stderr, "korvald: no sound device found, the game runs silent (F9 or --mute)\n");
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
  Settings settings_, kept_;
  std::optional<SettingsFile> settings_file_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<KeyRecorder> recorder_;
  SdlTones tones_;
  KeyQueue keys_;
  std::array<std::uint8_t, Screen::WIDTH * Screen::HEIGHT> picture_{};
  std::string notice_;
  CompanionText companion_;
  std::vector<SDL_GameController*> controllers_;
  ControllerCursor cursor_;
  bool controllers_opened_ = false;
  bool escape_armed_ = false;
  int stick_x_ = 0, stick_y_ = 0;
  static constexpr const char* CONTROLLER_NOTE =
      "Controller: the d-pad or stick moves the highlight, A presses, B takes back a move, "
      "and Esc wants A twice.";
  std::int64_t notice_until_us_ = 0;
  int polls_since_clock_read_ = 0;
  int window_scale_ = 0;
  static constexpr auto DESKTOP_SIZING = std::chrono::seconds(2);
  std::chrono::steady_clock::time_point desktop_sizes_until_{};
  // The game's pace as a replay counts it: a millisecond a poll, tones and pauses their length.
  std::int64_t pace_us_ = 0;
  std::int64_t last_taken_pace_us_ = 0;
  // While behind this, a waiting poll makes up for time slept instead of sleeping again; the
  // wall clock was last counted into it at counted_us_.
  std::int64_t caught_up_us_ = 0;
  std::int64_t counted_us_ = 0;
  bool worked_ = false;  // polled outside a wait since the wall clock was last counted
  std::int64_t key_ready_us_ = 0;
  std::int64_t last_service_us_ = 0;
  std::int64_t last_present_us_ = 0;
  std::int64_t tone_end_us_ = 0;
  std::uint64_t shown_revision_ = 0;
  bool notice_changed_ = false;
  bool companion_changed_ = false;
  bool window_changed_ = false;
  bool sound_opened_ = false;
  bool told_no_sound_ = false;
  bool closed_ = false;
};

// The window's own keys, in the order the panel lists them.
constexpr WindowKeyRow WINDOW_KEY_ROWS[] = {
    {.words = {"F1", "this panel on or off",
               "show or hide the panel of keys and moves beside the picture"},
     .key = SDLK_F1,
     .act = &SdlPlatform::switch_panel},
    {.words = {"F9", "sound off or on", "sound off or on"},
     .key = SDLK_F9,
     .act = &SdlPlatform::switch_sound},
    {.words = {"F10", "scanlines on or off",
               "scanlines on or off: a monitor's look over a picture of scale 3 or more"},
     .key = SDLK_F10,
     .act = &SdlPlatform::switch_scanlines},
    {.words = {"F12", "screenshot",
               "save a screenshot: a 4:3 picture named by date and time, in your pictures folder "
               "(else beside the saved game)"},
     .key = SDLK_F12,
     .act = &SdlPlatform::take_screenshot},
    {.words = {"Alt+Enter", "full screen / window", "full screen or window"},
     .key = SDLK_RETURN,
     .also = SDLK_KP_ENTER,
     .modifiers = KMOD_ALT,
     .act = &SdlPlatform::switch_fullscreen},
};

static_assert(std::ranges::none_of(WINDOW_KEY_ROWS, [](const WindowKeyRow& row) {
  return row.key == SDLK_UNKNOWN || row.act == nullptr;
}));

// A key held down repeats; the window acts on its first press only.
const WindowKeyRow* window_key_of(const SDL_KeyboardEvent& key) {
  if (key.type != SDL_KEYDOWN || key.repeat != 0) return nullptr;
  for (const WindowKeyRow& row : WINDOW_KEY_ROWS)
    if ((key.keysym.sym == row.key || (row.also != SDLK_UNKNOWN && key.keysym.sym == row.also)) &&
        (row.modifiers == 0 || (key.keysym.mod & row.modifiers) != 0))
      return &row;
  return nullptr;
}

const WindowKeyRow* window_key_named(const std::string& name) {
  for (const WindowKeyRow& row : WINDOW_KEY_ROWS)
    if (name == row.words.name) return &row;
  return nullptr;
}

}  // namespace

std::vector<WindowKeyHelp> window_keys() {
  std::vector<WindowKeyHelp> keys;
  for (const WindowKeyRow& row : WINDOW_KEY_ROWS) keys.push_back(row.words);
  return keys;
}

const std::vector<CompanionKey>& window_panel_keys() {
  static const std::vector<CompanionKey> keys = [] {
    std::vector<CompanionKey> listed;
    for (const WindowKeyRow& row : WINDOW_KEY_ROWS)
      listed.push_back({row.words.name, row.words.panel});
    return listed;
  }();
  return keys;
}

std::unique_ptr<Platform> make_sdl_platform(Files files, std::uint32_t seed,
                                            const WindowOptions& options) {
  return std::make_unique<SdlPlatform>(std::move(files), seed, options);
}

}  // namespace korvald
