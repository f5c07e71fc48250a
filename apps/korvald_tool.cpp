// Command-line tool over the game's own rules engine and computer player: legal move lists,
// perft counts, the computer's scores, and the fast search checked against the reference.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/search_comparison.h"
#include "analysis/search_report.h"
#include "backends/headless/quiet_platform.h"
#include "game/saved_game.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/number_format.h"
#include "platform/printable_text.h"
#include "rules/fen.h"
#include "rules/generation.h"
#include "rules/level.h"
#include "rules/perft.h"
#include "rules/position.h"
#include "standard_chess/pgn.h"
#include "version_notice.h"

namespace {

using namespace korvald;

// This status is shared by every ToolError that reaches main: a bad option, a file that cannot be
// read, a PGN game that cannot be replayed, and searches that differ.
constexpr int USAGE_ERROR_STATUS = 2;
// Only output_written returns this, so a script can tell lost output from a refused command.
constexpr int OUTPUT_ERROR_STATUS = 1;

// A refusal of the command line or its position: one line on stderr, exit status 2.
struct ToolError {
  std::string message;
};

// The name is a view into the argument text that main holds, or the literal "file", so an Option
// must not outlive those strings. The value is a copy of its own.
struct Option {
  std::string_view name;  // without the leading "--"
  std::string value;
};

using Options = std::vector<Option>;

// One row of COMMANDS. The views and spans own nothing, so what they refer to must live as long as
// the table. parse_options reads `options`, `flags` and `takes_file`, and the help printers read
// the first three fields. A command that fails throws ToolError, since `run` returns nothing.
struct Command {
  std::string_view name;
  std::string_view arguments;
  std::string_view summary;
  std::span<const std::string_view> options;  // the options the command accepts
  std::span<const std::string_view> flags;    // options without a value
  void (*run)(const Options& options);
  bool takes_file = false;  // one FILE argument besides the options, seen as option "file"
};

// The pointer leads into `options` and holds only while that vector is unchanged. Null means the
// option was not given. A flag is stored without useful text, so callers test a flag by the
// pointer alone.
const std::string* find_option(const Options& options, std::string_view name) {
  for (const Option& option : options)
    if (option.name == name) return &option.value;
  return nullptr;
}

// Both bounds are allowed values: with low 1 and high 7, "7" is taken and "8" is refused. A
// missing option is an error here, so optional numbers need find_option instead.
int number_option(const Options& options, std::string_view name, int low, int high) {
  const std::string* text = find_option(options, name);
  if (text == nullptr) throw ToolError{"--" + std::string(name) + " is required"};
  const auto value = whole_number(*text, low, high);
  if (!value)
    throw ToolError{"--" + std::string(name) + " must be a number from " + std::to_string(low) +
                    " to " + std::to_string(high)};
  return static_cast<int>(*value);
}

// Layer 1 holds the start position or the --fen position; the side to move is set.
void set_up_position(Game& g, const Options& options) {
  if (const std::string* fen = find_option(options, "fen")) {
    if (auto problem = load_fen(g, *fen)) throw ToolError{*problem};
  } else {
    set_start_position(g);
    g.side_to_move = WHITE;
    g.move_number = 1;
  }
}

void run_moves(const Options& options) {
  QuietPlatform platform;
  Game g(platform);
  set_up_position(g, options);
  if (!list_legal_moves(g)) return;
  for (int entry = 1; entry <= g.move_count[ROOT_LAYER]; ++entry)
    std::printf("%d\n", g.move_list[ROOT_LAYER][entry]);
}

void run_perft(const Options& options) {
  // The depth is read before the position is set up, so a missing or bad --depth is reported ahead
  // of any fault in the FEN.
  const int depth = number_option(options, "depth", 1, PERFT_MAX_DEPTH);
  QuietPlatform platform;
  Game g(platform);
  set_up_position(g, options);
  // The sum stays 0 when no moves are listed, and the closing line is printed even then.
  std::int64_t total = 0;
  if (list_legal_moves(g)) {
    const int root_moves = g.move_count[2];
    // The root list must outlive the counts below it: keep a copy of the codes.
    Table<i16, MOVE_LIST_CAPACITY> codes = g.move_list[2];
    for (int entry = 1; entry <= root_moves; ++entry) {
      // The count is asked for by entry number, not by move code. The code printed beside it comes
      // from the copy, because the list in `g` may have been overwritten by then.
      const std::int64_t count = perft_below_root_move(g, entry, depth);
      std::printf("%d: %lld\n", codes[entry], static_cast<long long>(count));
      total += count;
    }
  }
  std::printf("Nodes searched: %lld\n", static_cast<long long>(total));
}

// Draws for the choice: reals in [0, 1), separated by commas.
std::vector<float> draws_option(const std::string& text) {
  std::vector<float> draws;
  std::size_t start = 0;
  for (;;) {
    // The end of the text counts as a last comma. For "0.5,0.25" the first piece ends at 3 and the
    // next starts at 4; no further comma is found, so the second piece ends at the size, 8, and
    // the list is returned. A trailing comma leaves an empty last piece, which is refused below.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    float value = 0;
    auto [end, error] = std::from_chars(text.data() + start, text.data() + comma, value);
    // The parse must end exactly at the comma, so "0.5x" is refused. The range test is written as
    // a negation because from_chars also reads "nan", for which both comparisons are false;
    // testing for values outside the range would let it through.
    if (error != std::errc() || end != text.data() + comma || !(value >= 0.0f && value < 1.0f))
      throw ToolError{"--draws must be numbers from 0 to below 1, separated by commas"};
    draws.push_back(value);
    if (comma == text.size()) return draws;
    start = comma + 1;
  }
}

void run_search(const Options& options) {
  const int level = number_option(options, "level", 0, Level::HIGHEST_DIGIT);
  std::optional<std::vector<float>> draws;
  if (const std::string* text = find_option(options, "draws")) draws = draws_option(*text);
  const SearchKind kind =
      find_option(options, "reference") != nullptr ? SearchKind::reference : SearchKind::fast;
  QuietPlatform platform;
  Game g(platform);
  set_up_position(g, options);
  set_level(g, Level::of_digit(level));
  try {
    std::fputs(search_report(g, draws, kind).c_str(), stdout);
  } catch (const DrawsRunOut&) {
    throw ToolError{"the choice needs more draws than --draws gives"};
  }
}

struct NamedPosition {
  std::string name, fen;
};

// Each "name | FEN" line of the file, read piece by piece so that a list of any length is never
// held whole; blank lines and lines starting with '#' are skipped. The count of positions.
int for_each_position(const std::string& path,
                      const std::function<void(const NamedPosition&)>& compare) {
  int count = 0;
  std::string line;
  // Takes the text gathered in `line`. The first " | " divides it: in "mate | FEN" the bar is
  // found at 4, the name is the four characters before it and the FEN starts at 7. Skipped lines
  // do not add to the count.
  const auto take_line = [&] {
    if (line.empty() || line.front() == '#') return;
    const std::size_t bar = line.find(" | ");
    if (bar == std::string::npos) throw ToolError{"no ' | ' in line: " + line};
    compare({line.substr(0, bar), line.substr(bar + 3)});
    ++count;
  };
  const auto problem = read_in_pieces(path_from_utf8(path), true, [&](std::string_view piece) {
    // A piece may end in the middle of a line. `line` is declared outside the callback so that the
    // start of a line waits there for the rest of it in the next piece.
    for (const char c : piece) {
      if (c != '\n') {
        line += c;
        continue;
      }
      take_line();
      line.clear();
    }
    return true;
  });
  if (problem) throw ToolError{"cannot read " + path + ": " + *problem};
  // A last line without a newline is still waiting in `line`. When the file does end in a newline,
  // `line` has just been cleared and this call skips it. It comes after the read check, so a line
  // cut short by a read error is not compared.
  take_line();
  return count;
}

// "A-B" or "A", each a single digit, A no higher than B.
std::pair<int, int> levels_option(const Options& options) {
  const std::string* text = find_option(options, "levels");
  if (text == nullptr) throw ToolError{"--levels is required"};
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // A single digit is both ends of the range: "5" gives {5, 5} and "3-7" gives {3, 7}, while "7-3"
  // is refused because its low end is above its high end.
  const bool single = text->size() == 1 && digit((*text)[0]);
  const bool range =
      text->size() == 3 && digit((*text)[0]) && (*text)[1] == '-' && digit((*text)[2]);
  const int low = (*text)[0] - '0', high = text->back() - '0';
  if (!(single || range) || low > high) throw ToolError{"--levels must be A-B within 0 to 9"};
  return {low, high};
}

// Draw lists that exercise the tie rule: never replacing, always replacing, and mixed ones.
std::vector<std::vector<float>> comparison_draws() {
  // Each list has as many draws as a move list has room for, and the same four lists serve every
  // position and level.
  std::vector<std::vector<float>> lists(4, std::vector<float>(MOVE_LIST_CAPACITY));
  std::uint32_t state = 12345;
  for (int i = 0; i < MOVE_LIST_CAPACITY; ++i) {
    lists[0][i] = 0.0f;
    lists[1][i] = 0.9f;
    lists[2][i] = i % 2 == 0 ? 0.8f : 0.1f;
    // Unsigned arithmetic wraps modulo 2^32 by definition, so the fixed starting state gives the
    // same list on every run and a difference once found can be repeated.
    state = state * 1664525u + 1013904223u;
    // Keeping the top 24 bits and dividing by 2^24 gives a value a float holds exactly, at most
    // 16777215/16777216, so it cannot round up to 1. The first step leaves the state at 87628868,
    // which shifts down to 342300 and gives about 0.0204.
    lists[3][i] = static_cast<float>(state >> 8) / 16777216.0f;
  }
  return lists;
}

void run_compare(const Options& options) {
  const auto [low, high] = levels_option(options);
  const std::string* path = find_option(options, "positions");
  if (path == nullptr) throw ToolError{"--positions is required"};
  const std::vector<std::vector<float>> draws = comparison_draws();
  int differences = 0, compared = 0;
  std::optional<int> positions;
  // The file is read again for each level: any number of positions takes no more memory.
  for (int level = low; level <= high; ++level) {
    const int read = for_each_position(*path, [&](const NamedPosition& position) {
      QuietPlatform platform;
      State s;
      if (auto problem = load_fen(s, position.fen))
        throw ToolError{position.name + ": " + *problem};
      s.position_set_up = 1;
      const std::optional<std::string> difference = compare_searches(platform, s, level, draws);
      ++compared;
      if (difference) ++differences;
      std::printf("%s level %d: %s\n", printable_text(position.name).c_str(), level,
                  difference ? ("DIFFERENT: " + *difference).c_str() : "same");
      std::fflush(stdout);
    });
    // Comparing nothing would report success for nothing.
    if (read == 0) throw ToolError{"no positions in " + *path};
    if (positions && read != *positions) throw ToolError{*path + " changed while it was read"};
    positions = read;
  }
  std::printf("compared %d, different %d\n", compared, differences);
  if (differences != 0) throw ToolError{"the searches differ"};
}

// The saved game FILE, or the player's own when there is none.
std::string read_saved_game_option(const Options& options) {
  const std::filesystem::path path = find_option(options, "file")
                                         ? path_from_utf8(*find_option(options, "file"))
                                         : Files::locate(nullptr).save_dir() / SAVED_GAME_FILE;
  WholeFile file = read_whole_file(path);
  if (!file.text) throw ToolError{"cannot read " + utf8_from_path(path) + ": " + file.reason};
  return std::move(*file.text);
}

// Every game of the file is checked as it is read, and told at once.
void check_pgn_file(const Options& options) {
  const std::string* path = find_option(options, "file");
  if (path == nullptr) throw ToolError{"name the PGN file to check"};
  PgnChecker checker(
      [](const std::string& line) { std::printf("%s\n", printable_text(line).c_str()); });
  if (const auto problem =
          read_in_pieces(path_from_utf8(*path), false,
                         [&](std::string_view piece) { return checker.read(piece); }))
    throw ToolError{"cannot read " + *path + ": " + *problem};
  if (const auto problem = checker.finish()) throw ToolError{*problem};
}

void run_pgn(const Options& options) {
  if (find_option(options, "check") != nullptr) {
    check_pgn_file(options);
    return;
  }
  // Parsing and conversion both finish before anything is printed, so a refusal leaves stdout
  // empty.
  const std::optional<SavedGame> saved = parse_saved_game(read_saved_game_option(options));
  if (!saved) throw ToolError{"not a saved game the game could resume"};
  const PgnText pgn = saved_game_pgn(*saved);
  if (!pgn.text) throw ToolError{pgn.problem};
  std::fputs(pgn.text->c_str(), stdout);
}

constexpr std::string_view FEN_ONLY[] = {"fen"};
constexpr std::string_view FEN_AND_DEPTH[] = {"fen", "depth"};
constexpr std::string_view SEARCH_OPTIONS[] = {"fen", "level", "draws", "reference"};
// A flag must also stand in the command's option list, because parse_options checks that list
// first and would refuse the flag as unknown.
constexpr std::string_view SEARCH_FLAGS[] = {"reference"};
constexpr std::string_view COMPARE_OPTIONS[] = {"levels", "positions"};
constexpr std::string_view PGN_OPTIONS[] = {"check"};

// Every subcommand: --help prints this table, the dispatch reads it.
constexpr Command COMMANDS[] = {
    {"moves",
     "[--fen FEN]",
     "legal moves of the side to move, one move code a line",
     FEN_ONLY,
     {},
     run_moves},
    {"perft",
     "[--fen FEN] --depth D",
     "move sequences of D half-moves (1 to 7) below each root move, then their sum. A\n"
     "      promotion is one move, as in the game (its move code names no piece), so wherever a\n"
     "      pawn promotes the counts are below those of published perft tables",
     FEN_AND_DEPTH,
     {},
     run_perft},
    {"search", "[--fen FEN] --level L [--draws R1,R2,...] [--reference]",
     "the computer's scores after a hand set-up: root list, narrowed list, move chosen by the\n"
     "      draws. The fast search prints a score that cannot change the narrowing or the choice\n"
     "      as a bound (<=S or >=S); the entries the choice and narrowing compare are exact.\n"
     "      --reference uses the straightforward search: every score exact, much slower",
     SEARCH_OPTIONS, SEARCH_FLAGS, run_search},
    {"compare",
     "--levels A-B --positions FILE",
     "both searches on each 'name | FEN' line of FILE at levels A to B: same root list, scores,\n"
     "      narrowed list and chosen move for four draw lists; one line each, status 2 on any\n"
     "      difference",
     COMPARE_OPTIONS,
     {},
     run_compare},
    {"pgn", "[FILE] | --check FILE",
     "the saved game FILE (default the player's own KORVALD.GAM) as PGN on stdout; with\n"
     "      --check, every game of the PGN file FILE replayed with the game's rules: one line a\n"
     "      game, status 2 at the first move that cannot be read or played",
     PGN_OPTIONS, PGN_OPTIONS, run_pgn, true},
};

void print_help() {
  std::printf("Usage: korvald-tool COMMAND [OPTIONS]\n\n");
  std::printf("Positions default to the start position; FEN is one argument (quote it).\n");
  std::printf("Move codes are from-file, from-rank, to-file, to-rank (a1 = 11, e2-e4 = 5254);\n");
  std::printf("castling is the rook's move onto its own king's square (8151).\n\nCommands:\n");
  for (const Command& command : COMMANDS) {
    // A string_view need not end in a zero byte, so each is printed with an explicit length;
    // printf takes that length as an int, hence the casts.
    std::printf("  %.*s %.*s\n      %.*s\n", static_cast<int>(command.name.size()),
                command.name.data(), static_cast<int>(command.arguments.size()),
                command.arguments.data(), static_cast<int>(command.summary.size()),
                command.summary.data());
  }
  std::printf("  --help\n      this list; COMMAND --help tells of one command\n");
  std::printf("  --version\n      the version\n");
}

void print_command_help(const Command& command) {
  std::printf("Usage: korvald-tool %.*s %.*s\n\n      %.*s\n",
              static_cast<int>(command.name.size()), command.name.data(),
              static_cast<int>(command.arguments.size()), command.arguments.data(),
              static_cast<int>(command.summary.size()), command.summary.data());
}

// run calls this before parse_options, so a request for help is answered even when the other
// arguments are wrong or incomplete.
bool asks_for_help(std::span<char*> arguments) {
  for (const char* argument : arguments) {
    const std::string_view text = argument;
    if (text == "--help" || text == "-h") return true;
  }
  return false;
}

Options parse_options(const Command& command, std::span<char*> arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // The first bare word becomes the FILE of a command that takes one. A second bare word finds
    // "file" already filled and is refused by the next test.
    if (!argument.starts_with("--") && command.takes_file && !find_option(options, "file")) {
      options.push_back({"file", std::string(argument)});
      continue;
    }
    if (!argument.starts_with("--"))
      throw ToolError{"unexpected argument '" + std::string(argument) + "'"};
    const std::string_view name = argument.substr(2);
    bool known = false;
    for (const std::string_view accepted : command.options) known = known || accepted == name;
    if (!known)
      throw ToolError{std::string(command.name) + " has no option '" + std::string(argument) + "'"};
    // find_option returns the first match, so without this refusal a repeated option would be
    // silently ignored.
    if (find_option(options, name) != nullptr)
      throw ToolError{"option '" + std::string(argument) + "' given twice"};
    bool flag = false;
    for (const std::string_view accepted : command.flags) flag = flag || accepted == name;
    if (flag) {
      options.push_back({name, ""});
      continue;
    }
    if (i + 1 >= arguments.size())
      throw ToolError{"option '" + std::string(argument) + "' needs a value"};
    // The next argument is taken as the value whatever it looks like, and the increment keeps the
    // loop from reading it again as an option.
    options.push_back({name, arguments[++i]});
  }
  return options;
}

