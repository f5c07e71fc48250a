// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Reads the game's plain-text data files (screens, opening books, the saved game) item by item,
// in order, whatever their layout in lines.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace korvald {

// A shipped data file is missing ("File not found"), far larger than any such file ("File too
// large"), ends too early ("Input past end") or holds something else where a number belongs ("Bad
// number"): an installation fault that stops the program.
struct DataFileError {
  std::string message;
};

// The message for a data file that could not be read whole.
std::string data_file_problem(ReadFailure failure);

// The line that tells where the fault is: the problem, the file and the folder it was looked for
// in, "File not found: KORVALD.SC1 in /usr/share/games/korvald".
std::string data_file_fault(std::string_view problem, std::string_view name, const Files& files);

// The longest item a data file may hold; the rest of a longer one is dropped.
constexpr std::size_t MAX_ITEM_LENGTH = 255;

class DataReader {
 public:
  // Lines may end with CR LF, LF alone or CR alone.
  explicit DataReader(std::string text) : text_(std::move(text)) {}

  // The next item of a text screen; nothing when the text has ended. Blanks before it are
  // skipped. A quoted item is the text up to the closing quote (or the line end when the quote
  // is never closed); blanks after it and one comma or line end are consumed. Any other item
  // runs to the next comma or line end, which is consumed, less its trailing blanks. An empty
  // line is an empty item.
  std::optional<std::string> next_item();

  // The next number: blanks and line ends before it are skipped; an optional sign and digits,
  // ended by a blank, a comma, a line end or the end of the text; blanks and one comma or line
  // end after it are consumed. Nothing when the text has ended, or when what stands there is not
  // a 16-bit number; the reader then stays where it was.
  std::optional<int> next_number();

  // The next string, quoted or not: blanks and line ends before it are skipped, then it is read
  // as an item. Nothing when the text has ended.
  std::optional<std::string> next_string();

  // True when nothing but blanks and line ends is left, so every further number or string read
  // would run past the end.
  bool at_end() const;

 private:
  bool at_line_end() const;
  void skip_line_end();
  void skip_blanks();
  void skip_blanks_and_line_ends();
  // After an item or a number: blanks, then one comma or one line end.
  void skip_separator();
  std::string quoted_item();
  std::string unquoted_item();

  std::string text_;
  std::size_t pos_ = 0;
};

}  // namespace korvald
