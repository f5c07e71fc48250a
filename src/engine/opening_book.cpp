// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "engine/opening_book.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/data_reader.h"
#include "rules/compact_board.h"
#include "rules/position.h"

namespace korvald {
namespace {

constexpr int KING_PAWN_OPENING = 5254;
constexpr float KING_PAWN_BOOK_SWITCH_DRAW = 0.7f;
// Keeps the chosen reply inside the node even where r times n rounds up to n; the last reply of
// a node becomes slightly less likely than the others.
constexpr float REPLY_SCALE = 0.999f;

// The next number of a book file: it must be there and fit 16 bits.
i16 next_book_number(DataReader& reader) {
  if (const std::optional<int> number = reader.next_number()) return static_cast<i16>(*number);
  if (reader.at_end()) throw DataFileError{"Input past end"};
  throw DataFileError{"Bad number"};
}

bool is_record(int index) { return index >= 1 && index <= BOOK_CAPACITY; }

// The entries of node p as the first record and the count, when they all lie in the book.
struct NodeEntries {
  int first, count;
};
std::optional<NodeEntries> node_entries(const State& s, int node) {
  if (!is_record(node)) return std::nullopt;
  const int first = s.book_value[node], count = s.book_link[node];
  if (count < 1 || !is_record(first) || !is_record(first + count - 1)) return std::nullopt;
  return NodeEntries{first, count};
}

// At Black's first move the book is chosen by White's first move and one draw.
void choose_book_file(Game& g, int white_move, const DrawRandom& draw) {
  const float r = draw();
  g.last_random = r;
  if (white_move != KING_PAWN_OPENING) {
    g.data_file_name = OTHER_OPENINGS_BOOK_FILE;
    load_opening_book(g);
  } else if (r >= KING_PAWN_BOOK_SWITCH_DRAW) {
    g.data_file_name = KING_PAWN_BOOK_FILE;
    load_opening_book(g);
  }
}

// The last entry of the node that expects White's move, or 0.
int find_white_move(const State& s, const NodeEntries& node, int white_move) {
  int found = 0;
  for (int i = node.first; i < node.first + node.count; ++i)
    if (s.book_value[i] == white_move) found = i;
  return found;
}

// Whether the reply is a move code of Black's pieces on the game's board by the rules. Whether
// it leaves Black's king attacked is not asked here: the turn's trial refuses such a reply, as it
// always has.
bool black_may_make(const State& s, int code) {
  const std::optional<CompactMove> reply = compact_move_of(code);
  CompactBoard board;
  return reply && board_from_layer(s, 1, board) && is_candidate(board, BLACK, *reply);
}

bool leave_book(State& s) {
  s.book_active = 0;
  return false;
}

}  // namespace

void load_opening_book(Game& g) {
  WholeFile file = g.platform.files().load_data(g.data_file_name);
  if (!file.text) throw DataFileError{data_file_problem(file.failure)};
  DataReader reader(std::move(*file.text));
  Table<i16, BOOK_CAPACITY> values, links;
  for (int i = 1; i <= BOOK_CAPACITY; ++i) {
    values[i] = next_book_number(reader);
    links[i] = next_book_number(reader);
  }
  g.book_value = values;
  g.book_link = links;
}

bool book_reply(Game& g) { return book_reply(g, platform_draws(g)); }

bool book_reply(Game& g, const DrawRandom& draw) {
  const int white_move = encode_move_code(g.last_from_file[1], g.last_from_rank[1],
                                          g.last_to_file[1], g.last_to_rank[1]);
  if (g.move_number == 1) choose_book_file(g, white_move, draw);

  // A place that points outside the book ends it, as a line that runs out does.
  const auto expected = node_entries(g, g.book_node);
  if (!expected) return leave_book(g);
  const int found = find_white_move(g, *expected, white_move);
  if (found == 0) return leave_book(g);
  const auto replies = node_entries(g, g.book_link[found]);
  if (!replies) return leave_book(g);

  const float r = draw();
  // In single precision: r times n first, then the scale.
  int k = static_cast<int>(std::floor(r * static_cast<float>(replies->count) * REPLY_SCALE));
  if (k > replies->count - 1) k = replies->count - 1;
  if (k < 0) k = 0;
  const int reply = replies->first + k;
  if (!black_may_make(g, g.book_value[reply])) return leave_book(g);

  // A reply without a following node is the last book move and is still played.
  if (g.book_link[reply] == 0) g.book_active = 0;
  g.book_node = g.book_link[reply];
  g.ply = 1;
  decode_move_code(g, g.book_value[reply]);
  return true;
}

}  // namespace korvald
