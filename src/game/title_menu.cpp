#include "game/title_menu.h"

namespace korvald {

// Until the start menu arrives, the development preset chooses the sides and the level (by
// default a game between two persons at level 4, as after menu key "4").
void title_and_menu(Game& g) {
  g.white_is_computer = g.preset.white_is_computer ? 1 : 0;
  g.black_is_computer = g.preset.black_is_computer ? 1 : 0;
  g.level_odd = static_cast<i16>(g.preset.level % 2);
  g.level_depth = static_cast<i16>((g.preset.level + 2) / 2 + 1);
}

void choose_level(Game&) {}

}  // namespace korvald
