#pragma once
// The computer's move for a position a chess program hands over: the game's own choice (its
// fixed first move as White, its opening book as Black, otherwise the scored root list, narrowed
// and chosen with its random tie-break), searched level by level up to the strength asked for
// and as deep as the time allows. The move is always legal in standard chess.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/engine/engine_platform.h"
#include "engine/bounds_table.h"
#include "game/chess_position.h"

namespace korvald {

// The game's levels 0 to 9 and, beyond the game, more half-moves on top of the level.
struct Strength {
  int level = 9;
  int extra_half_moves = 0;
};

struct ThinkingLimits {
  std::int64_t soft_us = 0;  // start no deeper level expected to end after this; 0: none
  std::int64_t hard_us = 0;  // abandon the level in hand at this point; 0: none (armed by caller)
  int max_half_moves = 0;    // 0: as the strength says
  // The moves to choose among; empty (or none of them legal): every legal move.
  std::vector<ChessMove> only_moves;
  // The game's positions before this one, oldest first, as repetition_key gives them: the root
  // moves that draw by repetition are known from them.
  std::vector<std::string> earlier_positions;
};

// What the thinking tells as it goes: each level searched to its end, once a second the level in
// hand (its half-moves, positions and time so far), and at the end the move played when no level
// named it with its score.
struct LevelReport {
  enum class Kind { level, searching, played };
  Kind kind = Kind::level;
  int level = 0;       // the level's digit: the game's, above 9 when deeper
  int half_moves = 0;  // of the main search; an odd level looks once more at the best three
  int score = 0;       // the game's units, from White's side
  // A mate proved in standard chess, in moves: positive when the side to move mates, negative
  // when it is mated; 0 when none is proved.
  int mate = 0;
  std::uint64_t nodes = 0;  // every position searched since the thinking began
  std::int64_t elapsed_us = 0;
  ChessMove best;
  // The line expected from here, `best` first, then the replies as far as the search holds them.
  std::vector<ChessMove> line;
};

using LevelListener = std::function<void(const LevelReport&)>;

// The report's line as coordinates, "e2e4 e7e5 ...": the best move alone when it has no line.
std::string line_text(const LevelReport& report);

enum class MoveSource { none, first_move, book, search };

struct ThinkingResult {
  std::optional<ChessMove> move;  // nothing when the side to move has no legal move
  MoveSource source = MoveSource::none;
  // The line expected after a searched move, the move first; the move alone otherwise.
  std::vector<ChessMove> line;
  // The game's state after the choice: the book's place and tables go on with the game.
  State state_after;
};

// Chooses the move of the side to move. The platform's stop or deadline ends the level in hand,
// and the move then comes from the deepest level completed (at least level 0 or 1, which is
// searched to its end whatever happens). In standard chess only a mate wins, where the game
// scores a side left without a move alike, mated or stalemated, at any depth: where the game
// sees a won game, the quickest mate that can be proved is played, never a stalemate, and never a
// mate put off from move to move; where the engine is proved mated, the defence that holds out
// longest. A root move that draws at once is scored as a draw, and so, while the mover is ahead,
// is one that lets the other side draw at once. The fast search's table of bounds, kept from one
// move to the next when `table` is given, only saves time.
ThinkingResult think(EnginePlatform& platform, const ChessPosition& position,
                     const Strength& strength, const ThinkingLimits& limits,
                     const LevelListener& listener, std::shared_ptr<BoundsTable>* table = nullptr);

// The opening book's place and tables, from the game after a choice to the game going on.
void carry_book(const State& from, State& to);

}  // namespace korvald
