#include "backends/sdl/settings.h"

#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "platform/number_format.h"

namespace korvald {

namespace {

constexpr const char* FILE_NAME = "korvald.cfg";

// Carriage returns count as blanks, so files with CRLF line ends parse too. Text of blanks alone
// gives an empty view; without that early return, substr would throw on npos.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::optional<bool> yes_or_no(std::string_view value) {
  if (value == "yes" || value == "on" || value == "true" || value == "1") return true;
  if (value == "no" || value == "off" || value == "false" || value == "0") return false;
  return std::nullopt;
}

// 0 is the stored form of "auto", so typed numbers are asked for from 1 up.
std::optional<int> scale_value(std::string_view value) {
  if (value == "auto") return 0;
  const auto scale = whole_number(value, 1, MAX_SCALE);
  if (!scale) return std::nullopt;
  return static_cast<int>(*scale);
}

// False when the line names no setting or gives it a value it cannot take.
bool apply_line(Settings& settings, std::string_view name, std::string_view value) {
  if (name == "scale") {
    const auto scale = scale_value(value);
    if (scale) settings.scale = *scale;
    return scale.has_value();
  }
  if (name == "renderer") {
    const auto renderer = renderer_named(value);
    if (renderer) settings.renderer = *renderer;
    return renderer.has_value();
  }
  if (name == "tones") {
    const auto sound = tone_sound_named(value);
    if (sound) settings.tones = *sound;
    return sound.has_value();
  }
  if (name == "fullscreen" || name == "mute" || name == "panel" || name == "scanlines" ||
      name == "scanlines_in_screenshots") {
    const auto flag = yes_or_no(value);
    if (flag)
      (name == "mute"                       ? settings.mute
       : name == "panel"                    ? settings.panel
       : name == "scanlines"                ? settings.scanlines
       : name == "scanlines_in_screenshots" ? settings.scanlines_in_screenshots
                                            : settings.fullscreen) = *flag;
    return flag.has_value();
  }
  return false;
}

}  // namespace

Settings SettingsOverride::applied_to(Settings settings) const {
  if (scale) settings.scale = *scale;
  if (fullscreen) settings.fullscreen = *fullscreen;
  if (mute) settings.mute = *mute;
  if (renderer) settings.renderer = *renderer;
  if (tones) settings.tones = *tones;
  if (scanlines) settings.scanlines = *scanlines;
  return settings;
}

std::optional<Renderer> renderer_named(std::string_view name) {
  if (name == "software") return Renderer::software;
  if (name == "accelerated") return Renderer::accelerated;
  return std::nullopt;
}

const char* renderer_name(Renderer renderer) {
  return renderer == Renderer::software ? "software" : "accelerated";
}

std::optional<ToneSound> tone_sound_named(std::string_view name) {
  if (name == "speaker") return ToneSound::speaker;
  if (name == "raw") return ToneSound::raw;
  return std::nullopt;
}

const char* tone_sound_name(ToneSound sound) {
  return sound == ToneSound::speaker ? "speaker" : "raw";
}

// Starts from the defaults and applies lines in order, so when a name occurs twice the last usable
// value wins.
ParsedSettings parse_settings(std::string_view text) {
  ParsedSettings parsed;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // The last line may lack a newline; npos + 1 wraps to 0, and substr(0) would then start the
    // same text over without end.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos ||
        !apply_line(parsed.settings, trimmed(line.substr(0, equals)),
                    trimmed(line.substr(equals + 1))))
      ++parsed.ignored_lines;
  }
  return parsed;
}

std::string settings_text(const Settings& settings, std::string_view previous) {
  auto yes_no = [](bool flag) { return flag ? "yes" : "no"; };
  struct Line {
    std::string_view name;
    std::string value;
    bool written = false;
  };
  Line lines[] = {{"scale", settings.scale == 0 ? "auto" : std::to_string(settings.scale)},
                  {"fullscreen", yes_no(settings.fullscreen)},
                  {"mute", yes_no(settings.mute)},
                  {"renderer", renderer_name(settings.renderer)},
                  {"panel", yes_no(settings.panel)},
                  {"tones", tone_sound_name(settings.tones)},
                  {"scanlines", yes_no(settings.scanlines)},
                  {"scanlines_in_screenshots", yes_no(settings.scanlines_in_screenshots)}};
  std::string text;
  if (previous.empty())
    text =
        "# KORVALD Chess keeps its window settings here. Options on the command line\n"
        "# override them for one run.\n";
  while (!previous.empty()) {
    const auto end = previous.find('\n');
    const std::string_view line = previous.substr(0, end);
    previous = end == std::string_view::npos ? std::string_view{} : previous.substr(end + 1);
    const std::string_view content = trimmed(line);
    const auto equals = content.find('=');
    Line* named = nullptr;
    if (!content.empty() && content.front() != '#' && equals != std::string_view::npos)
      for (Line& known : lines)
        if (trimmed(content.substr(0, equals)) == known.name) named = &known;
    if (named) {
      text += std::string(named->name) + " = " + named->value;
      if (line.ends_with('\r')) text += '\r';
      named->written = true;
    } else {
      text += line;
    }
    if (end != std::string_view::npos) text += '\n';
  }
  if (!text.empty() && text.back() != '\n') text += '\n';
  for (const Line& line : lines)
    if (!line.written) text += std::string(line.name) + " = " + line.value + "\n";
  return text;
}

SettingsFile SettingsFile::locate() { return SettingsFile(player_settings_folder() / FILE_NAME); }

Settings SettingsFile::load() {
  const WholeFile file = read_whole_file(path_);
  if (!file.text) {
    if (file.failure != ReadFailure::missing) leave_alone(file.reason);
    return {};
  }
  const ParsedSettings parsed = parse_settings(*file.text);
  if (parsed.ignored_lines > 0)
    report_to_player("ignored " + std::to_string(parsed.ignored_lines) +
                     " damaged or unknown line" + (parsed.ignored_lines == 1 ? "" : "s") + " in " +
                     utf8_from_path(path_));
  return parsed.settings;
}

void SettingsFile::leave_alone(const std::string& reason) {
  left_alone_ = true;
  report_to_player("cannot read the settings in " + utf8_from_path(path_) + " (" + reason +
                   "); the file is left alone");
}

bool SettingsFile::save(const Settings& settings) {
  if (left_alone_) return false;  // said once already
  const NameTarget behind = file_behind(path_);
  if (!behind.failure.empty()) {
    leave_alone(behind.failure);
    return false;
  }
  const std::filesystem::path& target = behind.path;
  // Read again: the file may have been edited while the game ran.
  const WholeFile current = read_whole_file(target);
  if (!current.text && current.failure != ReadFailure::missing) {
    leave_alone(current.reason);
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(target.parent_path(), error);
  const auto failure = replace_file(target, settings_text(settings, current.text.value_or("")));
  if (!failure) return true;
  report_to_player("could not keep the settings in " + utf8_from_path(target) + ": " + *failure);
  return false;
}

}  // namespace korvald
