#pragma once
// The player's window settings, kept between runs in $XDG_CONFIG_HOME/korvald/korvald.cfg
// (default ~/.config/korvald/korvald.cfg). The defaults are the game as it always was.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvald {

enum class Renderer { software, accelerated };

struct Settings {
  int scale = 0;  // whole-number scale of the 4:3 picture; 0 picks one that fits the desktop
  bool fullscreen = false;
  bool mute = false;
  Renderer renderer = Renderer::software;
  bool panel = false;  // the companion's panel beside the picture (F1)
  friend bool operator==(const Settings&, const Settings&) = default;
};

constexpr int MAX_SCALE = 16;

// Changes asked for on the command line, for one run only.
struct SettingsOverride {
  std::optional<int> scale;
  std::optional<bool> fullscreen, mute;
  std::optional<Renderer> renderer;

  Settings applied_to(Settings settings) const;
};

struct ParsedSettings {
  Settings settings;
  int ignored_lines = 0;  // damaged or unknown lines, left at their defaults
};

// Lines of "name = value"; blank lines and lines starting with '#' are skipped.
ParsedSettings parse_settings(std::string_view text);
std::string settings_text(const Settings& settings);

std::optional<Renderer> renderer_named(std::string_view name);
const char* renderer_name(Renderer renderer);

// The settings file on disk.
class SettingsFile {
 public:
  explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}
  // $XDG_CONFIG_HOME/korvald/korvald.cfg, else ~/.config/korvald/korvald.cfg.
  static SettingsFile locate();

  // The kept settings, or the defaults when there is no file. A file with damaged or unknown
  // lines gives one warning on stderr; those lines keep their defaults.
  Settings load() const;
  // False, with a warning on stderr, when the file could not be written.
  bool save(const Settings& settings) const;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace korvald
