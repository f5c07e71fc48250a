#include "backends/sdl/settings.h"

#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "platform/number_format.h"

namespace korvald {

namespace {

constexpr const char* FILE_NAME = "korvald.cfg";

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
  if (name == "fullscreen" || name == "mute" || name == "panel") {
    const auto flag = yes_or_no(value);
    if (flag)
      (name == "mute"    ? settings.mute
       : name == "panel" ? settings.panel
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

ParsedSettings parse_settings(std::string_view text) {
  ParsedSettings parsed;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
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

std::string settings_text(const Settings& settings) {
  auto yes_no = [](bool flag) { return flag ? "yes" : "no"; };
  return std::string(
             "# KORVALD Chess keeps its window settings here. Options on the command line\n"
             "# override them for one run.\n") +
         "scale = " + (settings.scale == 0 ? "auto" : std::to_string(settings.scale)) + "\n" +
         "fullscreen = " + yes_no(settings.fullscreen) + "\n" + "mute = " + yes_no(settings.mute) +
         "\n" + "renderer = " + renderer_name(settings.renderer) + "\n" +
         "panel = " + yes_no(settings.panel) + "\n";
}

SettingsFile SettingsFile::locate() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return SettingsFile(std::filesystem::path(xdg) / "korvald" / FILE_NAME);
  const char* home = std::getenv("HOME");
  return SettingsFile(std::filesystem::path(home && *home ? home : ".") / ".config" / "korvald" /
                      FILE_NAME);
}

Settings SettingsFile::load() const {
  const Files folder({}, path_.parent_path());
  const std::optional<std::string> text = folder.read_saved(path_.filename().string());
  if (!text) return {};
  const ParsedSettings parsed = parse_settings(*text);
  if (parsed.ignored_lines > 0)
    std::fprintf(stderr, "korvald: ignored %d damaged or unknown line%s in %s\n",
                 parsed.ignored_lines, parsed.ignored_lines == 1 ? "" : "s", path_.c_str());
  return parsed.settings;
}

bool SettingsFile::save(const Settings& settings) const {
  const Files folder({}, path_.parent_path());
  if (folder.write_saved(path_.filename().string(), settings_text(settings))) return true;
  std::fprintf(stderr, "korvald: could not keep the settings in %s\n", path_.c_str());
  return false;
}

}  // namespace korvald
