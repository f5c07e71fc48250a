// The game: in a window by default, or headless with scripted keys and captures.

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/headless.h"
#include "backends/sdl/sdl_platform.h"
#include "backends/sdl/settings.h"
#include "game/companion.h"
#include "game/turn_loop.h"
#include "korvald_options.h"
#include "platform/console.h"
#include "platform/data_reader.h"
#include "platform/files.h"
#include "platform/help_text.h"
#include "platform/png_capture.h"
#include "version_notice.h"

namespace {

using namespace korvald;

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
      "\nThe window keeps scale, full screen, sound, tones, scanlines, renderer and panel in\n"
      "%s; the options\n"
      "above change them for one run. Saved games go to %s.\n",
      settings_file_named(), player_folder_named());
}

// Nothing, with a message on stderr, when the command line is wrong.
std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const OptionRow* known = option_named(argv[i]);
    if (!known) {
      report_to_player("unknown option " + std::string(argv[i]) + " (try --help)");
      return std::nullopt;
    }
    std::string_view value;
    if (known->argument) {
      if (i + 1 >= argc) {
        report_to_player(std::string(known->name) + " needs " + known->argument);
        return std::nullopt;
      }
      value = argv[++i];
    }
    if (auto problem = known->apply(options, value)) {
      report_to_player(*problem);
      return std::nullopt;
    }
  }
  const bool capture = !options.keys.empty() || !options.screenshot_path.empty() ||
                       !options.text_path.empty() || !options.tones_path.empty() ||
                       !options.companion_path.empty() || !options.wav_path.empty();
  if (capture && !options.headless) {
    report_to_player("--keys and the captures need --headless");
    return std::nullopt;
  }
  if (options.headless && !options.record_path.empty()) {
    report_to_player("--record records the window; headless, the keys are given");
    return std::nullopt;
  }
  return options;
}

// Each capture that cannot be written says so in one line and leaves no file behind.
bool write_captures(const Options& options, HeadlessPlatform& headless) {
  bool ok = true;
  if (!options.screenshot_path.empty()) {
    if (const auto failure =
            write_png(headless.screen(), path_from_utf8(options.screenshot_path))) {
      report_to_player("cannot write " + options.screenshot_path + ": " + *failure);
      ok = false;
    }
  }
  if (!options.text_path.empty())
    ok &= write_player_file(path_from_utf8(options.text_path), headless.screen().text_capture());
  if (!options.tones_path.empty())
    ok &= write_player_file(path_from_utf8(options.tones_path), headless.tone_log());
  if (!options.companion_path.empty())
    ok &= write_player_file(path_from_utf8(options.companion_path),
                            panel_text(headless.companion(), window_panel_keys()));
  if (!options.wav_path.empty()) {
    const ToneSound sound = options.settings.tones.value_or(Settings{}.tones);
    if (const auto failure =
            write_tones_wav(path_from_utf8(options.wav_path), headless.played_tones(), sound)) {
      report_to_player("cannot write " + options.wav_path + ": " + *failure);
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  answer_in_console();
  // File names in any language reach the files whole, whatever the system hands the program.
  std::vector<std::string> arguments = program_arguments(argc, argv);
  std::vector<char*> words;
  for (std::string& argument : arguments) words.push_back(argument.data());
  const auto options = parse_options(static_cast<int>(words.size()), words.data());
  if (!options) return 2;
  if (options->help) {
    print_help();
    return 0;
  }
  if (options->version) {
    print_version("korvald");
    return 0;
  }
  Files files = Files::locate(words.empty() ? nullptr : words[0]);

  std::unique_ptr<Platform> platform;
  HeadlessPlatform* headless = nullptr;
  if (options->headless) {
    std::string problem;
    auto script = parse_key_script(options->keys, &problem);
    if (!script) {
      report_to_player("cannot read the keys: " + problem);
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
      report_to_player(error.what());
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
    report_to_player(data_file_fault(error.message, game.data_file_name, files));
    status = 1;
  }
  if (headless && !write_captures(*options, *headless)) status = 1;
  platform->end_of_run();
  if (platform->lost_a_file()) status = 1;
  return status;
}
