#include "backends/sdl/sdl_keyboard.h"

#include "platform/platform.h"

namespace korvald {

namespace {

bool is_keypad_character(SDL_Scancode scancode) {
  return (scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD &&
          scancode != SDL_SCANCODE_KP_ENTER) ||
         scancode == SDL_SCANCODE_KP_EQUALS;
}

// With Num Lock off the digit keys and the point of the keypad are cursor keys.
bool keypad_types(const SDL_Keysym& key) {
  switch (key.scancode) {
    case SDL_SCANCODE_KP_DIVIDE:
    case SDL_SCANCODE_KP_MULTIPLY:
    case SDL_SCANCODE_KP_MINUS:
    case SDL_SCANCODE_KP_PLUS:
    case SDL_SCANCODE_KP_EQUALS:
      return true;
    default:
      return (key.mod & KMOD_NUM) != 0;
  }
}

bool gives_nothing(SDL_Scancode scancode) {
  // Modifiers, and the media and system keys the old keyboard did not have, all lie from Mute on.
  return scancode >= SDL_SCANCODE_MUTE || scancode == SDL_SCANCODE_CAPSLOCK ||
         scancode == SDL_SCANCODE_SCROLLLOCK || scancode == SDL_SCANCODE_NUMLOCKCLEAR ||
         scancode == SDL_SCANCODE_UNKNOWN;
}

}  // namespace

int key_press_code(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_ESCAPE:
      return ESCAPE_KEY;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    default:
      break;
  }
  if (gives_nothing(key.scancode)) return NO_KEY;
  // Control with a character key types no text.
  if ((key.mod & KMOD_CTRL) && !(key.mod & (KMOD_ALT | KMOD_MODE))) return 0;
  if (is_keypad_character(key.scancode)) return keypad_types(key) ? NO_KEY : 0;
  const bool character_key =
      (key.sym & SDLK_SCANCODE_MASK) == 0 && key.sym >= SDLK_SPACE && key.sym != SDLK_DELETE;
  return character_key ? NO_KEY : 0;
}

}  // namespace korvald
