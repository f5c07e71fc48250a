#pragma once
// Games in Portable Game Notation: the saved game written out for other chess programs, and a
// PGN file read back move by move with the game's own rules.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/algebraic_notation.h"
#include "game/chess_position.h"
#include "game/saved_game.h"

namespace korvald {

// The saved game as one PGN game: the seven-tag roster, the time each side's clock shows in a
// comment, the moves, "*" (a saved game is always in progress). A castling that only the game's
// own rule allows carries a comment saying so. The reason when the record does not replay.
struct PgnText {
  std::optional<std::string> text;
  std::string problem;
};
PgnText saved_game_pgn(const SavedGame& saved);

// Every game of a PGN text replayed from its start (or its SetUp/FEN position) with the game's
// rules, read piece by piece as it comes, so that a collection of any size takes the memory of
// one move: each game is checked as soon as its moves are read. The main line is played;
// variations, comments and annotation glyphs are passed over as PGN readers do, and a byte-order
// mark before the text is skipped. Tells one line per game, "game N: M half-moves, RESULT" (and
// how many variations were skipped), and notes, as it goes; stops at the first move or tag that
// cannot be read or played, or at a byte that is not text, naming its line and column.
class PgnChecker {
 public:
  explicit PgnChecker(std::function<void(const std::string& line)> tell) : tell_(std::move(tell)) {}

  // The next piece of the text; false once a problem stopped the reading.
  bool read(std::string_view piece);
  // The text has ended: the last game is checked. The problem, if any.
  std::optional<std::string> finish();

  // A tag or a move longer than this is refused: no real one comes near it.
  static constexpr std::size_t MAX_TOKEN = 65536;

 private:
  enum class Place {
    between,
    token,
    tag_name,
    tag_value,
    tag_value_escape,
    tag_end,
    comment,
    line_comment,
    variation,  // inside parentheses, as deep as `variation_depth_`
    variation_comment,
    variation_line_comment
  };

  void take_counted(char c);
  void release_held_bytes();
  void take(char c);
  bool is_text(char c) const;
  void end_token();
  void end_tag();
  void play(const std::string& token);
  void open_game();
  void close_game(const std::string& result);
  void refuse(const std::string& problem);
  std::string game_name() const { return "game " + std::to_string(games_ + 1); }

  std::function<void(const std::string&)> tell_;
  Place place_ = Place::between;
  std::string token_, tag_name_;
  bool open_ = false;  // a game has begun: a tag or a token was read
  int games_ = 0;
  int half_moves_ = 0;
  int variations_ = 0;  // skipped in the game being read
  int variation_depth_ = 0;
  // Where the next byte stands, and how much of a byte-order mark the text began with.
  int line_ = 1, column_ = 1;
  bool at_start_ = true;
  std::size_t mark_bytes_ = 0;
  ChessPosition position_{CastlingRule::game};
  std::optional<std::string> problem_;
};

// A whole PGN text checked at once: the lines told and the problem.
struct PgnCheck {
  std::vector<std::string> lines;
  std::optional<std::string> problem;
};
PgnCheck check_pgn(std::string_view text);

}  // namespace korvald
