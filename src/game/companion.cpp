// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "game/companion.h"

#include <cstdlib>
#include <string>

#include "display/board_drawing.h"
#include "game/algebraic_notation.h"
#include "game/saved_game.h"
#include "rules/level.h"
#include "rules/position.h"

namespace korvald {
namespace {

// The event texts spell this limit out as move 300, so the two must change together.
constexpr int LAST_RECORDED_MOVE = HISTORY_CAPACITY;

// Any value other than BLACK reads as White.
const char* side_name(int side) { return side == BLACK ? "Black" : "White"; }

// A file or rank outside 1 to 8 is left out. The headings use this for a half-typed move: file 5
// with rank 0 gives "E".
std::string square_text(int file, int rank) {
  std::string text;
  if (file >= 1 && file <= 8) text += static_cast<char>('A' + file - 1);
  if (rank >= 1 && rank <= 8) text += static_cast<char>('0' + rank);
  return text;
}

bool computer_plays(const Game& g, int side) {
  return (side == BLACK ? g.black_is_computer : g.white_is_computer) == 1;
}

bool any_computer(const Game& g) { return g.white_is_computer == 1 || g.black_is_computer == 1; }

// Take-back and saving rebuild the game from its record, which a set-up game does not start from.
bool record_rebuilds_game(const Game& g) { return g.position_set_up != 1; }

// On move 1 there is no full move to take back, and beyond the record's capacity the game could
// not be rebuilt.
bool take_back_offered(const Game& g) {
  return record_rebuilds_game(g) && g.move_number > 1 && g.move_number <= LAST_RECORDED_MOVE;
}

const std::vector<CompanionKey> START_MENU_KEYS = {
    {"1", "you play White"},
    {"2", "you play Black"},
    {"3", "the computer plays itself"},
    {"4", "two players, one keyboard"},
    {"5", "set up a position"},
    {"6", "resume the saved game"},
    {"Esc", "end; then N quits"},
};

const std::vector<CompanionKey> MONITOR_KEYS = {
    {"1", "colour monitor"},
    {"2", "monochrome monitor"},
    {"Esc", "end; then N quits"},
};

// Each key of its own, so that a panel taken as a key pad has one to press for each level.
const std::vector<CompanionKey> LEVEL_KEYS = {
    {"0 1 2 3 4", "levels, 0 quickest"},
    {"5 6 7 8 9", "to 9, the strongest"},
    {"Esc", "end; then N quits"},
};

const std::vector<CompanionKey> SET_UP_SQUARE_KEYS = {
    {"W", "a white piece"},
    {"B", "a black piece"},
    {"Space", "an empty square"},
};

const std::vector<CompanionKey> SET_UP_PIECE_KEYS = {
    {"K", "king"}, {"Q", "queen"}, {"R", "rook"}, {"B", "bishop"}, {"N", "knight"}, {"P", "pawn"},
};

const std::vector<CompanionKey> SET_UP_SIDE_KEYS = {
    {"W", "White, which moves first"},
    {"B", "Black, which moves first"},
};

const std::vector<CompanionKey> PROMOTION_KEYS = {
    {"Q", "queen"},
    {"R", "rook"},
    {"B", "bishop"},
    {"N", "knight"},
};

const std::vector<CompanionKey> GAME_OVER_KEYS = {
    {"Y", "another game (1 too)"},
    {"N", "quit (any other key too)"},
};

const CompanionKey TICK_KEY = {"S", "clock tick on or off"};

// For a game without a legal move, `position` must already hold the last move, so that its side to
// move is the one named from the Game.
std::string game_end_text(const Game& g, GameEnd end, const ChessPosition& position) {
  switch (end) {
    case GameEnd::escape:
      return "The game was ended with Esc";
    case GameEnd::no_legal_move:
      return position.in_check()
                 ? std::string(side_name(g.side_to_move)) + " is checkmated"
                 : std::string("Stalemate: ") + side_name(g.side_to_move) + " has no legal move";
    case GameEnd::set_up_refused:
      return "The position was refused; the screen says why";
    case GameEnd::move_number_limit:
      return "The game ran out of move numbers";
  }
  return "The game is over";
}

// The pieces of one side on a board layer, the king first and the pawns last, each kind with
// its squares from a1 on: "White: king g1, rooks a1 f1, pawns f2 g2 h2".
std::string pieces_in_words(const BoardLayer& layer, int side) {
  static constexpr const char* NAMES[][2] = {
      {"", ""},          {"pawn", "pawns"},   {"knight", "knights"}, {"bishop", "bishops"},
      {"rook", "rooks"}, {"queen", "queens"}, {"king", "kings"}};
  std::string text = side_name(side);
  text += ':';
  bool any = false;
  for (int kind = KING; kind >= PAWN; --kind) {
    const int code = side == WHITE ? kind : -kind;
    std::string squares;
    int count = 0;
    for (int file = 1; file <= 8; ++file)
      for (int rank = 1; rank <= 8; ++rank)
        if (layer[rank][file] == code) {
          squares += ' ';
          squares += static_cast<char>('a' + file - 1);
          squares += static_cast<char>('0' + rank);
          ++count;
        }
    if (count == 0) continue;
    text += any ? ", " : " ";
    text += NAMES[kind][count > 1 ? 1 : 0] + squares;
    any = true;
  }
  if (!any) text += " no pieces";
  return text + ".";
}

}  // namespace

// The game and its platform both keep a pointer to this object, so it must stay at its address
// while registered, and the Game must outlive it.
Companion::Companion(Game& g) : game_(g) {
  g.watcher = this;
  g.platform.set_listener(this);
}

Companion::~Companion() {
  // Another watcher may have taken the place since; it is then left alone.
  if (game_.watcher == this) game_.watcher = nullptr;
  game_.platform.set_listener(nullptr);
}

// The order matters: publish shows what heard has just stored.
void Companion::told(const Game& g, const GameNewsItem& item) {
  heard(g, item);
  publish(g);
}

// This call brings no Game, so the one given at construction is used. The moment is unchanged and
// only the event is new.
void Companion::screenshot_taken(const std::filesystem::path& folder, bool saved) {
  set_event((saved ? "Screenshot saved in " : "Screenshot not saved: cannot write in ") +
            folder.string());
  publish(game_);
}

void Companion::heard(const Game& g, const GameNewsItem& item) {
  const std::string saved_place = g.platform.place_of_saved(SAVED_GAME_FILE);
  switch (item.news) {
    case GameNews::title:
    case GameNews::start_menu:
    case GameNews::monitor_question:
    case GameNews::level_question:
    case GameNews::board_drawing:
    case GameNews::set_up_side:
    case GameNews::move_first_key:
    case GameNews::move_from_rank:
    case GameNews::move_to_file:
    case GameNews::move_to_rank:
    case GameNews::promotion_question:
    case GameNews::computer_to_move:
    case GameNews::game_over_prompt:
      moment_ = item.news;
      break;
    case GameNews::set_up_square:
    case GameNews::set_up_piece:
      moment_ = item.news;
      asked_file_ = item.file;
      asked_rank_ = item.rank;
      break;
    case GameNews::game_started:
      moves_.clear();
      board_shown_ = false;
      event_.clear();
      break;
    case GameNews::board_set:
      position_.set_start();
      moves_.clear();
      board_shown_ = true;
      break;
    case GameNews::set_up_taken:
      position_.take_layer(g);
      moves_.clear();
      board_shown_ = true;
      break;
    case GameNews::move_played:
      record_move(g, true);
      break;
    case GameNews::move_replayed:
      record_move(g, false);
      break;
    case GameNews::move_refused:
      set_event(square_text(g.from_file[1], g.from_rank[1]) +
                square_text(g.to_file[1], g.to_rank[1]) + " is not a legal move");
      break;
    case GameNews::game_saved:
      set_event("Game saved in " + saved_place);
      break;
    case GameNews::save_failed:
      set_event(g.move_number > LAST_RECORDED_MOVE
                    ? "Game not saved: past move 300"
                    : "Game not saved: cannot write " + saved_place + ": " + item.detail);
      break;
    case GameNews::save_not_offered:
      set_event("Game not saved: a game begun from a set-up cannot be saved");
      break;
    case GameNews::taken_back:
      set_event(std::string("Took back a full move: ") + side_name(g.side_to_move) +
                " to play move " + std::to_string(g.move_number));
      break;
    case GameNews::take_back_not_offered:
      set_event(!record_rebuilds_game(g) ? "No take-back in a game begun from a set-up"
                : g.move_number <= 1     ? "Nothing to take back yet"
                                         : "No take-back after move 300");
      break;
    case GameNews::game_resumed:
      set_event(std::string("Resumed the saved game: ") + side_name(g.side_to_move) +
                " to play move " +
                std::to_string(g.side_to_move == BLACK ? g.move_number : g.move_number + 1));
      break;
    case GameNews::no_saved_game:
      set_event("No saved game in " + saved_place);
      break;
    case GameNews::saved_game_unusable:
      set_event("The saved game in " + saved_place + " cannot be used");
      break;
    case GameNews::saved_game_unreadable:
      set_event("The saved game " + saved_place + " cannot be read: " + item.detail);
      break;
    case GameNews::clock_changed:
      break;
    case GameNews::game_ended:
      set_event(game_end_text(g, item.end, position_));
      break;
  }
}

// The move in the layer-1 entries, just made there, into the list of moves and the followed
// position. A pawn that reached its last rank became what now stands there.
void Companion::record_move(const Game& g, bool played) {
  const int code = encode_move_code(g.from_file[1], g.from_rank[1], g.to_file[1], g.to_rank[1]);
  const int arrived = std::abs(g.board[1][g.to_rank[1]][g.to_file[1]]);
  const Side mover = position_.side_to_move();
  const int number = played ? g.move_number : position_.move_number();
  std::string text;
  if (const auto move = position_.find_code(code, arrived)) {
    text = san(position_, *move);
    position_.play(*move);
  } else {
    // Never expected: follow the game's own board again from here.
    text = square_text(g.from_file[1], g.from_rank[1]) + square_text(g.to_file[1], g.to_rank[1]);
    State after = g;
    after.side_to_move = other_side(mover);
    position_.take_layer(after);
  }
  moves_.push_back({number, mover == WHITE, text});
  if (played) set_event(std::string(side_name(mover)) + " played " + text);
}

void Companion::set_event(std::string event) {
  event_ = std::move(event);
  // The number makes a repeated event count as new: the same illegal move refused twice gives the
  // same text, and without the number publish would see no change.
  ++event_number_;
}

// The heading, keys and notes of the moment the game waits at.
void Companion::describe_moment(const Game& g) {
  CompanionText& t = text_;
  t.keys.clear();
  t.notes.clear();
  t.squares_typed = moment_ == GameNews::move_first_key || moment_ == GameNews::move_from_rank ||
                    moment_ == GameNews::move_to_file || moment_ == GameNews::move_to_rank;
  t.white_at_bottom = white_at_bottom(g);
  const std::string side = side_name(g.side_to_move);
  const std::string typed_from = square_text(g.from_file[1], 0);
  switch (moment_) {
    case GameNews::title:
      t.heading = "KORVALD Chess";
      t.notes = {"The start menu follows."};
      break;
    case GameNews::start_menu:
      t.heading = "Start menu";
      t.keys = START_MENU_KEYS;
      break;
    case GameNews::monitor_question:
      t.heading = "Which monitor?";
      t.keys = MONITOR_KEYS;
      break;
    case GameNews::level_question:
      t.heading = "Which level?";
      t.keys = LEVEL_KEYS;
      break;
    case GameNews::board_drawing:
      t.heading = "Drawing the board";
      t.notes = {"Wait for it: a key typed now may be lost."};
      break;
    case GameNews::set_up_square:
      t.heading = "Set-up: what is on " + square_text(asked_file_, asked_rank_) + "?";
      t.keys = SET_UP_SQUARE_KEYS;
      t.notes = {"Squares go A1 to A8, then B1 to B8, and on to H8. Esc does not work here."};
      break;
    case GameNews::set_up_piece: {
      const bool white = g.board[1][asked_rank_][asked_file_] > 0;
      t.heading = "Set-up: " + std::string(white ? "white" : "black") + " piece on " +
                  square_text(asked_file_, asked_rank_) + "?";
      t.keys = SET_UP_PIECE_KEYS;
      break;
    }
    case GameNews::set_up_side:
      t.heading = "Set-up: the computer plays";
      t.keys = SET_UP_SIDE_KEYS;
      break;
    case GameNews::move_first_key: {
      const bool against_computer = any_computer(g) && !computer_plays(g, g.side_to_move);
      t.heading = (against_computer ? "Your move (" + side + ")" : side + " to move") +
                  (position_.in_check() ? ", in check" : "");
      t.keys.push_back({"A-H 1-8", "a move, as E2E4"});
      if (any_computer(g))
        t.keys.push_back(
            {"+ -", "level up, down (now " + std::to_string(level_of(g).digit()) + ")"});
      t.keys.push_back(TICK_KEY);
      if (take_back_offered(g)) t.keys.push_back({"X", "take back a full move"});
      if (record_rebuilds_game(g)) t.keys.push_back({"M", "save the game"});
      t.keys.push_back({"Esc", "end the game"});
      t.notes = {"Castling: the rook onto its king, H1E1."};
      break;
    }
    case GameNews::move_from_rank:
      t.heading = side + "'s move: " + typed_from;
      t.keys = {{"1-8", "rank of the piece's square"}, TICK_KEY};
      t.notes = {"A move once begun must be finished; a wrong one is refused."};
      break;
    case GameNews::move_to_file:
      t.heading = side + "'s move: " + square_text(g.from_file[1], g.from_rank[1]) + "-";
      t.keys = {{"A-H", "file of the target square"}, TICK_KEY};
      break;
    case GameNews::move_to_rank:
      t.heading = side + "'s move: " + square_text(g.from_file[1], g.from_rank[1]) + "-" +
                  square_text(g.to_file[1], 0);
      t.keys = {{"1-8", "rank of the target square"}, TICK_KEY};
      break;
    case GameNews::promotion_question:
      t.heading = "Promotion: the pawn becomes";
      t.keys = PROMOTION_KEYS;
      break;
    case GameNews::computer_to_move:
      t.heading = side + " (computer) is thinking";
      t.keys = {{"Esc", "end the game"}, TICK_KEY};
      break;
    case GameNews::game_over_prompt:
      t.heading = "Game over: another game?";
      t.keys = GAME_OVER_KEYS;
      break;
    default:
      break;
  }
}

std::string Companion::position_words() const {
  if (!board_shown_ && moment_ != GameNews::set_up_square && moment_ != GameNews::set_up_piece &&
      moment_ != GameNews::set_up_side)
    return "There is no board on the screen yet.";
  const Game& g = game_;
  std::string text = pieces_in_words(g.board[1], WHITE) + " " + pieces_in_words(g.board[1], BLACK);
  if (!moves_.empty()) {
    const CompanionMove& last = moves_.back();
    text += " Last move: " + std::to_string(last.number) + (last.white ? ". " : "... ") + last.san +
            ".";
  }
  if (moment_ == GameNews::game_over_prompt)
    text += " The game is over.";
  else if (board_shown_)
    text += std::string(" ") + side_name(g.side_to_move) + " to move.";
  return text;
}

void Companion::publish(const Game& g) {
  // The old text is kept for comparison, because describe_moment changes text_ in place.
  const CompanionText before = text_;
  describe_moment(g);
  text_.moves = moves_;
  if (board_shown_) {
    text_.white_clock = g.white_clock;
    text_.black_clock = g.black_clock;
  } else {
    text_.white_clock.clear();
    text_.black_clock.clear();
  }
  text_.event = event_;
  text_.event_number = event_number_;
  // The platform is called only for a real change, so news that alters nothing visible costs no
  // redrawing.
  if (!(text_ == before)) game_.platform.show_companion(text_);
}

}  // namespace korvald
