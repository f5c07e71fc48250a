#pragma once
// What the game flow tells whoever sits beside the screen (the companion panel): the moment it
// waits at and the events a player could miss. Hearing it never changes the game: a watcher
// only reads the state it is shown, and the game runs the same with or without one.

#include <string>

namespace korvald {

struct Game;

enum class GameNews {
  // Moments: what the game waits for now.
  title,             // the title, while the opening book is read
  start_menu,        // keys 1 to 6, Escape
  monitor_question,  // 1 or 2, Escape
  level_question,    // a digit, Escape
  board_drawing,     // nothing: the board is drawn square by square
  set_up_square,     // W, B or the space bar for the square asked (file, rank)
  set_up_piece,      // the piece on the square asked, its colour already on layer 1
  set_up_side,       // which side the computer plays
  move_first_key,    // a move's file letter, or a command key
  move_from_rank,    // the squares typed so far stand in the layer-1 move entries
  move_to_file,
  move_to_rank,
  promotion_question,  // which piece the pawn becomes
  computer_to_move,    // the computer of side_to_move thinks
  game_over_prompt,    // another game?
  // Events.
  game_started,   // every variable at its start value: a fresh program
  board_set,      // layer 1 holds the start position, drawn afresh (new game or replay)
  set_up_taken,   // layer 1 holds the set-up position; side_to_move moves first
  move_played,    // the move in the layer-1 entries has been played by the side to move
  move_replayed,  // the same, as the record is played back
  move_refused,   // the person's move in the layer-1 entries is not legal
  game_saved,
  save_failed,       // `detail`: why, as the note on the screen says
  save_not_offered,  // "M" in a game that cannot be saved
  taken_back,
  take_back_not_offered,  // "X" where no full move can be taken back
  game_resumed,           // the saved game replayed, ready to go on
  no_saved_game,          // menu key 6 found nothing to resume
  saved_game_unusable,
  saved_game_unreadable,  // `detail`: what stands under the name, or why it cannot be read
  clock_changed,          // the side to move's clock string shows a new second
  game_ended,             // why: `end`
};

enum class GameEnd;

// One piece of news and what belongs to it.
struct GameNewsItem {
  GameNews news;
  int file = 0, rank = 0;  // set_up_square, set_up_piece: the square asked for
  GameEnd end{};           // game_ended
  std::string detail{};    // save_failed, saved_game_unreadable
};

class GameWatcher {
 public:
  virtual ~GameWatcher() = default;
  virtual void told(const Game& g, const GameNewsItem& item) = 0;
};

}  // namespace korvald
