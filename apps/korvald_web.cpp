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
#include "game/turn_loop.h"
#include "platform/data_reader.h"
#include "platform/key_script.h"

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
  const char* farewell = scripted ? "The key script has been played." : "The game has ended.";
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
  end_on_page(*platform, farewell, offer_new_game);
  return status;
}
