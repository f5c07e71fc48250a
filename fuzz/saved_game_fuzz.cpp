// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// The saved game as any file could hold it: read and checked, compared with the exhaustive
// check of its record, and resumed onto the board when it is usable.

#include <cstddef>
#include <cstdint>
#include <string>

#include "backends/headless/headless.h"
#include "fuzz_support.h"
#include "game/saved_game.h"
#include "record_oracle.h"

using namespace korvald;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto saved = parse_saved_game(text);
  const bool usable = saved && record_replays_legally(*saved);
  if (saved) {
    const auto expected = fuzzing::exhaustive_verdict(replayed_moves(*saved), 2000);
    if (expected && *expected != usable)
      fuzzing::finding("the record check and the exhaustive one differ");
  }

  // Menu key 6: the game reads the file itself, checks it and resumes, or stays at the menu.
  const auto dir = fuzzing::fresh_scratch_dir();
  fuzzing::write_file(dir / SAVED_GAME_FILE, text);
  HeadlessPlatform platform(Files(dir, dir), 1, KeyScript{});
  Game g(platform);
  bool resumed = false;
  try {
    resumed = load_game(g);
  } catch (const ProgramClosed&) {
    resumed = true;  // a person's promotion asks its question again, and nobody answers
  }
  if (resumed != usable) fuzzing::finding("resuming disagrees with the check");
  return 0;
}
