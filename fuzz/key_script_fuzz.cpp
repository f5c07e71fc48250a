// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// A --keys script as anyone could type it: parsed, and when it is short, the whole game played
// from it headless, in every mode the keys reach, for a bounded number of keyboard polls.

#include <cstddef>
#include <cstdint>
#include <string>

#include "backends/headless/headless.h"
#include "fuzz_support.h"
#include "game/turn_loop.h"

using namespace korvald;

namespace {

// The computer's thinking polls now and then (once per move generation, or every couple of
// thousand positions of the fast search), a person's wait once per virtual millisecond: each has
// its own allowance, and a game stops after a few moves. The deep levels (4 to 9) think too long
// for a fuzzer between two polls: a game at one of them stops when the computer begins to think.
constexpr std::int64_t THINKING_POLLS = 200;
constexpr std::int64_t WAITING_POLLS = 50'000;
constexpr int MOVES_PLAYED = 20;
constexpr int DEEPEST_LEVEL_DEPTH = 3;
constexpr std::size_t KEYS_PLAYED = 48;

// Ends the run after a fixed number of polls or moves, however long the game would go on.
class BoundedPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void watch(const Game& game) { game_ = &game; }
  int poll_key() override {
    if (!waiting_ && ++thinking_polls_ > THINKING_POLLS) throw ProgramClosed{};
    if (game_ != nullptr && (game_->move_number > MOVES_PLAYED || (!waiting_ && thinks_deep())))
      throw ProgramClosed{};
    return HeadlessPlatform::poll_key();
  }
  int poll_key_waiting() override {
    if (++waiting_polls_ > WAITING_POLLS) throw ProgramClosed{};
    waiting_ = true;
    const int key = HeadlessPlatform::poll_key_waiting();
    waiting_ = false;
    return key;
  }

 private:
  bool thinks_deep() const {
    return (game_->white_is_computer == 1 || game_->black_is_computer == 1) &&
           game_->level_depth > DEEPEST_LEVEL_DEPTH;
  }
  const Game* game_ = nullptr;
  bool waiting_ = false;
  std::int64_t thinking_polls_ = 0, waiting_polls_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto script = parse_key_script(std::string(reinterpret_cast<const char*>(data), size));
  if (!script) return 0;
  std::int64_t total_us = script->final_wait_us;
  for (const ScriptedKey& key : script->keys) {
    if (key.wait_us < 0) fuzzing::finding("a negative wait");
    total_us += key.wait_us;
  }
  if (script->final_wait_us < 0 || total_us > std::int64_t{10'000'000} * 1'000'000)
    fuzzing::finding("waits past the cap");
  if (script->keys.size() > KEYS_PLAYED) return 0;

  const auto dir = fuzzing::fresh_scratch_dir();
  BoundedPlatform platform(Files(KORVALD_DATA_DIR, dir), 1, *script);
  Game g(platform);
  platform.watch(g);
  try {
    program_start(g);
  } catch (const ProgramClosed&) {
  }
  return 0;
}
