#pragma once
// The whole game state: the board layers, the per-layer facts, the move lists, the game record
// and every setting of the game flow. Names and 1-based indexes follow the game's own tables.

#include <cassert>
#include <cstdint>
#include <string>

namespace korvald {

using i16 = std::int16_t;

// A table indexed from 1 to N; index 0 exists but is never used.
template <typename T, int N>
struct Table {
  T item[N + 1]{};
  constexpr T& operator[](int i) {
    assert(i >= 1 && i <= N);
    return item[i];
  }
  constexpr const T& operator[](int i) const {
    assert(i >= 1 && i <= N);
    return item[i];
  }
  static constexpr int size() { return N; }
  friend bool operator==(const Table&, const Table&) = default;
};

constexpr int LAYER_COUNT = 8;
constexpr int MOVE_LIST_CAPACITY = 79;  // not 80: the 80th legal move overwrites entry 79
constexpr int HISTORY_CAPACITY = 300;
constexpr int BOOK_CAPACITY = 120;

// Piece codes: positive White, negative Black.
enum PieceKind : i16 { EMPTY = 0, PAWN = 1, KNIGHT = 2, BISHOP = 3, ROOK = 4, QUEEN = 5, KING = 6 };
enum Side : i16 { WHITE = 1, BLACK = 2 };
constexpr Side other_side(Side side) { return side == WHITE ? BLACK : WHITE; }
// Layer 1 holds the game's position; the moves of the side to move are listed and tried on layer
// 2, the root of every search, and the search's replies go on from layer 3.
constexpr int ROOT_LAYER = 2;

// The entry a further legal move takes in a list that holds `count`: the next one, or entry 79
// again once the list is full (deliberate: each legal move past the 79th overwrites the last).
constexpr int list_entry_for_next_move(int count) {
  return count == MOVE_LIST_CAPACITY ? MOVE_LIST_CAPACITY : count + 1;
}

using BoardLayer = Table<Table<i16, 8>, 8>;  // [rank][file]
using PerLayer = Table<i16, LAYER_COUNT>;
using MoveTable = Table<Table<i16, MOVE_LIST_CAPACITY>, LAYER_COUNT>;

// What the start menu asks for and the saved game keeps: who plays which side, the level and the
// monitor.
struct GameSettings {
  i16 white_is_computer = 0, black_is_computer = 0;
  i16 level_depth = 0, level_odd = 0;
  i16 monitor_choice = 0;
  friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

// The opening book: its 120 records and how far the game has followed it.
struct OpeningBook {
  i16 book_active = 1, book_node = 1;
  Table<i16, BOOK_CAPACITY> book_value, book_link;
};

// What a generation and the evaluation on its layer still need after a deeper search: the
// candidate being tried, the square being scored (also the mate test's probe) and its piece.
struct GenerationFrame {
  i16 cand_from_file = 0, cand_from_rank = 0, cand_to_file = 0, cand_to_rank = 0;
  i16 probe_file = 0, probe_rank = 0;
  i16 eval_piece = 0;
};

// The groups above are parts of the state, their members named as the game names them, so that
// each can be kept or handed on in one assignment.
struct State : GameSettings, OpeningBook, GenerationFrame {
  // Board layers: 1 the game position, 2 the trial layer and search root, 3 to 8 the search.
  Table<BoardLayer, LAYER_COUNT> board;

  // Per-layer facts of the position held in each layer.
  PerLayer white_king_file, white_king_rank, black_king_file, black_king_rank;
  PerLayer white_kingside_castle_lost, white_queenside_castle_lost;
  PerLayer black_kingside_castle_lost, black_queenside_castle_lost;
  PerLayer last_from_file, last_from_rank, last_to_file, last_to_rank;

  // The move being made on each layer.
  PerLayer from_file, from_rank, to_file, to_rank;

  // Move lists of layers 2 to 8.
  PerLayer move_count;
  MoveTable move_list, move_score;

  // The game record: [side][move number].
  Table<Table<i16, HISTORY_CAPACITY>, 2> move_history;

  // Game variables.
  i16 side_to_move = WHITE;
  i16 move_number = 0;
  i16 ply = 0;
  i16 ply_side = WHITE;
  i16 move_code = 0;

  // Interface variables of the rules engine (the probe square and the candidate are in the
  // GenerationFrame).
  i16 attacker_count = 0;
  i16 least_white_attacker = 0, least_black_attacker = 0;
  i16 eval_score = 0;
  i16 list_only = 0;
  i16 any_move_probe = 0;

  // Flags of the game flow (the settings are the GameSettings).
  i16 move_found = 1;
  i16 tick_sound = 1;
  i16 position_set_up = 0;
  std::string white_clock = "00:00:00", black_clock = "00:00:00";
  std::string data_file_name = "KORVALD.OB2";
  float last_random = 0.0f;

  // Drawing scratch.
  i16 draw_colour = 0, draw_file = 0, draw_rank = 0, anchor_x = 0, anchor_y = 0;

  // Search and evaluation.
  i16 reply_max = 0, reply_min = 0;
};

}  // namespace korvald
