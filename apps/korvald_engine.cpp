// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// The computer player for chess programs: speaks UCI or xboard (protocol 2), whichever the first
// command names, on standard input and output.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "backends/engine/engine_platform.h"
#include "engine/opening_book.h"
#include "platform/console.h"
#include "platform/data_reader.h"
#include "platform/help_text.h"
#include "standard_chess/engine_session.h"
#include "standard_chess/uci_protocol.h"
#include "standard_chess/xboard_protocol.h"
#include "version_notice.h"

namespace {

using namespace korvald;

void print_help(std::FILE* to) {
  std::fputs(
      "Usage: korvald-engine [--help | --version]\n\n"
      "The game's computer player for chess programs (XBoard, Arena, Cute Chess, Scid, ...).\n"
      "It speaks UCI or xboard protocol 2 on standard input and output: send \"uci\" or\n"
      "\"xboard\" first.\n\nOptions the chess program sets:\n",
      to);
  for (const EngineOption& option : ENGINE_OPTIONS)
    std::fputs(help_entry(option.name, option_values(option) + ": " + option.help, 12).c_str(), to);
}

// Reads lines on a thread of its own, so the main loop also hears the thinking thread. A line may
// end in "\r\n", as programs on Windows send it.
void read_lines(EventQueue& events) {
  std::string line;
  const auto send_line = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    events.push({EngineEvent::Kind::line, line, {}});
    line.clear();
  };
  int c;
  while ((c = std::getchar()) != EOF) {
    if (c == '\n')
      send_line();
    else
      line += static_cast<char>(c);
  }
  if (!line.empty()) send_line();
  events.push({EngineEvent::Kind::end_of_input, "", {}});
}

// The main loop of one protocol, until "quit" or the end of the input.
template <typename Protocol>
void serve(Protocol& protocol, EngineSession& session, EventQueue& events) {
  bool input_ended = false;
  for (;;) {
    if (input_ended && !session.thinking()) return;
    EngineEvent event = events.pop();
    if (event.kind == EngineEvent::Kind::task) {
      event.task();
    } else if (event.kind == EngineEvent::Kind::end_of_input) {
      input_ended = true;
      protocol.end_of_input();
    } else if (!protocol.handle(event.text)) {
      // A search told to stop on the way out still sends its move, as chess programs expect.
      while (session.thinking()) {
        EngineEvent pending = events.pop();
        if (pending.kind == EngineEvent::Kind::task) pending.task();
      }
      session.wait();
      return;
    }
  }
}

// Ends at once: the reader thread may still wait on the input, and must not outlive the queue it
// writes to while the program is taken down around it.
[[noreturn]] void end_program(int status) {
  std::fflush(stdout);
  std::_Exit(status);
}

// The opening books the engine plays from, read once before any chess program waits on it: an
// installed copy without them is broken, and says so in one line rather than play on without.
bool books_readable(const Files& files) {
  EnginePlatform platform(files, 1);
  Game game(platform);
  for (const char* book : {START_BOOK_FILE, KING_PAWN_BOOK_FILE, OTHER_OPENINGS_BOOK_FILE}) {
    game.data_file_name = book;
    try {
      load_opening_book(game);
    } catch (const DataFileError& error) {
      std::fprintf(stderr, "korvald-engine: %s\n",
                   data_file_fault(error.message, book, files).c_str());
      return false;
    }
  }
  return true;
}

// Commands of UCI that xboard protocol does not have ("go" it has).
bool uci_only_command(const std::string& line) {
  const std::string command = line.substr(0, line.find(' '));
  return command == "isready" || command == "setoption" || command == "ucinewgame" ||
         command == "position";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (std::strcmp(argv[1], "--version") == 0) {
      print_version("korvald-engine");
      return 0;
    }
    const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
    print_help(help ? stdout : stderr);
    return help ? 0 : 2;
  }
  read_standard_input_as_bytes();
  Files files = Files::locate(argv[0]);
  if (!books_readable(files)) return 1;
  LineWriter out(stdout);
  EventQueue events;
  std::thread reader(read_lines, std::ref(events));
  reader.detach();  // it may wait on the input until the process ends
  // The release alone, as rating lists name an engine; the commit is for --version.
  const std::string version = KORVALD_VERSION;
  EngineSession session(std::move(files), out, events,
                        "KORVALD Chess " + version.substr(0, version.find_first_of(" +")));

  // The first command names the protocol; anything else before it is answered with a hint. A
  // command only UCI has names UCI as well: a chess program may set its options and ask
  // "isready" before it sends "uci", as Scid does when it starts a game, and waits on the answer.
  for (;;) {
    const EngineEvent event = events.pop();
    if (event.kind == EngineEvent::Kind::end_of_input) end_program(0);
    const std::string line = event.text;
    if (line == "uci" || uci_only_command(line)) {
      UciProtocol uci(session);
      uci.handle(line);
      serve(uci, session, events);
      end_program(0);
    }
    if (line == "xboard") {
      XboardProtocol xboard(session);
      serve(xboard, session, events);
      end_program(0);
    }
    if (line == "quit") end_program(0);
    if (!line.empty()) out.line("Error (send uci or xboard first): " + line);
  }
}
