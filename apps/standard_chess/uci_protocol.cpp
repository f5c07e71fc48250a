// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "standard_chess/uci_protocol.h"

#include <algorithm>
#include <utility>

#include "standard_chess/command_words.h"
#include "standard_chess/root_draws.h"
#include "standard_chess/time_budget.h"

namespace korvald {
namespace {

constexpr std::int64_t MAX_MILLISECONDS = std::int64_t{1} << 40;
constexpr std::int64_t US_PER_MS = 1000;

const char* const GO_WORDS[] = {"searchmoves", "ponder", "wtime", "btime", "winc",     "binc",
                                "movestogo",   "depth",  "nodes", "mate",  "movetime", "infinite"};

bool is_go_word(const std::string& word) {
  return std::find(std::begin(GO_WORDS), std::end(GO_WORDS), word) != std::end(GO_WORDS);
}

// Commands that change what is searched: applied after the search in hand, as it ends.
bool waits_for_search(const std::string& command) {
  return command == "position" || command == "go" || command == "setoption" ||
         command == "ucinewgame";
}

}  // namespace

UciProtocol::UciProtocol(EngineSession& session) : session_(session) {
  session_.set_teller([this](const std::string& text) { tell(text); });
  new_game();
}

bool UciProtocol::Line::continued_by(const std::string& other_base,
                                     const std::vector<std::string>& other_moves) const {
  // The size test comes first because std::equal reads as many of the other moves as this line
  // has. A line of e2e4 is continued by e2e4 e7e5, and by e2e4 alone, but not by an empty list.
  return other_base == base && other_moves.size() >= moves.size() &&
         std::equal(moves.begin(), moves.end(), other_moves.begin());
}

void UciProtocol::tell(const std::string& text) { session_.out().line("info string " + text); }

bool UciProtocol::handle(std::string_view line) {
  const std::vector<std::string> words = split_words(line);
  if (words.empty()) return true;
  const std::string& command = words[0];
  if (command == "quit") {
    // The search in hand still answers with its move; nothing held is started after it.
    quitting_ = true;
    held_.clear();
    session_.stop();
    return false;
  }
  // Once one command waits for the search, every later one waits behind it, so that all are
  // applied in the order sent. An infinite search would never end by itself: the first command
  // that waits for it ends it, as "stop" would; "ucinewgame" ends any search, wherever it comes
  // among the commands held, since the game it was for is over.
  if (!held_.empty() || (session_.thinking() && waits_for_search(command))) {
    if ((held_.empty() && infinite_) || command == "ucinewgame") session_.stop();
    held_.emplace_back(line);
    return true;
  }
  if (command == "uci") {
    identify();
  } else if (command == "isready") {
    session_.out().line("readyok");
  } else if (command == "setoption") {
    set_option(words);
  } else if (command == "ucinewgame") {
    new_game();
  } else if (command == "position") {
    position(words);
  } else if (command == "go") {
    go(words);
  } else if (command == "stop") {
    session_.stop();
  } else if (command == "d") {
    tell("position " + given_.position.fen());
  } else if (command == "ponderhit") {
    // The move pondered on was played: the search goes on, now on the clock it was given.
    if (pondering_ && session_.thinking()) {
      pondering_ = false;
      infinite_ = ponder_infinite_;
      session_.ponder_hit(ponder_limits_);
    }
  } else if (command == "debug" || command == "register") {
    // Nothing to debug or register: nothing to do.
  } else {
    tell("unknown command: " + shown_input(join_words(words, 0, words.size())));
  }
  return true;
}

void UciProtocol::apply_held() {
  if (quitting_) return;
  std::deque<std::string> held;
  held.swap(held_);
  // A "go" among them starts a search, and the commands after it wait for that one.
  for (const std::string& line : held) handle(line);
}

void UciProtocol::end_of_input() {
  // Kept for a "go infinite" still in the queue: go looks at it and stops that search as soon as
  // it has started.
  input_ended_ = true;
  if (infinite_) session_.stop();
}

void UciProtocol::identify() {
  LineWriter& out = session_.out();
  out.line("id name " + session_.name());
  out.line("id author the KORVALD Chess developers");
  for (const EngineOption& option : ENGINE_OPTIONS) {
    const int value = option.default_value;
    if (option.kind == EngineOption::Kind::check)
      out.line(std::string("option name ") + option.name + " type check default " +
               (value != 0 ? "true" : "false"));
    else
      out.line(std::string("option name ") + option.name + " type spin default " +
               std::to_string(value) + " min " + std::to_string(option.low) + " max " +
               std::to_string(option.high));
  }
  out.line("uciok");
}

void UciProtocol::set_option(const std::vector<std::string>& words) {
  // setoption name <words...> [value <words...>]
  const auto value_at = std::find(words.begin(), words.end(), "value");
  if (words.size() < 3 || words[1] != "name") {
    tell("setoption needs: setoption name NAME value VALUE");
    return;
  }
  // Without the word "value" the index equals words.size(), so the name runs to the end of the
  // line and no words are left for the value.
  const std::size_t value_index = static_cast<std::size_t>(value_at - words.begin());
  const std::string name = join_words(words, 2, value_index);
  const std::string value = join_words(words, value_index + 1, words.size());
  if (auto problem = korvald::set_option(session_, name, value)) tell(*problem);
}

void UciProtocol::new_game() {
  session_.new_game();
  given_ = Line{"startpos", {}, session_.start_position(), {}};
  played_ = given_;
}

void UciProtocol::position(const std::vector<std::string>& words) {
  const auto moves_at = std::find(words.begin(), words.end(), "moves");
  const std::size_t moves_index = static_cast<std::size_t>(moves_at - words.begin());
  std::string base;
  if (words.size() >= 2 && words[1] == "startpos" && moves_index == 2) {
    base = "startpos";
  } else if (words.size() >= 3 && words[1] == "fen" && moves_index > 2) {
    base = join_words(words, 2, moves_index);
  } else {
    tell("position needs: position startpos|fen FEN [moves MOVE...]");
    return;
  }
  std::vector<std::string> moves(moves_index < words.size() ? moves_at + 1 : words.end(),
                                 words.end());

  // The game in hand goes on when the moves continue it; otherwise a game starts here.
  Line next;
  if (played_.continued_by(base, moves)) {
    next = played_;
  } else if (given_.continued_by(base, moves)) {
    next = given_;
  } else {
    next = Line{base, {}, session_.start_position(), {}};
    if (base != "startpos") {
      if (auto problem = next.position.load_fen(base)) {
        // What was searched before belongs to another game: the start stands in its place, and
        // the driving program is told so.
        tell("position refused: " + *problem + "; the start position stands instead");
        given_ = Line{"startpos", {}, session_.start_position(), {}};
        played_ = given_;
        return;
      }
    } else if (!moves.empty()) {
      next.position.state().book_active = 0;  // a game joined after its start
    }
  }
  for (std::size_t i = next.moves.size(); i < moves.size(); ++i) {
    const std::optional<ChessMove> move = next.position.find_move(moves[i]);
    if (!move) {
      tell("illegal move " + shown_input(moves[i]) + ": the position stands before it");
      break;
    }
    next.earlier.push_back(repetition_key(next.position));
    next.position.play(*move);
    next.moves.push_back(moves[i]);
  }
  given_ = next;
  played_ = next;
}

void UciProtocol::go(const std::vector<std::string>& words) {
  const Side side = given_.position.side_to_move();
  Clock clock;
  std::int64_t move_time_ms = 0;
  bool has_clock = false;
  int depth = 0;
  bool ponder = false;
  std::vector<ChessMove> only_moves;
  infinite_ = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "infinite") {
      infinite_ = true;
      continue;
    }
    if (word == "searchmoves") {
      while (i + 1 < words.size() && !is_go_word(words[i + 1])) {
        const std::string& text = words[++i];
        if (auto move = given_.position.find_move(text))
          only_moves.push_back(*move);
        else
          tell("searchmoves: no legal move " + shown_input(text));
      }
      continue;
    }
    if (word == "ponder") {
      ponder = true;
      continue;
    }
    if (!is_go_word(word) || i + 1 >= words.size()) {
      tell("go: cannot read '" + shown_input(word) + "'");
      continue;
    }
    const std::optional<std::int64_t> number =
        whole_number(words[++i], -MAX_MILLISECONDS, MAX_MILLISECONDS);
    if (!number) {
      tell("go: " + word + " needs a number, not '" + shown_input(words[i]) + "'");
      continue;
    }
    const bool mine = (word[0] == 'w') == (side == WHITE);
    if (word == "wtime" || word == "btime") {
      if (mine) clock.remaining_us = std::max<std::int64_t>(*number, 0) * US_PER_MS;
      has_clock = has_clock || mine;
    } else if (word == "winc" || word == "binc") {
      if (mine) clock.increment_us = std::max<std::int64_t>(*number, 0) * US_PER_MS;
    } else if (word == "movestogo") {
      clock.moves_to_go = static_cast<int>(std::clamp<std::int64_t>(*number, 0, 1000));
    } else if (word == "depth") {
      depth = static_cast<int>(std::clamp<std::int64_t>(*number, 1, 100));
    } else if (word == "movetime") {
      move_time_ms = std::max<std::int64_t>(*number, 1);
    }
    // "nodes" and "mate" are read and not followed: the levels decide.
  }

  ThinkingLimits limits;
  const std::int64_t overhead_us = session_.options().move_overhead_ms * US_PER_MS;
  clock.overhead_us = overhead_us;
  if (!infinite_) {
    if (move_time_ms > 0)
      limits = limits_for_move_time(move_time_ms * US_PER_MS, overhead_us);
    else if (has_clock)
      limits = limits_for_clock(clock);
  }
  limits.max_half_moves = depth;
  limits.only_moves = std::move(only_moves);
  limits.earlier_positions = given_.earlier;
  // A search with no end of its own is an analysis: the position is searched, the start as
  // well, as xboard's analysis mode does, never answered from the fixed first move or the book,
  // which would leave an analysis pane empty until "stop".
  ChessPosition searched = given_.position;
  if (infinite_ && !ponder) {
    searched.state().position_set_up = 1;
    searched.state().book_active = 0;
  }
  // Pondering searches on the other side's time until "ponderhit" gives it its clock, or "stop".
  pondering_ = pondered_search_ = ponder;
  ponder_infinite_ = infinite_;
  if (ponder) {
    ponder_limits_ = limits;
    limits.soft_us = limits.hard_us = 0;
    infinite_ = true;
  }
  session_.start(
      searched, limits, infinite_, [this, side](const LevelReport& r) { report(r, side); },
      [this](const ThinkingResult& result) { finish(result); });
  // Nothing more will come to stop it.
  if (infinite_ && input_ended_) session_.stop();
}

