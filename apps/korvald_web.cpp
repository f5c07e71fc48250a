// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// The game in a web page. The page passes its address's settings as arguments:
//   --seed N    start the random stream from another seed
//   --keys K    play the key script K in virtual time instead of listening to the player (the
//               same script and seed give the same pictures as a headless run)

#include <charconv>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "backends/headless/headless.h"
#include "backends/web/web_platform.h"
#include "game/companion.h"
#include "game/record_check.h"
#include "game/saved_game.h"
#include "game/turn_loop.h"
#include "platform/data_reader.h"
#include "platform/files.h"
#include "platform/key_script.h"
#include "standard_chess/pgn.h"

namespace {

using namespace korvald;

// The game played from a key script in the headless backend's virtual time (one millisecond per
// keyboard poll, tones and pauses as long as they say), shown on the page as it goes, with the
// page given back to the browser between slices of the work. The same keys and seed make the
// same pictures as a headless run; the player's keys are not used.
class ScriptedPagePlatform final : public HeadlessPlatform {
 public:
  ScriptedPagePlatform(std::uint32_t seed, KeyScript script)
      : HeadlessPlatform(Files(PAGE_DATA_DIR, PAGE_SCRIPT_SAVE_DIR), seed, std::move(script)) {}

  int poll_key() override {
    pace();
    return HeadlessPlatform::poll_key();
  }
  void busy(std::uint64_t) override { pace(); }
  void sound(int frequency_hz, int duration_ticks) override {
    pace();
    HeadlessPlatform::sound(frequency_hz, duration_ticks);
  }
  void pause_us(std::int64_t duration_us) override {
    pace();
    HeadlessPlatform::pause_us(duration_us);
  }
  void show_companion(const CompanionText& text) override {
    HeadlessPlatform::show_companion(text);
    view_.show_companion(text);
  }

 private:
  void pace() { view_.yield_if_due(screen()); }

  PageView view_;
};

// Where the page puts a saved game file the player offers, for the game to check.
constexpr const char* OFFERED_SAVED_GAME = "/offered/KORVALD.GAM";

// What the page's own buttons ask of the game between two slices of its work: where the saved
// game is, a saved game file offered to it, the game so far as PGN, the position in words. The
// game's state is only read, never changed, so the game plays on as if nobody had asked. Once
// the game has ended for good, the answers about it are those of its last moment.
class PageRequests {
 public:
  void attach(Game& game, const Companion& companion) {
    game_ = &game;
    companion_ = &companion;
    files_ = game.platform.files();
  }
  void detach() {
    ended_pgn_ = game_pgn();
    ended_position_ = companion_->position_words();
    game_ = nullptr;
    companion_ = nullptr;
  }

  std::string saved_game_path() const {
    return files_ ? utf8_from_path(files_->save_dir() / SAVED_GAME_FILE) : std::string();
  }

  // The file the page put at OFFERED_SAVED_GAME checked as menu key 6 checks the saved game,
  // then kept as the saved game; the reason it was not, or nothing.
  std::optional<std::string> take_saved_game() const {
    if (!files_) return "the game has not started yet";
    const WholeFile file = read_whole_file(OFFERED_SAVED_GAME);
    if (!file.text) return "it cannot be read (" + file.reason + ")";
    const auto saved = parse_saved_game(*file.text);
    if (!saved) return "it is not a saved game of KORVALD Chess, or it is damaged";
    if (!record_replays_legally(*saved))
      return "its moves are not legal in turn from the start position";
    std::string failure;
    if (!files_->write_saved(SAVED_GAME_FILE, *file.text, &failure))
      return "it could not be kept in " + std::string(PAGE_SAVE_PLACE) + ": " + failure;
    return std::nullopt;
  }

