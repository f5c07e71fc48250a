// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include "game/text_screens.h"

#include "platform/data_reader.h"

namespace korvald {

TextScreen read_text_screen(const Files& files, std::string_view name) {
  WholeFile file = files.load_data(name);
  if (!file.text) throw DataFileError{data_file_problem(file.failure)};
  DataReader reader(std::move(*file.text));
  TextScreen rows;
  // Items beyond the 23rd are never read, so a longer file is accepted.
  for (std::string& row : rows) {
    std::optional<std::string> item = reader.next_item();
    if (!item) throw DataFileError{"Input past end"};
    row = std::move(*item);
  }
  return rows;
}

bool is_row_marker(std::string_view item) { return item == "*" || item == "* "; }

void show_text_screen(Game& g) {
  const TextScreen rows = read_text_screen(g.platform.files(), g.data_file_name);
  Screen& screen = g.screen();
  screen.clear();
  for (int row = 1; row <= TEXT_SCREEN_ROWS; ++row) {
    const std::string& item = rows[row - 1];
    screen.locate(row, 1);
    // A marker row prints nothing and stays blank from the clear above.
    if (!is_row_marker(item)) {
      screen.print(item);
      screen.line_end();
    }
  }
}

}  // namespace korvald