int run(std::span<char*> arguments) {
  if (arguments.empty()) throw ToolError{"no command given (try --help)"};
  const std::string_view name = arguments[0];
  if (name == "--help" || name == "-h" || name == "help") {
    print_help();
    return 0;
  }
  if (name == "--version") {
    print_version("korvald-tool");
    return 0;
  }
  for (const Command& command : COMMANDS) {
    if (command.name != name) continue;
    if (asks_for_help(arguments.subspan(1))) {
      print_command_help(command);
      return 0;
    }
    command.run(parse_options(command, arguments.subspan(1)));
    return 0;
  }
  throw ToolError{"unknown command '" + std::string(name) + "' (try --help)"};
}

// What was printed must have reached its file: a full disk under a redirection is a failure.
int output_written(int status) {
  // The flush reports only a failure of the last buffered bytes; ferror also remembers a write
  // that failed earlier in the run.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "korvald-tool: cannot write the output: %s\n", std::strerror(errno));
  return OUTPUT_ERROR_STATUS;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments = program_arguments(argc, argv);
  std::vector<char*> words;
  for (std::size_t i = 1; i < arguments.size(); ++i) words.push_back(arguments[i].data());
  try {
    return output_written(run(words));
  } catch (const ToolError& error) {
    output_written(0);
    std::fprintf(stderr, "korvald-tool: %s\n", printable_text(error.message).c_str());
    return USAGE_ERROR_STATUS;
  }
}