  PgnText game_pgn() const {
    if (!game_) return ended_pgn_;
    const State& s = *game_;
    if (s.position_set_up == 1)
      return {std::nullopt, "a game begun from a set-up position has no record to write"};
    if (s.move_number < 1) return {std::nullopt, "no game has begun yet"};
    const auto saved = parse_saved_game(saved_game_text(s));
    if (!saved) return {std::nullopt, "the game is past move 300, which its record cannot hold"};
    return saved_game_pgn(*saved);
  }

  std::string position_words() const {
    return companion_ ? companion_->position_words() : ended_position_;
  }

 private:
  Game* game_ = nullptr;
  const Companion* companion_ = nullptr;
  std::optional<Files> files_;
  PgnText ended_pgn_{std::nullopt, "no game has begun yet"};
  std::string ended_position_ = "There is no board on the screen yet.";
};

PageRequests page_requests;
// The last answer, kept until the next request so that the page can read it.
std::string page_answer;

const char* answer(std::string text) {
  page_answer = std::move(text);
  return page_answer.c_str();
}

struct PageSettings {
  std::uint32_t seed = std::mt19937::default_seed;
  std::optional<KeyScript> script;
};

std::optional<std::uint32_t> parse_seed(std::string_view text) {
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Nothing, with the reason in `problem`, when the page's address holds something unusable.
std::optional<PageSettings> read_settings(int argc, char** argv, std::string& problem) {
  PageSettings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i], value = argv[i + 1];
    if (name == "--seed") {
      auto seed = parse_seed(value);
      if (!seed) {
        problem = "The seed must be a whole number from 0 to 4294967295.";
        return std::nullopt;
      }
      settings.seed = *seed;
    } else if (name == "--keys") {
      settings.script = parse_key_script(value);
      if (!settings.script) {
        problem = "The keys cannot be read.";
        return std::nullopt;
      }
    }
  }
  return settings;
}

}  // namespace

// The page's requests (web_files.js). Each answer is text that stays valid until the next call.
extern "C" {
// The saved game's path in the page's file system.
const char* korvald_saved_game_path() { return answer(page_requests.saved_game_path()); }
// Where the page puts a file offered as the saved game, and the largest the game reads as one.
const char* korvald_offered_saved_game_path() { return OFFERED_SAVED_GAME; }
int korvald_saved_game_limit() { return static_cast<int>(MAX_READ_BYTES); }
// Empty when the offered file was kept as the saved game; otherwise why it was not.
const char* korvald_take_saved_game() {
  return answer(page_requests.take_saved_game().value_or(""));
}
// The game so far as PGN; or, when there is none, a line feed and the reason.
const char* korvald_game_pgn() {
  const PgnText pgn = page_requests.game_pgn();
  return answer(pgn.text ? *pgn.text : "\n" + pgn.problem);
}
const char* korvald_position_words() { return answer(page_requests.position_words()); }
}

int main(int argc, char** argv) {
  std::string problem;
  const auto settings = read_settings(argc, argv, problem);
  if (!settings) {
    end_page_without_game(problem.c_str());
    return 2;
  }
  const bool scripted = settings->script.has_value();
  std::unique_ptr<Platform> platform =
      scripted ? std::make_unique<ScriptedPagePlatform>(settings->seed, *settings->script)
               : make_web_platform(settings->seed);
  Game game(*platform);
  const Companion companion(game);
  page_requests.attach(game, companion);
  const char* farewell = scripted ? "The key script has been played."
                                  : "The game has ended; Play again starts a new one.";
  bool offer_new_game = !scripted;
  int status = 0;
  try {
    program_start(game);
  } catch (const ProgramClosed&) {
  } catch (const DataFileError& error) {
    // The page was built without its data: say so where the player looks, and stop.
    game.screen().print(error.message);
    game.screen().line_end();
    farewell = "The page is incomplete; build it again.";
    offer_new_game = false;
    status = 1;
  }
  page_requests.detach();
  end_on_page(*platform, farewell, offer_new_game);
  return status;
}
