// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// The game in its window, played by a game controller that SDL makes up: a virtual one, plugged
// in once the window looks for controllers, whose buttons are pressed as a script says. For the
// window tests, which run it on a virtual X display.
//
//   korvald_controller_player RECORDING 'wait:3 a up up a f12 quit'
//
// Words: a, b, up, down, left, right (a button pressed and let go), wait:SECONDS, f12 (the
// window's screenshot key), quit (the window closed).

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "backends/sdl/sdl_platform.h"
#include "game/companion.h"
#include "game/turn_loop.h"

namespace {

using namespace std::chrono_literals;

int button_named(const std::string& word) {
  if (word == "a") return SDL_CONTROLLER_BUTTON_A;
  if (word == "b") return SDL_CONTROLLER_BUTTON_B;
  if (word == "up") return SDL_CONTROLLER_BUTTON_DPAD_UP;
  if (word == "down") return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
  if (word == "left") return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  if (word == "right") return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
  return -1;
}

void push_key(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

// Plugs the controller in once the window looks for controllers, then plays the script.
void play(const std::string& script) {
  while (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) std::this_thread::sleep_for(10ms);
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.name = "Virtual controller";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  if (device < 0) {
    std::fprintf(stderr, "korvald_controller_player: no virtual controller: %s\n", SDL_GetError());
    push_key(SDLK_UNKNOWN);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return;
  }
  SDL_Joystick* joystick = nullptr;
  for (int i = 0; i < 100 && !joystick; ++i) {
    std::this_thread::sleep_for(20ms);
    joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  }
  std::istringstream words(script);
  for (std::string word; words >> word;) {
    if (word.rfind("wait:", 0) == 0) {
      std::this_thread::sleep_for(std::chrono::duration<double>(std::stod(word.substr(5))));
    } else if (word == "f12") {
      push_key(SDLK_F12);
      std::this_thread::sleep_for(300ms);
    } else if (word == "quit") {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    } else if (const int button = button_named(word); button >= 0 && joystick) {
      SDL_JoystickSetVirtualButton(joystick, button, SDL_PRESSED);
      std::this_thread::sleep_for(100ms);
      SDL_JoystickSetVirtualButton(joystick, button, SDL_RELEASED);
      std::this_thread::sleep_for(300ms);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RECORDING SCRIPT\n", argv[0]);
    return 2;
  }
  korvald::Files files = korvald::Files::locate(argv[0]);
  korvald::WindowOptions window;
  window.settings.mute = true;
  window.record_path = argv[1];
  std::unique_ptr<korvald::Platform> platform =
      korvald::make_sdl_platform(files, std::mt19937::default_seed, window);
  std::thread player(play, std::string(argv[2]));
  korvald::Game game(*platform);
  const korvald::Companion companion(game);
  try {
    korvald::program_start(game, nullptr);
  } catch (const korvald::ProgramClosed&) {
  }
  platform->end_of_run();
  player.join();
  return platform->lost_a_file() ? 1 : 0;
}
