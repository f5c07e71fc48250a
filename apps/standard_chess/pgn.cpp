#include "standard_chess/pgn.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/printable_text.h"
#include "rules/level.h"

namespace korvald {
namespace {

// A line may hold exactly this many characters, its newline not counted.
constexpr std::size_t LINE_WIDTH = 79;
// The queen stands first because a computer's promotion is tried with the first entry only.
constexpr int PROMOTION_TRIES[] = {QUEEN, KNIGHT, ROOK, BISHOP};

// The record's moves from `index` on, played from the position; a pawn reaching its last rank
// became whichever piece lets the rest of the record replay (the record does not say), the
// computer's always a queen.
bool replay(const ChessPosition& position, const std::vector<int>& codes, std::size_t index,
            const SavedGame& saved, std::vector<ChessMove>& moves) {
  if (index == codes.size()) return true;
  const Side mover = position.side_to_move();
  const bool computer = (mover == WHITE ? saved.white_is_computer : saved.black_is_computer) == 1;
  for (const int kind : PROMOTION_TRIES) {
    const std::optional<ChessMove> move = position.find_code(codes[index], kind);
    // No legal move fits the code here, so an earlier promotion was guessed wrongly or the record
    // is bad; false sends the search back to the last pawn that still has a piece to try.
    if (!move) return false;
    ChessPosition next = position;
    next.play(*move);
    // Pushed before the deeper replay and popped when it fails, so a failed call leaves the list
    // as it found it and a successful one leaves the whole game in it.
    moves.push_back(*move);
    if (replay(next, codes, index + 1, saved, moves)) return true;
    moves.pop_back();
    // Without a promotion the other kinds would only repeat the same move, so the loop ends after
    // one try.
    if (move->promotion == EMPTY || computer) return false;
  }
  return false;
}

std::string player_name(int is_computer, const SavedGame& saved) {
  if (is_computer != 1) return "Player";
  return "KORVALD level " + std::to_string(Level{saved.level_depth, saved.level_odd}.digit());
}

// Appends words to movetext, breaking lines before LINE_WIDTH.
class Movetext {
 public:
  void add(const std::string& word) {
    // The 1 is the joining space: after 70 characters a word of 8 still fits, 70 + 1 + 8 = 79, and
    // one of 9 starts a new line. A longer word on an empty line is kept whole.
    if (!line_.empty() && line_.size() + 1 + word.size() > LINE_WIDTH) {
      text_ += line_ + "\n";
      line_.clear();
    }
    line_ += (line_.empty() ? "" : " ") + word;
  }
  std::string finish() { return text_ + line_ + "\n"; }

