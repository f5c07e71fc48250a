// A game saving over and over is killed at random moments: after every kill the saved game is
// one of the two complete games it was writing, and nothing planted beside it was written to.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "game/saved_game.h"
#include "test_support.h"

namespace korvald {
namespace {

namespace fs = std::filesystem;

std::string content_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

ino_t inode_of(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

void wait_for_a_new_save(const fs::path& path, ino_t old_save) {
  for (int wait = 0; wait < 10'000 && inode_of(path) == old_save; ++wait) ::usleep(1000);
}

class SavingUnderKill : public ::testing::Test {
 protected:
  void SetUp() override {
    // A short game and a long one, so that a partial file of either would show.
    short_game_.move_number = 3;
    short_game_.level_depth = 3;
    short_game_.black_is_computer = 1;
    short_game_.move_history[1][1] = 5254;
    short_game_.move_history[2][1] = 5755;
    short_game_.move_history[1][2] = 7163;
    short_game_.move_history[2][2] = 2836;
    const auto long_text = Files(KORVALD_TEST_FIXTURES, "").read_data("sixteen_promotions.gam");
    ASSERT_TRUE(long_text);
    const auto long_saved = parse_saved_game(*long_text);
    ASSERT_TRUE(long_saved);
    take_saved_items(long_game_, *long_saved);
  }

  // Saves the two games in turn until killed.
  [[noreturn]] void save_for_ever(const fs::path& dir) {
    testing::HeadlessGame h("", 1, dir);
    for (bool long_one = false;; long_one = !long_one) {
      static_cast<State&>(h.game) = long_one ? long_game_ : short_game_;
      save_game(h.game);
    }
  }

  // How long one save takes here, so that the kills fall all over it.
  std::int64_t save_duration_us(const fs::path& dir) {
    testing::HeadlessGame h("", 1, dir);
    static_cast<State&>(h.game) = long_game_;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) save_game(h.game);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    fs::remove(dir / SAVED_GAME_FILE);
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() / 5 + 1;
  }

  State short_game_, long_game_;
};

TEST_F(SavingUnderKill, EveryKillLeavesOneWholeGameAndNothingWrittenThroughALink) {
  const fs::path dir = testing::fresh_temp_dir("kill");
  const fs::path saved_path = dir / SAVED_GAME_FILE;
  const fs::path victim = dir / "victim.txt";
  std::ofstream(victim) << "precious";
  const std::string short_text = saved_game_text(short_game_);
  const std::string long_text = saved_game_text(long_game_);

  std::mt19937 random(7);
  std::uniform_int_distribution<std::int64_t> delay_us(0, 4 * save_duration_us(dir) + 500);
  int kills = 0, leftovers = 0;
  for (int round = 0; round < 48; ++round) {
    const bool planted = round % 3 == 0;
    const ino_t old_save = inode_of(saved_path);
    // The child waits until its own new file's name is known and, every third round, someone
    // has planted a link there.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      char byte;
      ::close(go[1]);
      if (::read(go[0], &byte, 1) != 1) ::_exit(1);
      save_for_ever(dir);
    }
    ::close(go[0]);
    const fs::path temporary =
        dir / (std::string(SAVED_GAME_FILE) + ".new-" + std::to_string(child));
    if (planted) fs::create_symlink(victim, temporary);
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    ::close(go[1]);
    // Over a planted link, the kill comes once a save has gone past it.
    if (planted) wait_for_a_new_save(saved_path, old_save);
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";
    ++kills;

    EXPECT_EQ(content_of(victim), "precious") << "after kill " << kills;
    struct stat info {};
    if (::lstat(temporary.c_str(), &info) == 0) {
      ++leftovers;  // the next writer clears it, its writer being gone
      EXPECT_TRUE(S_ISREG(info.st_mode)) << "a link is left to be followed after kill " << kills;
    }
    if (!fs::exists(saved_path)) continue;  // killed before the first save was complete
    const std::string text = content_of(saved_path);
    EXPECT_TRUE(text == short_text || text == long_text) << "a partial save after kill " << kills;
    const auto saved = parse_saved_game(text);
    ASSERT_TRUE(saved) << "after kill " << kills;
    EXPECT_TRUE(record_replays_legally(*saved)) << "after kill " << kills;
  }
  EXPECT_TRUE(fs::exists(saved_path));
  // The last kill's leftover at most: each writer clears those of writers that are gone.
  int beside = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    beside += entry.path().filename().string().starts_with(std::string(SAVED_GAME_FILE) + ".new");
  EXPECT_LE(beside, 1);
  RecordProperty("kills", kills);
  RecordProperty("temporary_files_left", leftovers);
}

}  // namespace
}  // namespace korvald
