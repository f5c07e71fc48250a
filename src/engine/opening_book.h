// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// Black's replies from the opening book while White's moves follow it.

#include "engine/random_draws.h"
#include "platform/data_reader.h"
#include "rules/game.h"

namespace korvald {

inline constexpr const char* START_BOOK_FILE = "KORVALD.OB2";
inline constexpr const char* KING_PAWN_BOOK_FILE = "KORVALD.OOF";  // after 1. e2-e4, sometimes
inline constexpr const char* OTHER_OPENINGS_BOOK_FILE = "KORVALD.OOB";

// Reads the 120 records of the book named by data_file_name. Throws DataFileError: "File not
// found", "Input past end" (fewer than 240 numbers), "Bad number" (not a 16-bit integer).
void load_opening_book(Game& g);

// Black's book move into the layer-1 from/to entries (ply becomes 1) and true; or book_active
// becomes 0 and false. A node or reply pointing outside the book ends it the same way.
bool book_reply(Game& g);
bool book_reply(Game& g, const DrawRandom& draw);

}  // namespace korvald
