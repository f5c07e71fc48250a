#pragma once
// Small helpers for the rules tests: a game over a platform nobody sits at, positions from FEN.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/quiet_platform.h"
#include "rules/fen.h"
#include "rules/game.h"

namespace korvald::testing {

inline constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A game on a quiet platform: keyboard polls see nothing, the clock stands still.
struct QuietGame {
  QuietPlatform platform;
  Game g{platform};

  explicit QuietGame(std::string_view fen = START_FEN) { load(fen); }
  void load(std::string_view fen) {
    const auto problem = load_fen(g, fen);
    ASSERT_FALSE(problem) << fen << ": " << *problem;
  }
};

// How running `f` ends the game, or nothing when it returns.
template <typename F>
std::optional<GameEnd> game_end_of(F&& f) {
  try {
    f();
  } catch (const GameEnded& ended) {
    return ended.reason;
  }
  return std::nullopt;
}

// The board part of a FEN as a layer, without any checks: expected results of moves.
inline BoardLayer layer_from_placement(std::string_view placement) {
  BoardLayer layer{};
  int rank = 8, file = 1;
  for (const char c : placement) {
    if (c == '/') {
      --rank;
      file = 1;
    } else if (c >= '1' && c <= '8') {
      file += c - '0';
    } else {
      static constexpr std::string_view KINDS = "pnbrqk";
      const bool white = c >= 'A' && c <= 'Z';
      const auto kind = static_cast<i16>(KINDS.find(static_cast<char>(white ? c + 32 : c)) + 1);
      layer[rank][file++] = white ? kind : static_cast<i16>(-kind);
    }
  }
  return layer;
}

// The board of a layer in FEN placement form, for readable failure messages.
inline std::string placement_of(const BoardLayer& layer) {
  std::string text;
  for (int rank = 8; rank >= 1; --rank) {
    int empty = 0;
    for (int file = 1; file <= 8; ++file) {
      const int code = layer[rank][file];
      if (code == 0) {
        ++empty;
        continue;
      }
      if (empty > 0) text += static_cast<char>('0' + empty);
      empty = 0;
      const char letter = "pnbrqk"[(code < 0 ? -code : code) - 1];
      text += code > 0 ? static_cast<char>(letter - 32) : letter;
    }
    if (empty > 0) text += static_cast<char>('0' + empty);
    if (rank > 1) text += '/';
  }
  return text;
}

// The move codes of a layer's list, in list order.
inline std::vector<int> move_codes(const State& s, int layer) {
  std::vector<int> codes;
  for (int n = 1; n <= s.move_count[layer]; ++n) codes.push_back(s.move_list[layer][n]);
  return codes;
}

}  // namespace korvald::testing