// Runs on the thinking thread: it touches nothing but the output.
void UciProtocol::report(const LevelReport& r, Side side) {
  const std::int64_t ms = r.elapsed_us / US_PER_MS;
  const std::uint64_t nps =
      r.elapsed_us > 0 ? r.nodes * 1'000'000 / static_cast<std::uint64_t>(r.elapsed_us) : 0;
  const std::string counts = " nodes " + std::to_string(r.nodes) + " nps " + std::to_string(nps) +
                             " time " + std::to_string(ms);
  if (r.kind == LevelReport::Kind::searching) {
    session_.out().line("info depth " + std::to_string(r.half_moves) + counts);
    return;
  }
  const std::string score =
      r.mate != 0 ? "mate " + std::to_string(r.mate)
                  : "cp " + std::to_string(centipawns(side == WHITE ? r.score : -r.score));
  session_.out().line("info depth " + std::to_string(r.half_moves) + " score " + score + counts +
                      " pv " + line_text(r));
}

void UciProtocol::finish(const ThinkingResult& result) {
  infinite_ = false;
  const bool pondered = std::exchange(pondered_search_, false);
  pondering_ = false;
  if (!result.move) {
    tell(given_.position.in_check() ? "no legal move: checkmate" : "no legal move: stalemate");
    session_.out().line("bestmove (none)");
    apply_held();
    return;
  }
  if (result.source == MoveSource::book) tell("from the opening book");
  if (result.source == MoveSource::first_move) tell("the game's own first move");
  // The game goes on from the move sent, with the book where the choice left it.
  const std::string text = coordinate_text(*result.move);
  played_ = given_;
  carry_book(result.state_after, played_.position.state());
  played_.earlier.push_back(repetition_key(played_.position));
  played_.position.play(*result.move);
  played_.moves.push_back(text);
  // The reply expected, for the driving program to let the engine ponder on.
  const bool tell_reply = pondered || session_.options().ponder;
  session_.out().line("bestmove " + text +
                      (tell_reply && result.line.size() >= 2
                           ? " ponder " + coordinate_text(result.line[1])
                           : std::string()));
  apply_held();
}

}  // namespace korvald
