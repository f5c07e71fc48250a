// Command-line tool over the game's own rules engine: legal move lists and perft counts.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/search_report.h"
#include "platform/quiet_platform.h"
#include "rules/fen.h"
#include "rules/generation.h"
#include "rules/perft.h"
#include "rules/position.h"

namespace {

using namespace korvald;

constexpr int USAGE_ERROR_STATUS = 2;

// A refusal of the command line or its position: one line on stderr, exit status 2.
struct ToolError {
  std::string message;
};

struct Option {
  std::string_view name;  // without the leading "--"
  std::string value;
};

using Options = std::vector<Option>;

struct Command {
  std::string_view name;
  std::string_view arguments;
  std::string_view summary;
  std::span<const std::string_view> options;  // the options the command accepts
  void (*run)(const Options& options);
};

const std::string* find_option(const Options& options, std::string_view name) {
  for (const Option& option : options)
    if (option.name == name) return &option.value;
  return nullptr;
}

int number_option(const Options& options, std::string_view name, int low, int high) {
  const std::string* text = find_option(options, name);
  if (text == nullptr) throw ToolError{"--" + std::string(name) + " is required"};
  int value = 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size() || value < low || value > high)
    throw ToolError{"--" + std::string(name) + " must be a number from " + std::to_string(low) +
                    " to " + std::to_string(high)};
  return value;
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

// The root list on layer 2; false when the side to move has no legal move (the game would end).
bool list_root_moves(Game& g) {
  g.ply = 2;
  g.list_only = 1;
  try {
    generate_moves(g);
  } catch (const ProgramClosed&) {  // game_over asked a question nobody answers
    return false;
  }
  return true;
}

void run_moves(const Options& options) {
  QuietPlatform platform;
  Game g(platform);
  set_up_position(g, options);
  if (!list_root_moves(g)) return;
  for (int entry = 1; entry <= g.move_count[2]; ++entry) std::printf("%d\n", g.move_list[2][entry]);
}

void run_perft(const Options& options) {
  const int depth = number_option(options, "depth", 1, PERFT_MAX_DEPTH);
  QuietPlatform platform;
  Game g(platform);
  set_up_position(g, options);
  std::int64_t total = 0;
  if (list_root_moves(g)) {
    const int root_moves = g.move_count[2];
    // The root list must outlive the counts below it: keep a copy of the codes.
    Table<i16, MOVE_LIST_CAPACITY> codes = g.move_list[2];
    for (int entry = 1; entry <= root_moves; ++entry) {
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
    const std::size_t comma = std::min(text.find(',', start), text.size());
    float value = 0;
    auto [end, error] = std::from_chars(text.data() + start, text.data() + comma, value);
    if (error != std::errc() || end != text.data() + comma || !(value >= 0.0f && value < 1.0f))
      throw ToolError{"--draws must be numbers from 0 to below 1, separated by commas"};
    draws.push_back(value);
    if (comma == text.size()) return draws;
    start = comma + 1;
  }
}

void run_search(const Options& options) {
  const int level = number_option(options, "level", 0, 9);
  std::optional<std::vector<float>> draws;
  if (const std::string* text = find_option(options, "draws")) draws = draws_option(*text);
  QuietPlatform platform;
  Game g(platform);
  set_up_position(g, options);
  set_search_level(g, level);
  try {
    std::fputs(search_report(g, draws).c_str(), stdout);
  } catch (const DrawsRunOut&) {
    throw ToolError{"the choice needs more draws than --draws gives"};
  }
}

constexpr std::string_view FEN_ONLY[] = {"fen"};
constexpr std::string_view FEN_AND_DEPTH[] = {"fen", "depth"};
constexpr std::string_view SEARCH_OPTIONS[] = {"fen", "level", "draws"};

// Every subcommand: --help prints this table, the dispatch reads it.
constexpr Command COMMANDS[] = {
    {"moves", "[--fen FEN]", "legal moves of the side to move, one move code a line", FEN_ONLY,
     run_moves},
    {"perft", "[--fen FEN] --depth D",
     "move sequences of D half-moves (1 to 7) below each root move, then their sum", FEN_AND_DEPTH,
     run_perft},
    {"search", "[--fen FEN] --level L [--draws R1,R2,...]",
     "the computer's scores after a hand set-up: root list, narrowed list, move chosen by the "
     "draws",
     SEARCH_OPTIONS, run_search},
};

void print_help() {
  std::printf("Usage: korvald-tool COMMAND [OPTIONS]\n\n");
  std::printf("Positions default to the start position; FEN is one argument (quote it).\n");
  std::printf("Move codes are from-file, from-rank, to-file, to-rank (a1 = 11, e2-e4 = 5254);\n");
  std::printf("castling is the rook's move onto its own king's square (8151).\n\nCommands:\n");
  for (const Command& command : COMMANDS) {
    std::printf("  %.*s %.*s\n      %.*s\n", static_cast<int>(command.name.size()),
                command.name.data(), static_cast<int>(command.arguments.size()),
                command.arguments.data(), static_cast<int>(command.summary.size()),
                command.summary.data());
  }
  std::printf("  --help\n      this list\n");
}

Options parse_options(const Command& command, std::span<char*> arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!argument.starts_with("--"))
      throw ToolError{"unexpected argument '" + std::string(argument) + "'"};
    const std::string_view name = argument.substr(2);
    bool known = false;
    for (const std::string_view accepted : command.options) known = known || accepted == name;
    if (!known)
      throw ToolError{std::string(command.name) + " has no option '" + std::string(argument) + "'"};
    if (find_option(options, name) != nullptr)
      throw ToolError{"option '" + std::string(argument) + "' given twice"};
    if (i + 1 >= arguments.size())
      throw ToolError{"option '" + std::string(argument) + "' needs a value"};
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
  for (const Command& command : COMMANDS) {
    if (command.name != name) continue;
    command.run(parse_options(command, arguments.subspan(1)));
    return 0;
  }
  throw ToolError{"unknown command '" + std::string(name) + "' (try --help)"};
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(std::span<char*>(argv + 1, static_cast<std::size_t>(argc - 1)));
  } catch (const ToolError& error) {
    std::fprintf(stderr, "korvald-tool: %s\n", error.message.c_str());
    return USAGE_ERROR_STATUS;
  }
}
