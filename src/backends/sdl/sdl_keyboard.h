#pragma once
// Key presses of the window turned into the game's key codes. Printable characters come from
// the typed text instead (typed_text.h), so they follow the keyboard layout.

#include <SDL.h>

namespace korvald {

// The code a key press gives by itself: Escape 27, Enter 13, Backspace 8, Tab 9, 0 for a key
// that types no character. NO_KEY when the typed text will bring the key, or when the key
// gives nothing at all (modifiers, locks, media keys).
int key_press_code(const SDL_Keysym& key);

}  // namespace korvald
