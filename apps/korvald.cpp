// The game: in a window by default, or headless with scripted keys and captures.

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "backends/headless/headless.h"
#include "backends/sdl/sdl_platform.h"
#include "backends/sdl/settings.h"
#include "game/companion.h"
#include "game/turn_loop.h"
#include "version_notice.h"
#include "platform/data_reader.h"
#include "platform/help_text.h"
#include "platform/number_format.h"
#include "platform/png_capture.h"
#include "rules/fen.h"

namespace {

using namespace korvald;

struct Options {
  bool headless = false;
  std::string keys;
  std::string screenshot_path, text_path, tones_path, companion_path, wav_path;
  std::uint32_t seed = std::mt19937::default_seed;
  SettingsOverride settings;
  std::string record_path;
  bool help = false;
  bool version = false;
  std::optional<State> fen_position;
};

struct OptionEntry {
  const char* name;
  const char* argument;  // nullptr for a flag
  const char* help;
};

// The one table of options: --help prints it, the parser checks against it.
constexpr OptionEntry OPTIONS[] = {
    {"--help", nullptr, "show this help and exit (also -h)"},
    {"--version", nullptr, "show the version and exit"},
    {"--scale", "N", "window scale, 1 to 16; the picture is corrected to 4:3"},
    {"--fullscreen", nullptr, "start in full screen (Alt+Enter switches)"},
    {"--windowed", nullptr, "start in a window"},
    {"--mute", nullptr, "no sound (F9 switches)"},
    {"--sound", nullptr, "sound on"},
    {"--speaker", nullptr, "the tones as the old machine's small speaker gave them (the default)"},
    {"--raw-tones", nullptr, "the tones as bare square waves, without the speaker"},
    {"--renderer", "NAME", "software (small and quick to start) or accelerated (graphics driver)"},
    {"--record", "FILE",
     "write the keys typed, with their timing, as a --keys script that replays "
     "the session headless (with the same --seed); "
     "while recording, the clocks count as a replay does"},
    {"--seed", "N", "start the random stream from another seed"},
    {"--fen", "FEN",
     "start from this position instead of the title: the computer's side and the level are "
     "asked, then play goes on as after a set-up"},
    {"--headless", nullptr, "run without window or sound, in virtual time"},
    {"--keys", "KEYS",
     "headless: the keys to type; {esc} is Escape, {f12} a screenshot, "
     "{wait S} waits S seconds"},
    {"--screenshot", "FILE.png", "headless: write the final screen as a PNG"},
    {"--text", "FILE.txt", "headless: write the final text grid (25 lines of 40 characters)"},
    {"--tones", "FILE.log", "headless: write one line per tone: start ms, hertz, ticks"},
    {"--wav", "FILE.wav",
     "headless: write the sound of the run, through the speaker or raw, as a "
     "WAV file (48000 Hz, mono, 32-bit float samples)"},
    {"--companion", "FILE.txt",
     "headless: write the text of the panel that F1 shows in the window: the "
     "keys that work, the moves, the clocks, the last event"},
};

constexpr std::size_t HELP_COLUMN = 29;

void print_help() {
  std::printf("Usage: korvald [options]\n\nKORVALD Chess, in a window or headless.\n\nOptions:\n");
  for (const auto& option : OPTIONS) {
    std::string left =
        std::string(option.name) + (option.argument ? std::string(" ") + option.argument : "");
    std::fputs(help_entry(left, option.help, HELP_COLUMN).c_str(), stdout);
  }
  std::printf("\nKeys of the window (the game never sees them):\n");
  for (const WindowKeyHelp& key : window_keys())
    std::fputs(help_entry(key.name, key.help, HELP_COLUMN).c_str(), stdout);
  std::printf(
      "\nThe window keeps scale, full screen, sound, tones, renderer and panel in\n"
      "$XDG_CONFIG_HOME/korvald/korvald.cfg (~/.config/korvald/korvald.cfg); the options\n"
      "above change them for one run. Saved games go to $XDG_DATA_HOME/korvald/\n"
      "(~/.local/share/korvald/).\n");
}

// Nothing, with a message on stderr, when the command line is wrong.
std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = std::string_view(argv[i]) == "-h" ? "--help" : argv[i];
    const OptionEntry* known = nullptr;
    for (const auto& option : OPTIONS)
      if (name == option.name) known = &option;
    if (!known) {
      std::fprintf(stderr, "korvald: unknown option %s (try --help)\n", argv[i]);
      return std::nullopt;
    }
    std::string_view value;
    if (known->argument) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "korvald: %s needs %s\n", known->name, known->argument);
        return std::nullopt;
      }
      value = argv[++i];
    }
    if (name == "--help")
      options.help = true;
    else if (name == "--version")
      options.version = true;
    else if (name == "--fullscreen" || name == "--windowed")
      options.settings.fullscreen = name == "--fullscreen";
    else if (name == "--mute" || name == "--sound")
      options.settings.mute = name == "--mute";
    else if (name == "--speaker" || name == "--raw-tones")
      options.settings.tones = name == "--speaker" ? ToneSound::speaker : ToneSound::raw;
    else if (name == "--record")
      options.record_path = value;
    else if (name == "--renderer") {
      options.settings.renderer = renderer_named(value);
      if (!options.settings.renderer) {
        std::fprintf(stderr, "korvald: --renderer is software or accelerated, not %s\n",
                     std::string(value).c_str());
        return std::nullopt;
      }
    } else if (name == "--fen") {
      State position;
      if (auto problem = load_fen(position, value)) {
        std::fprintf(stderr, "korvald: the position is refused: %s\n", problem->c_str());
        return std::nullopt;
      }
      options.fen_position = position;
    } else if (name == "--headless")
      options.headless = true;
    else if (name == "--keys")
      options.keys = value;
    else if (name == "--screenshot")
      options.screenshot_path = value;
    else if (name == "--text")
      options.text_path = value;
    else if (name == "--tones")
      options.tones_path = value;
    else if (name == "--companion")
      options.companion_path = value;
    else if (name == "--wav")
      options.wav_path = value;
    else if (name == "--scale" || name == "--seed") {
      auto number = name == "--scale" ? whole_number(value, 1, MAX_SCALE)
                                      : whole_number(value, 0, 4294967295L);
      if (!number) {
        std::fprintf(stderr, "korvald: %s needs a number, not %s\n", known->name,
                     std::string(value).c_str());
        return std::nullopt;
      }
      if (name == "--scale")
        options.settings.scale = static_cast<int>(*number);
      else
        options.seed = static_cast<std::uint32_t>(*number);
    }
  }
  const bool capture = !options.keys.empty() || !options.screenshot_path.empty() ||
                       !options.text_path.empty() || !options.tones_path.empty() ||
                       !options.companion_path.empty() || !options.wav_path.empty();
  if (capture && !options.headless) {
    std::fprintf(stderr, "korvald: --keys and the captures need --headless\n");
    return std::nullopt;
  }
  if (options.headless && !options.record_path.empty()) {
    std::fprintf(stderr, "korvald: --record records the window; headless, the keys are given\n");
    return std::nullopt;
  }
  return options;
}

