// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
//
// The computer against itself at one level, headless through the whole program, with the CPU
// time and the page faults of every computer move: from the moment it starts to think to the
// move played. One line a move:
//   game SEED move N CPU_US FAULTS
// bench/side-by-side.sh builds this same file against two builds and compares them.
//
//   move-times LEVEL FIRST_SEED GAMES MAX_MOVES

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "backends/headless/headless.h"
#include "game/turn_loop.h"

namespace {

using namespace korvald;

struct GameOver {};

// Types "3" (the computer against itself), "1" and the level at the menu, then nobody types.
class SelfPlay : public HeadlessPlatform {
 public:
  SelfPlay(Files files, std::uint32_t seed, int level, int max_moves)
      : HeadlessPlatform(std::move(files), seed,
                         KeyScript{{{'3', 0}, {'1', 0}, {'0' + level, 0}}, std::int64_t{1} << 50}),
        max_moves_(max_moves) {}
  void watch(const Game& game) { game_ = &game; }
  int poll_key() override {
    if (game_ != nullptr && game_->move_number > max_moves_) throw GameOver{};
    return HeadlessPlatform::poll_key();
  }
  int poll_key_waiting() override {
    if (!keys_left()) throw GameOver{};
    return HeadlessPlatform::poll_key_waiting();
  }

 private:
  const Game* game_ = nullptr;
  int max_moves_;
};

std::int64_t thread_cpu_us() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
}

long thread_faults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

class MoveTimer : public GameWatcher {
 public:
  explicit MoveTimer(std::uint32_t seed) : seed_(seed) {}
  void told(const Game&, const GameNewsItem& item) override {
    if (item.news == GameNews::computer_to_move) {
      start_us_ = thread_cpu_us();
      start_faults_ = thread_faults();
      thinking_ = true;
    } else if (item.news == GameNews::move_played && thinking_) {
      thinking_ = false;
      std::printf("game %u move %d %lld %ld\n", seed_, ++moves_,
                  static_cast<long long>(thread_cpu_us() - start_us_),
                  thread_faults() - start_faults_);
    }
  }

 private:
  std::uint32_t seed_;
  bool thinking_ = false;
  std::int64_t start_us_ = 0;
  long start_faults_ = 0;
  int moves_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("Usage: move-times LEVEL FIRST_SEED GAMES MAX_MOVES\n", stderr);
    return 2;
  }
  const int level = std::atoi(argv[1]);
  const auto first_seed = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
  const int games = std::atoi(argv[3]), max_moves = std::atoi(argv[4]);
  const Files files = Files::locate(argv[0]);
  for (int i = 0; i < games; ++i) {
    const std::uint32_t seed = first_seed + static_cast<std::uint32_t>(i);
    SelfPlay platform(files, seed, level, max_moves);
    Game g(platform);
    platform.watch(g);
    MoveTimer timer(seed);
    g.watcher = &timer;
    try {
      program_start(g);
    } catch (const GameOver&) {
    }
    std::fflush(stdout);
  }
  return 0;
}
