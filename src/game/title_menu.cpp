#include "game/title_menu.h"

namespace korvald {

// Until the start menu arrives: a new game between two persons at level 4, as after menu key "4".
void title_and_menu(Game& g) {
  g.level_depth = 4;
  g.level_odd = 0;
}

void choose_level(Game&) {}

}  // namespace korvald
