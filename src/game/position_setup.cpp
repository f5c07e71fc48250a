#include "game/position_setup.h"

#include <string>

#include "display/board_drawing.h"
#include "game/text_screens.h"
#include "game/title_menu.h"
#include "rules/attacks.h"
#include "rules/position.h"
#include "rules/screen_layout.h"

namespace korvald {
namespace {

struct PieceAnswer {
  int key;
  PieceKind kind;
  const char* name;
};

constexpr PieceAnswer PIECE_ANSWERS[] = {
    {'B', BISHOP, "BISHOP"}, {'N', KNIGHT, "KNIGHT"}, {'K', KING, "KING"},
    {'Q', QUEEN, "QUEEN"},   {'R', ROOK, "ROOK"},     {'P', PAWN, "PAWN"},
};

[[noreturn]] void refuse(Game& g) {
  g.data_file_name = "KORVALD.SCI";
  show_text_screen(g);
  end_game(GameEnd::set_up_refused);
}

int await_key(Game& g) {
  int key;
  do key = g.platform.poll_key_waiting();
  while (key == NO_KEY);
  return key;
}

// "W", "B" or the space bar, small letters taken as capitals.
int await_colour_or_space(Game& g) {
  for (;;) {
    int key = await_key(g);
    g.screen().locate(SQUARE_ANSWER_CELL);
    if (key == 'w') key = 'W';
    if (key == 'b') key = 'B';
    if (key == 'W' || key == 'B' || key == ' ') return key;
  }
}

const PieceAnswer& await_piece(Game& g) {
  for (;;) {
    int key = await_key(g);
    // Small letters become capitals by subtracting 32, so 'n' (110) matches 'N' (78); a key
    // without an entry in the table is ignored and the wait goes on.
    if (key > 96) key -= 32;
    for (const auto& answer : PIECE_ANSWERS)
      if (answer.key == key) return answer;
  }
}

void ask_square(Game& g, int file, int rank) {
  const std::string question = std::string("What's in square ") + static_cast<char>(64 + file) +
                               "," + static_cast<char>(48 + rank) + "?";
  g.screen().print_at(SQUARE_QUESTION_CELL, question);
  tell(g, {GameNews::set_up_square, file, rank});
  const int colour_key = await_colour_or_space(g);
  g.screen().print_at(SQUARE_ANSWER_CELL, std::string(12, ' '));
  g.screen().locate(SQUARE_ANSWER_CELL);
  i16& square = g.board[1][rank][file];
  if (colour_key == ' ') {
    g.screen().print("OPEN SQUARE");
    g.screen().line_end();
    square = 0;
    return;
  }
  const bool white = colour_key == 'W';
  g.screen().print(white ? "WHITE " : "BLACK ");
  square = white ? 1 : -1;
  tell(g, {GameNews::set_up_piece, file, rank});
  const PieceAnswer& piece = await_piece(g);
  i16& king_file = white ? g.white_king_file[1] : g.black_king_file[1];
  i16& king_rank = white ? g.white_king_rank[1] : g.black_king_rank[1];
  if (piece.kind == KING && king_file != 0) refuse(g);
  g.screen().print(piece.name);
  g.screen().line_end();
  if (piece.kind == KING) {
    king_file = static_cast<i16>(file);
    king_rank = static_cast<i16>(rank);
  }
  square = static_cast<i16>(square * piece.kind);
  if (piece.kind == PAWN && (rank == 1 || rank == 8)) refuse(g);
}

// What every set-up game starts from: played from move 1, taken back and saved never, no tick.
void begin_set_up(Game& g) {
  g.position_set_up = 1;
  g.move_number = 1;
  g.tick_sound = 0;
  g.ply = 1;
}

// The last questions: the computer's side, which moves first, and the level; then the board.
Side finish_set_up(Game& g) {
  g.screen().clear();
  g.screen().print_at(COMPUTER_SIDE_QUESTION_CELL, "Do you wish the computer to play");
  g.screen().locate(COMPUTER_SIDE_CHOICES_CELL);
  g.screen().print("white (W) or black (B)?  ");
  tell(g, GameNews::set_up_side);
  for (;;) {
    const int key = await_key(g);
    if (key == 'W' || key == 'w')
      g.side_to_move = WHITE;
    else if (key == 'B' || key == 'b')
      g.side_to_move = BLACK;
    else
      continue;
    break;
  }
  // The side that does not move first must not stand in check.
  count_king_attackers(g, 3 - g.side_to_move);
  if (g.attacker_count != 0) refuse(g);
  g.screen().print(g.side_to_move == WHITE ? "WHITE" : "BLACK");
  g.screen().line_end();
  (g.side_to_move == WHITE ? g.white_is_computer : g.black_is_computer) = 1;
  tell(g, GameNews::set_up_taken);

  g.screen().print_at(LEVEL_QUESTION_CELL, "LEVEL? (0-9)");
  choose_level(g);
  tell(g, GameNews::board_drawing);
  g.screen().clear();
  draw_board(g);
  return g.side_to_move == BLACK ? BLACK : WHITE;
}

}  // namespace

Side set_up_position(Game& g) {
  begin_set_up(g);
  g.white_king_file[1] = 0;
  g.black_king_file[1] = 0;
  // A position set up by hand has no last move: no pawn has just stepped twice, so no capture en
  // passant is open to the side that moves first.
  g.last_from_file[1] = g.last_from_rank[1] = g.last_to_file[1] = g.last_to_rank[1] = 0;
  g.data_file_name = "KORVALD.SCP";
  show_text_screen(g);
  for (int file = 1; file <= 8; ++file)
    for (int rank = 1; rank <= 8; ++rank) ask_square(g, file, rank);
  if (g.white_king_file[1] == 0 || g.black_king_file[1] == 0) refuse(g);
  return finish_set_up(g);
}

Side set_up_given_position(Game& g, const State& given) {
  // The start menu's key 5, typed at once, would have drawn one number at its poll: the stream
  // stays where the same set-up by keys has it, to the board's last tone and the computer's ties.
  g.last_random = g.platform.random();
  begin_set_up(g);
  g.board[1] = given.board[1];
  copy_layer_facts(given, 1, g, 1);
  const Side first = finish_set_up(g);
  // An en passant chance belongs to the side the position has to move.
  if (first != given.side_to_move)
    g.last_from_file[1] = g.last_from_rank[1] = g.last_to_file[1] = g.last_to_rank[1] = 0;
  return first;
}

}  // namespace korvald