 private:
  std::string text_, line_;
};

// ---- Reading PGN ----------------------------------------------------------------------------

bool is_result(const std::string& token) {
  return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

// The cast matters for bytes above 127: where char is signed they would be negative, which isspace
// does not accept.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The move written in SAN (checks, marks and "0-0" allowed), or nothing.
std::optional<ChessMove> find_san(const ChessPosition& position, std::string token) {
  // Marks are stripped and the comparison is made without check signs, so "Qh7+!" and "Qh7" find
  // the same move, and a missing or mistaken "+" refuses nothing.
  while (!token.empty() &&
         (token.back() == '+' || token.back() == '#' || token.back() == '!' || token.back() == '?'))
    token.pop_back();
  if (token == "0-0") token = "O-O";
  if (token == "0-0-0") token = "O-O-O";
  for (const ChessMove& m : position.legal_moves())
    if (san_without_check(position, m) == token) return m;
  return std::nullopt;
}

std::string move_label(const ChessPosition& position) {
  return std::to_string(position.move_number()) +
         (position.side_to_move() == WHITE ? ". " : "... ");
}

}  // namespace

PgnText saved_game_pgn(const SavedGame& saved) {
  std::vector<int> codes;
  // Moves before the current number have both halves. With move number 3 and Black to move, this
  // gives four codes, and White's third move below makes five.
  for (int m = 1; m < saved.move_number; ++m)
    for (int side = WHITE; side <= BLACK; ++side) codes.push_back(saved.move_history[side][m]);
  if (saved.side_to_move == BLACK) codes.push_back(saved.move_history[WHITE][saved.move_number]);

  // The record replays by the game's own rules, under which it was played.
  const ChessPosition start(CastlingRule::game);
  std::vector<ChessMove> moves;
  if (!replay(start, codes, 0, saved, moves))
    return {std::nullopt, "the saved game's moves do not replay from the start position"};

  std::string text;
  // Values are written as they stand, so they must hold no quote or backslash.
  const auto tag = [&](const char* name, const std::string& value) {
    text += std::string("[") + name + " \"" + value + "\"]\n";
  };
  tag("Event", "KORVALD Chess game");
  tag("Site", "?");
  tag("Date", "????.??.??");
  tag("Round", "-");
  tag("White", player_name(saved.white_is_computer, saved));
  tag("Black", player_name(saved.black_is_computer, saved));
  tag("Result", "*");
  text += "\n";

  Movetext movetext;
  // Added as one word, so no line break falls inside the comment.
  movetext.add("{Clocks: White used " + saved.white_clock + ", Black used " + saved.black_clock +
               ".}");
  ChessPosition position = start;
  for (const ChessMove& m : moves) {
    // Number, notation and castling test all describe the position before the move, so they must
    // come before it is played.
    if (position.side_to_move() == WHITE)
      movetext.add(std::to_string(position.move_number()) + ".");
    movetext.add(san(position, m));
    if (!position.standard_castling(m))
      movetext.add("{The rook has moved and come back: castling by the game's own rule.}");
    position.play(m);
  }
  movetext.add("*");
  text += movetext.finish();
  return {text, ""};
}

namespace {

// The UTF-8 byte-order mark some editors put before the text.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace

bool PgnChecker::read(std::string_view piece) {
  for (const char c : piece) {
    if (problem_) return false;
    if (at_start_) {
      if (c == BYTE_ORDER_MARK[mark_bytes_]) {
        if (++mark_bytes_ == BYTE_ORDER_MARK.size()) at_start_ = false;
        continue;
      }
      release_held_bytes();
      if (problem_) return false;
    }
    take_counted(c);
  }
  return !problem_;
}

// The start of the text looked like a byte-order mark and was not one: those bytes are the
// text's first.
void PgnChecker::release_held_bytes() {
  at_start_ = false;
  for (std::size_t i = 0; i < mark_bytes_ && !problem_; ++i) take_counted(BYTE_ORDER_MARK[i]);
  mark_bytes_ = 0;
}

void PgnChecker::take_counted(char c) {
  take(c);
  if (c == '\n') {
    ++line_;
    column_ = 1;
  } else {
    ++column_;
  }
}

// A byte a PGN text may hold where it stands: printable ASCII and white space in the moves and tag
// names; in comments and tag values (names, places) any byte but the control codes, so that a name
// in UTF-8 or an older 8-bit encoding is read.
bool PgnChecker::is_text(char c) const {
  const auto byte = static_cast<unsigned char>(c);
  if (c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') return true;
  if (byte < 0x20 || byte == 0x7f) return false;
  if (byte < 0x80) return true;
  switch (place_) {
    case Place::tag_value:
    case Place::tag_value_escape:
    case Place::comment:
    case Place::line_comment:
    case Place::variation_comment:
    case Place::variation_line_comment:
      return true;
    default:
      return false;
  }
}

std::optional<std::string> PgnChecker::finish() {
  if (!problem_ && at_start_) release_held_bytes();
  if (!problem_) {
    switch (place_) {
      case Place::token:
        end_token();
        break;
      case Place::tag_name:
      case Place::tag_value:
      case Place::tag_value_escape:
      case Place::tag_end:
        refuse("a tag without its closing quote or bracket");
        break;
      case Place::comment:
      case Place::variation_comment:
        refuse("a comment without its closing brace");
        break;
      case Place::variation:
      case Place::variation_line_comment:
        refuse("a variation without its closing parenthesis");
        break;
      case Place::between:
      case Place::line_comment:
        break;
    }
  }
  if (!problem_ && open_) close_game("*");
  if (!problem_ && games_ == 0) problem_ = "no game found";
  return problem_;
}

void PgnChecker::take(char c) {
  if (!is_text(c)) {
    refuse("line " + std::to_string(line_) + ", column " + std::to_string(column_) + ": " +
           printable_text(std::string(1, c)) + " is not PGN text");
    return;
  }
  const auto grow = [this](std::string& text, char more) {
    if (text.size() >= MAX_TOKEN)
      refuse("a tag or move longer than " + std::to_string(MAX_TOKEN) + " characters");
    else
      text += more;
  };
  switch (place_) {
    case Place::token:
      if (!is_space(c) && c != '{' && c != '(' && c != ')' && c != ';') {
        grow(token_, c);
        return;
      }
      end_token();
      if (problem_) return;
      break;  // the character that ended the move is read as between moves
    case Place::tag_name:
      if (c == '"') {
        token_.clear();
        place_ = Place::tag_value;
      } else if (c == ']') {
        refuse("a tag without its closing quote or bracket");
      } else {
        grow(tag_name_, c);
      }
      return;
    case Place::tag_value:
      if (c == '\\')
        place_ = Place::tag_value_escape;
      else if (c == '"')
        place_ = Place::tag_end;
      else
        grow(token_, c);
      return;
    case Place::tag_value_escape:
      // A quote or a backslash inside a tag's value is written after a backslash.
      if (c != '"' && c != '\\') grow(token_, '\\');
      grow(token_, c);
      place_ = Place::tag_value;
      return;
    case Place::tag_end:
      if (c == ']') {
        place_ = Place::between;
        end_tag();
      }
      return;
    case Place::comment:
      if (c == '}') place_ = Place::between;
      return;
    case Place::line_comment:
      if (c == '\n') place_ = Place::between;
      return;
    case Place::variation:
      // Moves, numbers and glyphs inside are passed over; only the nesting is followed.
      if (c == '(') {
        ++variation_depth_;
        ++variations_;
      } else if (c == ')' && --variation_depth_ == 0) {
        place_ = Place::between;
      } else if (c == '{') {
        place_ = Place::variation_comment;
      } else if (c == ';') {
        place_ = Place::variation_line_comment;
      }
      return;
    case Place::variation_comment:
      if (c == '}') place_ = Place::variation;
      return;
    case Place::variation_line_comment:
      if (c == '\n') place_ = Place::variation;
      return;
    case Place::between:
      break;
  }
  if (is_space(c)) return;
  switch (c) {
    case '[':
      // Tags after moves begin the next game, even without a result between them.
      if (half_moves_ > 0) close_game("*");
      tag_name_.clear();
      place_ = Place::tag_name;
      return;
    case '{':
      place_ = Place::comment;
      return;
    case ';':
      place_ = Place::line_comment;
      return;
    case '(':
      place_ = Place::variation;
      variation_depth_ = 1;
      ++variations_;
      return;
    case ')':
      refuse("a closing parenthesis without its variation");
      return;
    default:
      token_.assign(1, c);
      place_ = Place::token;
  }
}

void PgnChecker::end_tag() {
  open_game();
  if (trimmed(tag_name_) != "FEN") return;
  if (auto problem = position_.load_fen(token_)) refuse("FEN tag: " + printable_text(*problem));
}

void PgnChecker::end_token() {
  // Set before anything else, because take goes on to read the character that ended the token as
  // one between moves.
  place_ = Place::between;
  std::string token;
  token.swap(token_);
  open_game();
  if (is_result(token)) {
    close_game(token);
    return;
  }
  if (token[0] == '$') return;  // an annotation glyph
  // A move number, "12." or "12...", maybe glued to its move.
  std::size_t digits = 0;
  while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits]))) ++digits;
  // "12.e4" has two digits and a dot, leaving "e4"; "12..." leaves nothing to play. "0-0" has no
  // dot after its digit and passes on whole as castling.
  if (digits > 0 && digits < token.size() && token[digits] == '.') {
    while (digits < token.size() && token[digits] == '.') ++digits;
    token = token.substr(digits);
  }
  if (!token.empty()) play(token);
}

