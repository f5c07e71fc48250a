// A settings file as any file could hold it: loaded, changed and kept again. What was kept loads
// back as it was kept, every line that names no setting survives the rewrite in its order, and a
// second rewrite changes nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "backends/sdl/settings.h"
#include "fuzz_support.h"
#include "platform/files.h"

using namespace korvald;

namespace {

// The lines that name no setting, in order.
std::string other_lines(std::string_view text) {
  constexpr std::string_view BLANKS = " \t\r";
  std::string kept;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const auto equals = line.find('=');
    std::string_view name = line.substr(0, equals);
    name.remove_prefix(std::min(name.size(), name.find_first_not_of(BLANKS)));
    name = name.substr(0, name.find_last_not_of(BLANKS) + 1);
    const bool names_setting = equals != std::string_view::npos &&
                               (name == "scale" || name == "fullscreen" || name == "mute" ||
                                name == "renderer" || name == "panel" || name == "tones" ||
                                name == "scanlines" || name == "scanlines_in_screenshots");
    if (!names_setting) kept.append(line).push_back('\n');
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the settings to keep; the rest is the file as it was.
  const int choice = data[0];
  const std::string_view before(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto dir = fuzzing::fresh_scratch_dir();
  fuzzing::write_file(dir / "korvald.cfg", before);

  SettingsFile file(dir / "korvald.cfg");
  Settings settings = file.load();
  settings.scale = choice % (MAX_SCALE + 1);
  settings.fullscreen = (choice & 16) != 0;
  settings.mute = (choice & 32) != 0;
  settings.renderer = (choice & 64) != 0 ? Renderer::accelerated : Renderer::software;
  settings.panel = (choice & 128) != 0;
  settings.tones = (choice & 8) != 0 ? ToneSound::raw : ToneSound::speaker;
  settings.scanlines = (choice & 4) != 0;
  settings.scanlines_in_screenshots = (choice & 2) != 0;
  if (!file.save(settings)) fuzzing::finding("the settings were not kept");

  const auto after = read_whole_file(dir / "korvald.cfg");
  if (!after.text) fuzzing::finding("the kept file cannot be read");
  if (parse_settings(*after.text).settings != settings)
    fuzzing::finding("the kept file loads other settings");
  if (!before.empty() && other_lines(*after.text) != other_lines(before))
    fuzzing::finding("a line that names no setting was lost or changed");
  if (settings_text(settings, *after.text) != *after.text)
    fuzzing::finding("a second rewrite changed the file");
  return 0;
}
