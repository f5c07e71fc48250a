#include "platform/screenshots.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/png_capture.h"

namespace korvald {
namespace fs = std::filesystem;

namespace {

std::string home() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : ".";
}

fs::path config_home() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  return xdg && *xdg == '/' ? fs::path(xdg) : fs::path(home()) / ".config";
}

// "$HOME/Pictures" and the like, as the desktop's folder list writes them.
fs::path expand_home(std::string value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  if (value.starts_with("$HOME")) value = home() + value.substr(5);
  return value;
}

std::optional<fs::path> pictures_folder() {
  if (const char* named = std::getenv("XDG_PICTURES_DIR"); named && *named == '/') return named;
  std::ifstream list(config_home() / "user-dirs.dirs");
  for (std::string line; std::getline(list, line);) {
    const std::string key = "XDG_PICTURES_DIR=";
    if (line.starts_with(key)) return expand_home(line.substr(key.size()));
  }
  return std::nullopt;
}

std::string local_date_and_time() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[32] = "";
  if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
  return text;
}

}  // namespace

fs::path screenshot_folder(const Files& files) {
  std::error_code error;
  if (const auto pictures = pictures_folder(); pictures && fs::is_directory(*pictures, error))
    return *pictures;
  return files.save_dir();
}

SavedScreenshot save_screenshot(const Screen& screen, const Files& files, bool scanlines) {
  const fs::path folder = screenshot_folder(files);
  std::error_code error;
  fs::create_directories(folder, error);
  const std::string stem = "korvald-" + local_date_and_time();
  fs::path path = folder / (stem + ".png");
  for (int n = 2; fs::exists(path, error) && n < 100; ++n)
    path = folder / (stem + "-" + std::to_string(n) + ".png");
  const auto failure = write_picture_png(screen, path, scanlines);
  return {path, failure.value_or("")};
}

}  // namespace korvald