void PgnChecker::play(const std::string& token) {
  const std::optional<ChessMove> move = find_san(position_, token);
  if (!move) {
    refuse(move_label(position_) + printable_text(token) + " is not a legal move");
    return;
  }
  if (!position_.standard_castling(*move))
    tell_(game_name() + ": " + move_label(position_) + printable_text(token) +
          " castles by the game's own rule only");
  position_.play(*move);
  ++half_moves_;
}

void PgnChecker::open_game() { open_ = true; }

void PgnChecker::close_game(const std::string& result) {
  std::string ending;
  if (position_.status() == PositionStatus::checkmate) ending = ", checkmate";
  if (position_.status() == PositionStatus::stalemate) ending = ", stalemate";
  if (variations_ > 0)
    ending += ", " + std::to_string(variations_) + " variation" + (variations_ == 1 ? "" : "s") +
              " skipped";
  tell_(game_name() + ": " + std::to_string(half_moves_) + " half-moves, " + result + ending);
  ++games_;
  half_moves_ = 0;
  variations_ = 0;
  open_ = false;
  position_ = ChessPosition(CastlingRule::game);
}

// Every problem names the game it was found in.
void PgnChecker::refuse(const std::string& problem) {
  // Later problems are ignored, so the one reported is the first met.
  if (!problem_) problem_ = game_name() + ": " + problem;
}

PgnCheck check_pgn(std::string_view text) {
  PgnCheck check;
  PgnChecker checker([&check](const std::string& line) { check.lines.push_back(line); });
  // The returned flag is not needed, as finish hands back the same problem.
  checker.read(text);
  check.problem = checker.finish();
  return check;
}

}  // namespace korvald
