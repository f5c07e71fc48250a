#pragma once
// The player's window settings, kept between runs in $XDG_CONFIG_HOME/korvald/korvald.cfg
// (default ~/.config/korvald/korvald.cfg; on Windows %APPDATA%\korvald\korvald.cfg). The
// defaults are the game as it always was.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/speaker.h"

namespace korvald {

enum class Renderer { software, accelerated };

struct Settings {
  int scale = 0;  // whole-number scale of the 4:3 picture; 0 picks one that fits the desktop
  bool fullscreen = false;
  bool mute = false;
  Renderer renderer = Renderer::software;
  bool panel = false;  // the companion's panel beside the picture (F1)
  ToneSound tones = ToneSound::speaker;
  bool scanlines = false;                 // the monitor's look over the picture
  bool scanlines_in_screenshots = false;  // and in F12's pictures while it is shown
  friend bool operator==(const Settings&, const Settings&) = default;
};

constexpr int MAX_SCALE = 16;

// Changes asked for on the command line, for one run only.
struct SettingsOverride {
  std::optional<int> scale;
  std::optional<bool> fullscreen, mute, scanlines;
  std::optional<Renderer> renderer;
  std::optional<ToneSound> tones;

  Settings applied_to(Settings settings) const;
};

struct ParsedSettings {
  Settings settings;
  int ignored_lines = 0;  // damaged or unknown lines, left at their defaults
};

// Lines of "name = value"; blank lines and lines starting with '#' are skipped.
ParsedSettings parse_settings(std::string_view text);
// The file's text for these settings. The lines of `previous`, the file as it was, stay as they
// are (comments, blank lines, lines of other versions of the game) except those naming a
// setting, which take its value; settings it does not name are added at its end.
std::string settings_text(const Settings& settings, std::string_view previous = {});

std::optional<Renderer> renderer_named(std::string_view name);
const char* renderer_name(Renderer renderer);
std::optional<ToneSound> tone_sound_named(std::string_view name);
const char* tone_sound_name(ToneSound sound);

// The settings file on disk.
class SettingsFile {
 public:
  explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}
  // korvald.cfg in the player's settings folder (player_settings_folder).
  static SettingsFile locate();

  // The kept settings, or the defaults when there is no file. A file with damaged or unknown
  // lines gives one warning on stderr; those lines keep their defaults. A file that is there but
  // cannot be read (no right to read it, a pipe, a folder, a link to nothing or to a device)
  // gives one warning too, and is left alone for the rest of the run: the player's file is
  // never replaced by defaults the game only fell back on.
  Settings load();
  // Keeps the settings in the file. A link (as dotfile managers make) is followed: the file it
  // leads to is replaced, by a new file written beside it and renamed over it, and the link
  // stays. False, with a warning on stderr, when the file could not be written or was left
  // alone.
  bool save(const Settings& settings);

  const std::filesystem::path& path() const { return path_; }
  // True once the file could not be read: it is not written in this run.
  bool left_alone() const { return left_alone_; }

 private:
  void leave_alone(const std::string& reason);

  std::filesystem::path path_;
  bool left_alone_ = false;
};

}  // namespace korvald
