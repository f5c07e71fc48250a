// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// What the tests share: fresh folders, a game on the headless keyboard, a game nobody sits at,
// positions from FEN or placed piece by piece, and scripted random draws.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/headless/headless.h"
#include "engine/random_draws.h"
#include "rules/compact_board.h"
#include "rules/fen.h"
#include "rules/game.h"
#include "rules/generation.h"
#include "rules/move_making.h"
#include "rules/position.h"

namespace korvald::testing {

inline constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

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

// No keys ever come and time never runs out; a question that waits for a person ends the run
// with ProgramClosed at once.
class UnattendedPlatform : public HeadlessPlatform {
 public:
  explicit UnattendedPlatform(const std::string& data_dir, std::uint32_t seed)
      : HeadlessPlatform(Files(data_dir, data_dir), seed, KeyScript{{}, std::int64_t{1} << 50}) {}
  int poll_key_waiting() override { throw ProgramClosed{}; }
};

// The folder a QuietGame reads its data files from, when not the shipped one.
struct DataDir {
  std::string path = KORVALD_DATA_DIR;
};

// A game nobody sits at: the rules, the search and the book run on it, nothing is asked. The
// clock tick is off. Layer 1 is empty, or holds the given FEN.
struct QuietGame {
  explicit QuietGame(DataDir data = {}, std::uint32_t seed = 1)
      : platform(data.path, seed), g(platform) {
    g.tick_sound = 0;
  }
  explicit QuietGame(std::string_view fen) : QuietGame() { load(fen); }

  void load(std::string_view fen) {
    const auto problem = load_fen(g, fen);
    ASSERT_FALSE(problem) << fen << ": " << *problem;
  }

