// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
//
// Two games saving into one folder at once, and two windows rewriting one settings file: every
// save of each says "saved" and was, and the file holds one whole game (or one whole set of
// settings) at the end. KORVALD_WRITER_ROUNDS sets how many rounds (bench/two-writers.sh runs
// a hundred).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "backends/sdl/settings.h"
#include "game/saved_game.h"
#include "rules/screen_layout.h"
#include "test_support.h"

namespace korvald {
namespace {

namespace fs = std::filesystem;

constexpr int SAVES_PER_WRITER = 400;

int rounds() {
  const char* text = std::getenv("KORVALD_WRITER_ROUNDS");
  return text && std::atoi(text) > 0 ? std::atoi(text) : 3;
}

std::string content_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two children run `writer` side by side, started together; each exits with the number of its
// saves that failed (0 when every one was kept).
void run_two_writers(const std::function<int(int which)>& writer, int round) {
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::fflush(nullptr);
  pid_t children[2];
  for (int which = 0; which < 2; ++which) {
    children[which] = ::fork();
    ASSERT_NE(children[which], -1);
    if (children[which] == 0) {
      ::close(go[1]);
      char byte;
      if (::read(go[0], &byte, 1) != 0) ::_exit(255);  // the start: the pipe closed
      ::_exit(std::min(writer(which), 254));
    }
  }
  ::close(go[0]);
  ::close(go[1]);
  for (int which = 0; which < 2; ++which) {
    int status = 0;
    ASSERT_EQ(::waitpid(children[which], &status, 0), children[which]);
    ASSERT_TRUE(WIFEXITED(status)) << "writer " << which << " in round " << round;
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "writer " << which << " was refused saves in round " << round;
  }
}

State game_of_moves(int moves) {
  State s;
  s.move_number = static_cast<i16>(moves + 1);
  s.level_depth = 2;
  const int white[] = {5254, 7163, 6125, 4244}, black[] = {5755, 2836, 7776, 4745};
  for (int i = 1; i <= moves; ++i) {
    s.move_history[WHITE][i] = static_cast<i16>(white[i - 1]);
    s.move_history[BLACK][i] = static_cast<i16>(black[i - 1]);
  }
  return s;
}

TEST(TwoWriters, TwoGamesSavingIntoOneFolderEachKeepEverySave) {
  const State games[2] = {game_of_moves(1), game_of_moves(4)};
  const std::string texts[2] = {saved_game_text(games[0]), saved_game_text(games[1])};
  for (int round = 0; round < rounds(); ++round) {
    const fs::path dir = testing::fresh_temp_dir("two-games");
    run_two_writers(
        [&](int which) {
          testing::HeadlessGame h("", 1, dir);
          static_cast<State&>(h.game) = games[which];
          int refused = 0;
          for (int save = 0; save < SAVES_PER_WRITER; ++save) {
            save_game(h.game);
            // A save that works leaves the note's row empty.
            if (h.row(SAVE_NOTE_CELL.row) != std::string(Screen::COLUMNS, ' ')) {
              ++refused;
              erase_save_note(h.game);
            }
            if (content_of(dir / SAVED_GAME_FILE).empty()) ++refused;  // a save was lost
          }
          return refused;
        },
        round);
    const std::string text = content_of(dir / SAVED_GAME_FILE);
    EXPECT_TRUE(text == texts[0] || text == texts[1]) << "round " << round << ":\n" << text;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1) << "a new file left behind";
  }
}

TEST(TwoWriters, TwoWindowsRewritingTheSettingsEachKeepEveryRewrite) {
  const Settings chosen[2] = {{2, false, true, Renderer::software},
                              {5, true, false, Renderer::accelerated}};
  for (int round = 0; round < rounds(); ++round) {
    const fs::path dir = testing::fresh_temp_dir("two-windows");
    const fs::path path = dir / "korvald" / "korvald.cfg";
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "# my notes\n";
    run_two_writers(
        [&](int which) {
          SettingsFile file(path);
          int refused = 0;
          for (int save = 0; save < SAVES_PER_WRITER; ++save) refused += !file.save(chosen[which]);
          return refused;
        },
        round);
    const ParsedSettings kept = parse_settings(content_of(path));
    EXPECT_TRUE(kept.settings == chosen[0] || kept.settings == chosen[1]) << content_of(path);
    EXPECT_EQ(kept.ignored_lines, 0);
    EXPECT_EQ(content_of(path).rfind("# my notes\n", 0), 0u) << "the player's lines stay";
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), {}), 1);
  }
}

}  // namespace
}  // namespace korvald
