#pragma once
// A fresh game over the headless backend for each test.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/headless.h"
#include "rules/game.h"

namespace korvald::testing {

inline std::filesystem::path fresh_temp_dir(const std::string& name) {
  static int made = 0;
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("korvald-test-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The headless platform and a game on it, with the shipped data and a private save folder.
struct HeadlessGame {
  explicit HeadlessGame(const std::string& keys = "", std::uint32_t seed = 5489,
                        std::filesystem::path save_dir = fresh_temp_dir("save"))
      : platform(Files(KORVALD_DATA_DIR, std::move(save_dir)), seed, *parse_key_script(keys)),
        game(platform) {}

  Screen& screen() { return platform.screen(); }
  std::string row(int r) const {
    std::string text;
    for (int c = 1; c <= Screen::COLUMNS; ++c) text += platform_screen().text_at(r, c);
    return text;
  }
  const Screen& platform_screen() const { return const_cast<HeadlessPlatform&>(platform).screen(); }

  HeadlessPlatform platform;
  Game game;
};

}  // namespace korvald::testing