  UnattendedPlatform platform;
  Game g;
};

// Layer 1, side_to_move and move_number from a FEN.
inline void set_fen(State& s, std::string_view fen) {
  const auto problem = load_fen(s, fen);
  ASSERT_FALSE(problem) << *problem << " in " << fen;
}

// Pieces on one layer, e.g. "Pe7 nb8 Ke1": the letter (upper case White) and the square.
inline void place(State& s, int layer, std::string_view pieces) {
  constexpr std::string_view KINDS = "pnbrqk";
  std::istringstream words{std::string(pieces)};
  std::string word;
  while (words >> word) {
    const char letter = word[0];
    const bool white = letter >= 'A' && letter <= 'Z';
    const int kind =
        static_cast<int>(KINDS.find(static_cast<char>(white ? letter + 32 : letter))) + 1;
    s.board[layer][word[2] - '0'][word[1] - 'a' + 1] = static_cast<i16>(white ? kind : -kind);
  }
}

// The board part of a FEN as a layer: expected results of moves.
inline BoardLayer layer_from_placement(std::string_view placement) {
  BoardLayer layer{};
  const auto problem = read_placement(placement, layer);
  EXPECT_FALSE(problem) << placement << ": " << *problem;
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

// Layer `layer` as the compact board, whatever stands on it (board_from_layer asks for one
// king a side): the squares, the kings where there are any, the castle-lost flags, the last move.
inline CompactBoard compact_board_of(const State& s, int layer) {
  CompactBoard b;
  if (board_from_layer(s, layer, b)) return b;
  b = CompactBoard{};
  for (int file = 1; file <= 8; ++file)
    for (int rank = 1; rank <= 8; ++rank) {
      const int piece = s.board[layer][rank][file];
      b.squares[square_index(file, rank)] = static_cast<std::int8_t>(piece);
      if (piece == KING) b.white_king = static_cast<std::int8_t>(square_index(file, rank));
      if (piece == -KING) b.black_king = static_cast<std::int8_t>(square_index(file, rank));
    }
  return b;
}

// The legal moves of `side` on the compact board, as move codes in list order.
inline std::vector<int> compact_board_list(const CompactBoard& b, Side side) {
  std::vector<int> codes;
  for (const CompactMove m : legal_move_list(b, side)) codes.push_back(move_code(m));
  return codes;
}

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

// Layer `layer` holds the position of layer 1 just after `mover` has moved there, as the search
// sees it on that layer.
inline void open_layer_after_move(Game& g, Side mover, int layer) {
  g.side_to_move = static_cast<i16>((layer % 2 == 0) == (mover == WHITE) ? WHITE : BLACK);
  for (g.ply = 2; g.ply <= layer; ++g.ply) copy_layer_down(g);
  g.ply = static_cast<i16>(layer);
  g.ply_side = mover;
}

// A small generator of its own, so the positions never change with a library.
struct Lcg {
  std::uint32_t state;
  std::uint32_t next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  float unit() { return static_cast<float>(next()) / 16777216.0f; }
};

// Set-ups as a player may make them, with many pieces of one kind at random places (of every
// kind but the king at random for kind 0): long lists of candidates, full lists of legal moves,
// checks and mates everywhere.
inline State crowded_set_up(Lcg& random, int kind) {
  State s;
  const auto free_square = [&](int lowest_rank, int highest_rank) {
    for (;;) {
      const int file = 1 + static_cast<int>(random.next() % 8);
      const int rank =
          lowest_rank + static_cast<int>(random.next() % (highest_rank - lowest_rank + 1));
      if (s.board[1][rank][file] == EMPTY) return std::pair{file, rank};
    }
  };
  for (const int king : {+KING, -KING}) {
    const auto [file, rank] = free_square(1, 8);
    s.board[1][rank][file] = static_cast<i16>(king);
    (king > 0 ? s.white_king_file : s.black_king_file)[1] = static_cast<i16>(file);
    (king > 0 ? s.white_king_rank : s.black_king_rank)[1] = static_cast<i16>(rank);
  }
  const int pieces = 12 + static_cast<int>(random.next() % 30);
  for (int i = 0; i < pieces; ++i) {
    const int piece = kind != 0 ? kind : PAWN + static_cast<int>(random.next() % QUEEN);
    const auto [file, rank] = piece == PAWN ? free_square(2, 7) : free_square(1, 8);
    s.board[1][rank][file] = static_cast<i16>(random.next() % 3 == 0 ? -piece : piece);
  }
  s.side_to_move = random.next() % 2 == 0 ? WHITE : BLACK;
  s.move_number = static_cast<i16>(1 + random.next() % 20);
  s.position_set_up = 1;
  return s;
}

// The position and how it was reached, for the failure message.
struct Sample {
  State position;
  std::string moves;
  int pieces = 0;
};

inline int piece_count(const State& s) {
  int count = 0;
  for (int rank = 1; rank <= 8; ++rank)
    for (int file = 1; file <= 8; ++file) count += s.board[1][rank][file] != EMPTY;
  return count;
}

// Positions from games of random legal moves from the start, the same for the same seed: every
// fifth position from half-move `first_kept` on, in games of up to `longest` half-moves.
inline std::vector<Sample> random_game_positions(int wanted, std::uint32_t seed, int first_kept,
                                                 int longest) {
  QuietGame quiet;
  Game& g = quiet.g;
  Lcg random{seed};
  std::vector<Sample> samples;
  while (static_cast<int>(samples.size()) < wanted) {
    g.reset_state();
    set_start_position(g);
    g.side_to_move = WHITE;
    g.move_number = 1;
    g.white_is_computer = g.black_is_computer = 1;  // promotions to a queen without a question
    g.position_set_up = 1;
    g.tick_sound = 0;
    std::string moves;
    const int length = first_kept + static_cast<int>(random.next() % (longest - first_kept + 1));
    for (int half_move = 1; half_move <= length; ++half_move) {
      if (!list_legal_moves(g)) break;  // mate or stalemate: this game is over
      const int code = g.move_list[2][1 + static_cast<int>(random.next() % g.move_count[2])];
      moves += std::to_string(code) + ' ';
      g.ply = 1;
      decode_move_code(g, code);
      make_move(g);
      if (g.side_to_move == BLACK) ++g.move_number;
      g.side_to_move = g.side_to_move == WHITE ? BLACK : WHITE;
      if (half_move >= first_kept && (half_move % 5 == 0 || half_move == length)) {
        Sample sample{g, moves, 0};
        sample.position.list_only = 0;
        sample.pieces = piece_count(sample.position);
        samples.push_back(std::move(sample));
        if (static_cast<int>(samples.size()) == wanted) break;
      }
    }
  }
  return samples;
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
