/*
 * Plays the move held in the from/to entries of layer ply directly onto that layer's board.
 * make_move reads both squares first; castling and en passant then write the board themselves,
 * while the rest, promotion included, ends in one shared plain step. Painting and the promotion
 * question belong to layer 1 alone, so deeper layers change silently. Legality is not tested here:
 * the entries must already hold a move that may be played.
 */
#include "moves/move_execution.h"

#include "display/board_drawing.h"
#include "game/clocks.h"

namespace korvald {
namespace {

constexpr int QUESTION_ROW = 22, QUESTION_COLUMN = 13;

void redraw_pair(Game& g, SquarePainter paint, int first_file) {
  // The rank is not passed in but taken from draw_rank, so a square of the wanted rank must have
  // been painted just before by a painter that sets it.
  const int rank = g.draw_rank;
  paint(g, first_file, rank);
  paint(g, first_file + 1, rank);
}

int promotion_answer(int key) {
  switch (key) {
    case 'Q':
    case 'q':
      return QUEEN;
    case 'N':
    case 'n':
      return KNIGHT;
    case 'B':
    case 'b':
      return BISHOP;
    case 'R':
    case 'r':
      return ROOK;
    default:
      // EMPTY stands for "not an answer" and makes the question come again.
      return EMPTY;
  }
}

// The rook's move onto its own king's square: king and rook change places toward the rook.
void castle(Game& g, SquarePainter paint, int rook_file, int king_square_code) {
  const int p = g.ply;
  BoardLayer& layer = g.board[p];
  const bool black = king_square_code == -KING;
  const int home_rank = black ? 8 : 1, sign = black ? -1 : 1;

  layer[home_rank][rook_file] = EMPTY;
  layer[home_rank][5] = EMPTY;
  if (p == 1) {
    if (black) {
      paint(g, 5, home_rank);
      paint(g, rook_file, home_rank);
    } else {
      paint(g, rook_file, home_rank);
      paint(g, 5, home_rank);
    }
  }
  // File 1 means queenside and any other file kingside: a rook from h1 (file 8) puts the king on
  // file 7 and itself on file 6, one from a1 gives files 3 and 4.
  const bool queenside = rook_file == 1;
  const int king_file = queenside ? 3 : 7, new_rook_file = queenside ? 4 : 6;
  layer[home_rank][king_file] = static_cast<i16>(KING * sign);
  layer[home_rank][new_rook_file] = static_cast<i16>(ROOK * sign);
  // Relies on the two paints above having left draw_rank at the home rank.
  if (p == 1) redraw_pair(g, paint, queenside ? 3 : 6);

  if (black) {
    black_king_moved(g);
    g.black_king_file[p] = static_cast<i16>(king_file);
    g.black_king_rank[p] = static_cast<i16>(home_rank);
  } else {
    white_king_moved(g);
    g.white_king_file[p] = static_cast<i16>(king_file);
    g.white_king_rank[p] = static_cast<i16>(home_rank);
  }
}

}  // namespace

void make_move(Game& g) { make_move(g, draw_square); }

void make_move(Game& g, SquarePainter paint) {
  const int p = g.ply;
  const int ff = g.from_file[p], fr = g.from_rank[p], tf = g.to_file[p], tr = g.to_rank[p];
  BoardLayer& layer = g.board[p];
  const int mover = layer[fr][ff], target = layer[tr][tf];
  const int mover_kind = mover < 0 ? -mover : mover;
  const int target_kind = target < 0 ? -target : target;

  // Stays true when the piece on the from-square still has to be carried to the to-square below.
  bool plain = true;
  if (mover_kind == KING) {
    if (mover == KING)
      white_king_moved(g);
    else
      black_king_moved(g);
  } else if (mover_kind == PAWN && ff != tf && target_kind == EMPTY) {
    // En passant: the passed pawn stands beside the from-square.
    layer[tr][tf] = static_cast<i16>(mover);
    layer[fr][ff] = EMPTY;
    // A white pawn going e5 to d6 has tr 6, so the passed pawn is on rank 5; a black one going e4
    // to d3 has tr 3, so it is on rank 4.
    const int passed_rank = tr == 3 ? 4 : 5;
    layer[passed_rank][tf] = EMPTY;
    if (p == 1) {
      paint(g, tf, passed_rank);
      paint(g, ff, fr);
      paint(g, tf, tr);
    }
    plain = false;
  } else if (target_kind == KING) {
    // Any other piece onto a king's square is castling of that king's side, as coded.
    castle(g, paint, ff, target);
    plain = false;
  } else if (mover_kind == PAWN && (tr == 1 || tr == 8)) {
    // Deeper layers and the computer's own pawns get a queen without a question.
    int kind = QUEEN;
    const bool computer_promotes =
        (tr == 8 && g.white_is_computer == 1) || (tr == 1 && g.black_is_computer == 1);
    if (p == 1 && !computer_promotes) kind = ask_promotion_piece(g);
    // The new piece replaces the pawn on the from-square, and the plain step then moves it like
    // any other; Black's pieces are negative.
    layer[fr][ff] = static_cast<i16>(tr == 8 ? kind : -kind);
  }

  if (plain) {
    layer[tr][tf] = layer[fr][ff];
    layer[fr][ff] = EMPTY;
    if (p == 1) {
      paint(g, ff, fr);
      paint(g, tf, tr);
    }
  }

  g.last_from_file[p] = static_cast<i16>(ff);
  g.last_from_rank[p] = static_cast<i16>(fr);
  g.last_to_file[p] = static_cast<i16>(tf);
  g.last_to_rank[p] = static_cast<i16>(tr);
  // The board is read after the move. After castling the to-square is the king's old, now empty
  // square, so neither branch runs and the king squares set by castle stand.
  if (layer[tr][tf] == KING) {
    g.white_king_file[p] = static_cast<i16>(tf);
    g.white_king_rank[p] = static_cast<i16>(tr);
  } else if (layer[tr][tf] == -KING) {
    g.black_king_file[p] = static_cast<i16>(tf);
    g.black_king_rank[p] = static_cast<i16>(tr);
  }
}

// Only a king move loses castling; a rook that leaves its corner and returns may castle again.
// Deliberate: the game has always played this way.
void white_king_moved(State& s) {
  // The flags are kept per layer, so a king move tried on a deeper layer leaves the castling
  // rights of layer 1 alone.
  s.white_kingside_castle_lost[s.ply] = 1;
  s.white_queenside_castle_lost[s.ply] = 1;
}

void black_king_moved(State& s) {
  s.black_kingside_castle_lost[s.ply] = 1;
  s.black_queenside_castle_lost[s.ply] = 1;
}

void redraw_kingside_pair(Game& g) { redraw_pair(g, draw_square, 6); }
void redraw_queenside_pair(Game& g) { redraw_pair(g, draw_square, 3); }

int ask_promotion_piece(Game& g) {
  static constexpr char QUESTION[] = "B, N, R, or Q?";
  static constexpr char ERASER[] = "              ";  // as wide as the question
  static_assert(sizeof QUESTION == sizeof ERASER);
  for (;;) {
    g.screen().print_at(QUESTION_ROW, QUESTION_COLUMN, QUESTION);
    int key;
    do {
      key = g.platform.poll_key_waiting();
      update_clock(g);  // the side to move keeps its clock running while it thinks
      g.screen().locate(QUESTION_ROW, QUESTION_COLUMN);
    } while (key == NO_KEY);
    g.key_text.assign(1, static_cast<char>(key));
    // Erased after any key, valid or not; a wrong one brings the question back on the next pass.
    g.screen().print_at(QUESTION_ROW, QUESTION_COLUMN, ERASER);
    if (const int kind = promotion_answer(key); kind != EMPTY) return kind;
  }
}

}  // namespace korvald
