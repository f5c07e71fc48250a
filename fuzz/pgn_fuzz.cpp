// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// A PGN text as any file could hold it, checked game by game as it streams in. However the text
// is cut into pieces, the reader must tell the same lines and stop at the same problem as when it
// reads the text whole; nothing may crash or run away.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "standard_chess/pgn.h"

using namespace korvald;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the size of the pieces; the rest is the text.
  const std::size_t piece = 1 + data[0] % 17;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const PgnCheck whole = check_pgn(text);

  std::vector<std::string> lines;
  PgnChecker checker([&lines](const std::string& line) { lines.push_back(line); });
  for (std::size_t at = 0; at < text.size(); at += piece)
    if (!checker.read(text.substr(at, piece))) break;
  const std::optional<std::string> problem = checker.finish();
  if (lines != whole.lines) fuzzing::finding("the pieces told other lines than the whole");
  if (problem != whole.problem) fuzzing::finding("the pieces stopped at another problem");
  return 0;
}
