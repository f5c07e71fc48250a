// Soak run: many games of the computer against itself, headless, through the whole program
// (title, menu, level, turn loop), each to its end or to a bound on its length. Reports how each
// game ended, the longest one and the memory the process holds as the games go by.

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "backends/headless/headless.h"
#include "game/turn_loop.h"
#include "platform/data_reader.h"
#include "platform/number_format.h"
#include "rules/attacks.h"
#include "rules/compact_board.h"
#include "rules/level.h"

namespace {

using namespace korvald;

struct Options {
  int games = 200;
  std::uint32_t seed = 1;
  int max_moves = 2000;
  int first_level = 0, last_level = 2;
};

// Ways a soak game stops, thrown through the game from the platform.
struct ReachedGameOver {};
struct ReachedMoveBound {};

// Types "3" (the computer against itself), "1" (colour) and the level at the menu; nobody types
// after that. The game-over prompt, the first wait for a key after the menu, ends the game.
class SoakPlatform : public HeadlessPlatform {
 public:
  SoakPlatform(Files files, std::uint32_t seed, int level, int max_moves)
      : HeadlessPlatform(std::move(files), seed, menu_keys(level)), max_moves_(max_moves) {}

  void watch(const Game& game) { game_ = &game; }

  int poll_key() override {
    if (game_ != nullptr && game_->move_number > max_moves_) throw ReachedMoveBound{};
    return HeadlessPlatform::poll_key();
  }
  int poll_key_waiting() override {
    if (!keys_left()) throw ReachedGameOver{};
    return HeadlessPlatform::poll_key_waiting();
  }

 private:
  static KeyScript menu_keys(int level) {
    return KeyScript{{{'3', 0}, {'1', 0}, {'0' + level, 0}}, std::int64_t{1} << 50};
  }
  const Game* game_ = nullptr;
  int max_moves_;
};

// The game-over prompt comes when the side to move has no legal move (mate when its king is
// attacked, else stalemate) or when the move number cannot go higher.
std::string ending_of(Game& g) {
  const Side side = g.side_to_move == BLACK ? BLACK : WHITE;
  CompactBoard board;
  if (board_from_layer(g, 1, board) && has_legal_move(board, side)) return "move limit";
  g.ply = 1;
  count_king_attackers(g, side);
  if (g.attacker_count == 0) return "stalemate";
  return side == WHITE ? "mate, Black wins" : "mate, White wins";
}

long resident_kb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long peak_kb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i], value = argv[i + 1];
    std::optional<std::int64_t> n;
    if (name == "--games" && (n = whole_number(value, 1, 1'000'000)))
      options.games = static_cast<int>(*n);
    else if (name == "--seed" && (n = whole_number(value, 0, 4'294'967'295L)))
      options.seed = static_cast<std::uint32_t>(*n);
    else if (name == "--max-moves" && (n = whole_number(value, 1, 32767)))
      options.max_moves = static_cast<int>(*n);
    else if (name == "--levels" && value.size() == 3 && value[1] == '-' &&
             (n = whole_number(value.substr(0, 1), 0, Level::HIGHEST_DIGIT)) &&
             whole_number(value.substr(2), *n, Level::HIGHEST_DIGIT)) {
      options.first_level = static_cast<int>(*n);
      options.last_level = value[2] - '0';
    } else {
      return std::nullopt;
    }
  }
  if (argc % 2 == 0) return std::nullopt;
  return options;
}

constexpr const char* USAGE =
    "Usage: korvald-soak [--games N] [--seed S] [--max-moves M] [--levels A-B]\n"
    "  N games of the computer against itself, game i at seed S + i and the levels\n"
    "  A to B in turn, each to its end or M full moves (default 200, 1, 2000, 0-2)\n";

bool asks_for_help(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (asks_for_help(argc, argv)) {
    std::fputs(USAGE, stdout);
    return 0;
  }
  const auto options = parse_options(argc, argv);
  if (!options) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  const Files files = Files::locate(argc > 0 ? argv[0] : nullptr);
  std::map<std::string, int> endings;
  int longest_moves = 0, longest_game = 0;
  long first_game_kb = 0;
  const auto start = std::chrono::steady_clock::now();
  const int levels = options->last_level - options->first_level + 1;
  for (int game = 1; game <= options->games; ++game) {
    const std::uint32_t seed = options->seed + static_cast<std::uint32_t>(game - 1);
    const int level = options->first_level + (game - 1) % levels;
    const auto game_start = std::chrono::steady_clock::now();
    SoakPlatform platform(files, seed, level, options->max_moves);
    Game g(platform);
    platform.watch(g);
    std::string ending;
    try {
      program_start(g);
      ending = "ended without the prompt";
    } catch (const ReachedGameOver&) {
      ending = ending_of(g);
    } catch (const ReachedMoveBound&) {
      ending = "stopped at the bound";
    } catch (const DataFileError& error) {
      std::fprintf(stderr, "korvald-soak: %s\n", error.message.c_str());
      return 1;
    }
    const int moves = g.move_number;
    ++endings[ending];
    if (moves > longest_moves) {
      longest_moves = moves;
      longest_game = game;
    }
    if (game == 1) first_game_kb = resident_kb();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - game_start).count();
    std::printf("game %d seed %u level %d: %s after %d moves, %.2f s, %ld KB resident\n", game,
                seed, level, ending.c_str(), moves, seconds, resident_kb());
    std::fflush(stdout);
  }
  const double total =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("\n%d games in %.0f s:", options->games, total);
  for (const auto& [ending, count] : endings) std::printf(" %d %s;", count, ending.c_str());
  std::printf("\nlongest: game %d, %d moves\n", longest_game, longest_moves);
  std::printf("memory: %ld KB resident after the first game, %ld KB after the last, peak %ld KB\n",
              first_game_kb, resident_kb(), peak_kb());
  return 0;
}
