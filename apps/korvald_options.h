// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The game's command line: one row an option, with its argument, its help line and what it
// sets. korvald --help prints the rows, the parser reads them, and the manual page and the
// README are checked against them.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "backends/sdl/settings.h"
#include "platform/number_format.h"
#include "rules/fen.h"
#include "rules/state.h"

namespace korvald {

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

struct OptionRow {
  const char* name;
  const char* argument;  // nullptr for a flag
  const char* help;
  // Sets the option from its argument ("" for a flag); the reason when the argument is refused.
  std::optional<std::string> (*apply)(Options& options, std::string_view argument);
  const char* alias = nullptr;  // a short name that does the same
};

// The handlers most rows share: a flag or a window setting set, a file name or text taken as
// it is.
template <bool Options::*flag>
std::optional<std::string> sets_flag(Options& options, std::string_view) {
  options.*flag = true;
  return std::nullopt;
}
template <auto setting, auto value>  // a member of SettingsOverride, and its value
std::optional<std::string> sets_setting(Options& options, std::string_view) {
  options.settings.*setting = value;
  return std::nullopt;
}
template <std::string Options::*text>
std::optional<std::string> takes_text(Options& options, std::string_view argument) {
  options.*text = argument;
  return std::nullopt;
}

// A number the option takes, or the reason it is refused.
inline std::optional<std::string> number_option(std::string_view name, std::string_view argument,
                                                std::int64_t low, std::int64_t high,
                                                std::int64_t& number) {
  const auto given = whole_number(argument, low, high);
  if (!given)
    return std::string(name) + " needs a whole number from " + std::to_string(low) + " to " +
           std::to_string(high) + ", not " + std::string(argument);
  number = *given;
  return std::nullopt;
}

inline constexpr OptionRow OPTIONS[] = {
    {"--help", nullptr, "show this help and exit (also -h)", sets_flag<&Options::help>, "-h"},
    {"--version", nullptr, "show the version and exit", sets_flag<&Options::version>},
    {"--scale", "N", "window scale, 1 to 16; the picture is corrected to 4:3",
     [](Options& o, std::string_view argument) -> std::optional<std::string> {
       std::int64_t scale = 0;
       if (auto problem = number_option("--scale", argument, 1, MAX_SCALE, scale)) return problem;
       o.settings.scale = static_cast<int>(scale);
       return std::nullopt;
     }},
    {"--fullscreen", nullptr, "start in full screen (Alt+Enter switches)",
     sets_setting<&SettingsOverride::fullscreen, true>},
    {"--windowed", nullptr, "start in a window",
     sets_setting<&SettingsOverride::fullscreen, false>},
    {"--mute", nullptr, "no sound (F9 switches)", sets_setting<&SettingsOverride::mute, true>},
    {"--sound", nullptr, "sound on", sets_setting<&SettingsOverride::mute, false>},
    {"--speaker", nullptr, "the tones as the old machine's small speaker gave them (the default)",
     sets_setting<&SettingsOverride::tones, ToneSound::speaker>},
    {"--raw-tones", nullptr, "the tones as bare square waves, without the speaker",
     sets_setting<&SettingsOverride::tones, ToneSound::raw>},
    {"--scanlines", nullptr, "a monitor's lines over a picture of scale 3 or more (F10 switches)",
     sets_setting<&SettingsOverride::scanlines, true>},
    {"--no-scanlines", nullptr, "plain pixels", sets_setting<&SettingsOverride::scanlines, false>},
    {"--renderer", "NAME", "software (small and quick to start) or accelerated (graphics driver)",
     [](Options& o, std::string_view argument) -> std::optional<std::string> {
       o.settings.renderer = renderer_named(argument);
       if (!o.settings.renderer)
         return "--renderer is software or accelerated, not " + std::string(argument);
       return std::nullopt;
     }},
    {"--record", "FILE",
     "write the keys typed, with their timing, as a --keys script that replays the session "
     "headless (with the same --seed); while recording, the clocks count as a replay does",
     takes_text<&Options::record_path>},
    {"--seed", "N", "start the random stream from another seed",
     [](Options& o, std::string_view argument) -> std::optional<std::string> {
       std::int64_t seed = 0;
       if (auto problem = number_option("--seed", argument, 0, 4294967295L, seed)) return problem;
       o.seed = static_cast<std::uint32_t>(seed);
       return std::nullopt;
     }},
    {"--fen", "FEN",
     "start from this position instead of the title: the computer's side and the level are "
     "asked, then play goes on as after a set-up",
     [](Options& o, std::string_view argument) -> std::optional<std::string> {
       State position;
       if (auto problem = load_fen(position, argument))
         return "the position is refused: " + *problem;
       o.fen_position = position;
       return std::nullopt;
     }},
    {"--headless", nullptr, "run without window or sound, in virtual time",
     sets_flag<&Options::headless>},
    {"--keys", "KEYS",
     "headless: the keys to type; {esc} is Escape, {f12} a screenshot, {wait S} waits S seconds",
     takes_text<&Options::keys>},
    {"--screenshot", "FILE.png", "headless: write the final screen as a PNG",
     takes_text<&Options::screenshot_path>},
    {"--text", "FILE.txt", "headless: write the final text grid (25 lines of 40 characters)",
     takes_text<&Options::text_path>},
    {"--tones", "FILE.log", "headless: write one line per tone: start ms, hertz, ticks",
     takes_text<&Options::tones_path>},
    {"--companion", "FILE.txt",
     "headless: write the text of the panel that F1 shows in the window: the keys that work, "
     "the moves, the clocks, the last event",
     takes_text<&Options::companion_path>},
    {"--wav", "FILE.wav",
     "headless: write the sound of the run, through the speaker or raw, as a WAV file (48000 Hz, "
     "mono, 32-bit float samples)",
     takes_text<&Options::wav_path>},
};

// The row named so (or by its alias), or nothing.
inline const OptionRow* option_named(std::string_view name) {
  for (const OptionRow& option : OPTIONS)
    if (name == option.name || (option.alias != nullptr && name == option.alias)) return &option;
  return nullptr;
}

}  // namespace korvald