// Each capture that cannot be written says so in one line and leaves no file behind.
bool write_captures(const Options& options, HeadlessPlatform& headless) {
  bool ok = true;
  if (!options.screenshot_path.empty()) {
    if (const auto failure = write_png(headless.screen(), options.screenshot_path)) {
      std::fprintf(stderr, "korvald: cannot write %s: %s\n", options.screenshot_path.c_str(),
                   failure->c_str());
      ok = false;
    }
  }
  if (!options.text_path.empty())
    ok &= write_player_file(options.text_path, headless.screen().text_capture());
  if (!options.tones_path.empty()) ok &= write_player_file(options.tones_path, headless.tone_log());
  if (!options.companion_path.empty())
    ok &= write_player_file(options.companion_path,
                            panel_text(headless.companion(), window_panel_keys()));
  if (!options.wav_path.empty()) {
    const ToneSound sound = options.settings.tones.value_or(Settings{}.tones);
    if (const auto failure = write_tones_wav(options.wav_path, headless.played_tones(), sound)) {
      std::fprintf(stderr, "korvald: cannot write %s: %s\n", options.wav_path.c_str(),
                   failure->c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parse_options(argc, argv);
  if (!options) return 2;
  if (options->help) {
    print_help();
    return 0;
  }
  if (options->version) {
    print_version("korvald");
    return 0;
  }
  Files files = Files::locate(argc > 0 ? argv[0] : nullptr);

  std::unique_ptr<Platform> platform;
  HeadlessPlatform* headless = nullptr;
  if (options->headless) {
    auto script = parse_key_script(options->keys);
    if (!script) {
      std::fprintf(stderr, "korvald: cannot read the keys %s\n", options->keys.c_str());
      return 2;
    }
    auto owned = std::make_unique<HeadlessPlatform>(files, options->seed, *script);
    headless = owned.get();
    platform = std::move(owned);
  } else {
    WindowOptions window;
    window.settings_file = SettingsFile::locate();
    window.kept_settings = window.settings_file->load();
    window.settings = options->settings.applied_to(window.kept_settings);
    window.record_path = options->record_path;
    try {
      platform = make_sdl_platform(files, options->seed, window);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "korvald: %s\n", error.what());
      return 1;
    }
  }

  Game game(*platform);
  const Companion companion(game);
  int status = 0;
  try {
    program_start(game, options->fen_position ? &*options->fen_position : nullptr);
  } catch (const ProgramClosed&) {
  } catch (const DataFileError& error) {
    // An installation fault: say so where the player looks, and stop. The file being read is
    // the one the game last named.
    game.screen().print(error.message);
    game.screen().line_end();
    std::fprintf(stderr, "korvald: %s\n",
                 data_file_fault(error.message, game.data_file_name, files).c_str());
    status = 1;
  }
  if (headless && !write_captures(*options, *headless)) status = 1;
  platform->end_of_run();
  if (platform->lost_a_file()) status = 1;
  return status;
}
