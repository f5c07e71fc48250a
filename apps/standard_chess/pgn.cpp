#include "standard_chess/pgn.h"

#include <cctype>
#include <cstdlib>

#include "rules/level.h"

namespace korvald {
namespace {

constexpr std::size_t LINE_WIDTH = 79;
constexpr int PROMOTION_TRIES[] = {QUEEN, KNIGHT, ROOK, BISHOP};

char piece_letter(int kind) { return " PNBRQK"[kind]; }

int kind_at(const ChessPosition& position, int file, int rank) {
  return std::abs(position.state().board[1][rank][file]);
}

std::string square_name(int file, int rank) {
  return std::string(1, static_cast<char>('a' + file - 1)) + static_cast<char>('0' + rank);
}

std::string san_without_check(const ChessPosition& position, const ChessMove& m) {
  if (m.castling) return m.to_file == 7 ? "O-O" : "O-O-O";
  const int kind = kind_at(position, m.from_file, m.from_rank);
  const bool capture = kind_at(position, m.to_file, m.to_rank) != EMPTY ||
                       (kind == PAWN && m.from_file != m.to_file);
  std::string text;
  if (kind == PAWN) {
    if (capture) text += static_cast<char>('a' + m.from_file - 1);
  } else {
    text += piece_letter(kind);
    bool twin = false, same_file = false, same_rank = false;
    for (const ChessMove& other : position.legal_moves()) {
      if (other.castling || other == m || other.to_file != m.to_file ||
          other.to_rank != m.to_rank || kind_at(position, other.from_file, other.from_rank) != kind)
        continue;
      twin = true;
      same_file = same_file || other.from_file == m.from_file;
      same_rank = same_rank || other.from_rank == m.from_rank;
    }
    if (twin && !same_file)
      text += static_cast<char>('a' + m.from_file - 1);
    else if (twin && !same_rank)
      text += static_cast<char>('0' + m.from_rank);
    else if (twin)
      text += square_name(m.from_file, m.from_rank);
  }
  if (capture) text += 'x';
  text += square_name(m.to_file, m.to_rank);
  if (m.promotion != EMPTY) text += std::string("=") + piece_letter(m.promotion);
  return text;
}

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
    if (!move) return false;
    ChessPosition next = position;
    next.play(*move);
    moves.push_back(*move);
    if (replay(next, codes, index + 1, saved, moves)) return true;
    moves.pop_back();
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

struct PgnGame {
  std::vector<std::pair<std::string, std::string>> tags;
  std::vector<std::string> moves;
  std::string result = "*";
};

bool is_result(const std::string& token) {
  return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

// The games of a PGN text; the reason when it cannot be read.
std::optional<std::string> read_games(std::string_view text, std::vector<PgnGame>& games) {
  PgnGame game;
  bool open = false;
  std::size_t i = 0;
  const auto close_game = [&] {
    if (open) games.push_back(game);
    game = PgnGame{};
    open = false;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '[') {
      if (!game.moves.empty()) close_game();
      const std::size_t end = text.find(']', i);
      const std::size_t quote = text.find('"', i);
      const std::size_t closing =
          quote == std::string_view::npos ? quote : text.find('"', quote + 1);
      if (end == std::string_view::npos || quote > end || closing == std::string_view::npos)
        return "a tag without its closing quote or bracket";
      std::string name(text.substr(i + 1, quote - i - 1));
      while (!name.empty() && name.back() == ' ') name.pop_back();
      game.tags.emplace_back(name, std::string(text.substr(quote + 1, closing - quote - 1)));
      open = true;
      i = text.find(']', closing) + 1;
    } else if (c == '{') {
      const std::size_t end = text.find('}', i);
      if (end == std::string_view::npos) return "a comment without its closing brace";
      i = end + 1;
    } else if (c == ';') {
      const std::size_t end = text.find('\n', i);
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '(') {
      return "variations are not read";
    } else {
      std::size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
             text[end] != '{' && text[end] != '(' && text[end] != ';')
        ++end;
      std::string token(text.substr(i, end - i));
      i = end;
      open = true;
      if (is_result(token)) {
        game.result = token;
        close_game();
        continue;
      }
      if (token[0] == '$') continue;  // an annotation glyph
      // A move number, "12." or "12...", maybe glued to its move.
      std::size_t digits = 0;
      while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits])))
        ++digits;
      if (digits > 0 && digits < token.size() && token[digits] == '.') {
        while (digits < token.size() && token[digits] == '.') ++digits;
        token = token.substr(digits);
      }
      if (!token.empty()) game.moves.push_back(token);
    }
  }
  close_game();
  return std::nullopt;
}

// The move written in SAN (checks, marks and "0-0" allowed), or nothing.
std::optional<ChessMove> find_san(const ChessPosition& position, std::string token) {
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

std::string san(const ChessPosition& position, const ChessMove& move) {
  std::string text = san_without_check(position, move);
  ChessPosition after = position;
  after.play(move);
  if (after.status() == PositionStatus::checkmate)
    text += '#';
  else if (after.in_check())
    text += '+';
  return text;
}

PgnText saved_game_pgn(const SavedGame& saved) {
  std::vector<int> codes;
  for (int m = 1; m < saved.move_number; ++m)
    for (int side = WHITE; side <= BLACK; ++side) codes.push_back(saved.move_history[side][m]);
  if (saved.side_to_move == BLACK) codes.push_back(saved.move_history[WHITE][saved.move_number]);

  // The record replays by the game's own rules, under which it was played.
  const ChessPosition start(CastlingRule::game);
  std::vector<ChessMove> moves;
  if (!replay(start, codes, 0, saved, moves))
    return {std::nullopt, "the saved game's moves do not replay from the start position"};

  std::string text;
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
  movetext.add("{Clocks: White used " + saved.white_clock + ", Black used " + saved.black_clock +
               ".}");
  ChessPosition position = start;
  for (const ChessMove& m : moves) {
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

PgnCheck check_pgn(std::string_view text) {
  PgnCheck check;
  std::vector<PgnGame> games;
  if (auto problem = read_games(text, games)) {
    check.problem = *problem;
    return check;
  }
  if (games.empty()) {
    check.problem = "no game found";
    return check;
  }
  for (std::size_t g = 0; g < games.size(); ++g) {
    const PgnGame& game = games[g];
    const std::string name = "game " + std::to_string(g + 1);
    ChessPosition position(CastlingRule::game);
    for (const auto& [tag, value] : game.tags) {
      if (tag != "FEN") continue;
      if (auto problem = position.load_fen(value)) {
        check.problem = name + ": FEN tag: " + *problem;
        return check;
      }
    }
    for (const std::string& token : game.moves) {
      const std::optional<ChessMove> move = find_san(position, token);
      if (!move) {
        check.problem = name + ": " + move_label(position) + token + " is not a legal move";
        return check;
      }
      if (!position.standard_castling(*move))
        check.lines.push_back(name + ": " + move_label(position) + token +
                              " castles by the game's own rule only");
      position.play(*move);
    }
    std::string ending;
    if (position.status() == PositionStatus::checkmate) ending = ", checkmate";
    if (position.status() == PositionStatus::stalemate) ending = ", stalemate";
    check.lines.push_back(name + ": " + std::to_string(game.moves.size()) + " half-moves, " +
                          game.result + ending);
  }
  return check;
}

}  // namespace korvald
