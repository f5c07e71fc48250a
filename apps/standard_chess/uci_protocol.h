#pragma once
// The Universal Chess Interface: the driving program sends the whole game as "position ...
// moves ..." before every "go". A position that continues the game in hand keeps the opening
// book's place; any other is a game the book does not follow, as a resumed game never did.
// Commands that change what is searched wait for the search in hand to end, and are then applied
// in the order they came, with everything sent after them.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "standard_chess/engine_session.h"

namespace korvald {

class UciProtocol {
 public:
  explicit UciProtocol(EngineSession& session);

  // One command line; false once the engine is to end.
  bool handle(std::string_view line);
  // The input has ended: a search in hand finishes first, an infinite one is stopped.
  void end_of_input();

 private:
  void identify();
  void set_option(const std::vector<std::string>& words);
  void new_game();
  void position(const std::vector<std::string>& words);
  void go(const std::vector<std::string>& words);
  void report(const LevelReport& report, Side side);
  void finish(const ThinkingResult& result);
  // The commands that waited for the search just ended, in the order they came.
  void apply_held();
  void tell(const std::string& text);

  // A game: where it began ("startpos" or a FEN), its moves, and the position they lead to with
  // the book's place.
  struct Line {
    std::string base = "startpos";
    std::vector<std::string> moves;
    ChessPosition position;
    std::vector<std::string> earlier;  // the positions before it, for the repetition rule
    // Do these moves from this base continue the line?
    bool continued_by(const std::string& base, const std::vector<std::string>& moves) const;
  };

  EngineSession& session_;
  Line given_;   // as the last "position" set it: what "go" searches
  Line played_;  // the same with the move last sent played on it
  bool infinite_ = false;
  bool input_ended_ = false;
  bool pondering_ = false;        // a "go ponder" waits for "ponderhit" or "stop"
  bool pondered_search_ = false;  // the search in hand began as one: its answer names a reply
  bool ponder_infinite_ = false;  // it was also "infinite": after "ponderhit" it waits for stop
  ThinkingLimits ponder_limits_;  // its clock, applied from "ponderhit" on
  bool quitting_ = false;         // "quit" came: the search in hand answers, and the engine ends
  std::deque<std::string> held_;  // commands waiting for the search in hand to end
};

}  // namespace korvald
