#pragma once
// Shared set-up for the computer player's tests: a game on a platform nobody sits at, positions
// from FEN or placed piece by piece, and scripted random draws.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random_draws.h"
#include "platform/headless.h"
#include "rules/fen.h"
#include "rules/game.h"
#include "rules/position.h"

namespace korvald::testing {

// Never runs out of time while the computer thinks; a question at the game-over prompt ends the
// run with ProgramClosed at once.
class UnattendedPlatform : public HeadlessPlatform {
 public:
  explicit UnattendedPlatform(std::string data_dir = KORVALD_DATA_DIR, std::uint32_t seed = 1)
      : HeadlessPlatform(Files(data_dir, data_dir), seed, KeyScript{{}, std::int64_t{1} << 50}) {}
  int poll_key_waiting() override { throw ProgramClosed{}; }
};

struct GameOnTable {
  explicit GameOnTable(std::string data_dir = KORVALD_DATA_DIR, std::uint32_t seed = 1)
      : platform(std::move(data_dir), seed), g(platform) {
    g.tick_sound = 0;
  }
  UnattendedPlatform platform;
  Game g;
};

// Layer 1, side_to_move and move_number from a FEN.
inline void set_fen(State& s, std::string_view fen) {
  const auto problem = load_fen(s, fen);
  ASSERT_FALSE(problem) << *problem << " in " << fen;
}

// Pieces on one layer, e.g. "Pe7 nb8 Ke1": upper case White, lower case Black.
inline void place(State& s, int layer, std::string_view pieces) {
  constexpr std::string_view KINDS = "pnbrqk";
  for (std::size_t i = 0; i + 2 < pieces.size(); i += 4) {
    const char letter = pieces[i];
    const bool white = letter >= 'A' && letter <= 'Z';
    const int kind =
        static_cast<int>(KINDS.find(static_cast<char>(white ? letter + 32 : letter))) + 1;
    const int file = pieces[i + 1] - 'a' + 1, rank = pieces[i + 2] - '0';
    s.board[layer][rank][file] = static_cast<i16>(white ? kind : -kind);
  }
}

// Layer `layer` holds the position of layer 1 just after `mover` has moved there, as the search
// sees it on that layer.
inline void open_layer_after_move(Game& g, Side mover, int layer) {
  g.side_to_move = static_cast<i16>((layer % 2 == 0) == (mover == WHITE) ? WHITE : BLACK);
  for (g.ply = 2; g.ply <= layer; ++g.ply) copy_layer_down(g);
  g.ply = static_cast<i16>(layer);
  g.ply_side = mover;
}

// Hands out fixed values in order and counts them.
struct ScriptedDraws {
  std::vector<float> values;
  std::size_t used = 0;
  DrawRandom source() {
    return [this] {
      if (used >= values.size()) {
        ADD_FAILURE() << "more draws than scripted";
        return 0.0f;
      }
      return values[used++];
    };
  }
};

}  // namespace korvald::testing
