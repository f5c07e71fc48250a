// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// A text screen file as any file could hold it, shown on the screen: either shown or refused
// with the usual message. (An item longer than a row wraps onto the next, as it always did.)

#include <cstddef>
#include <cstdint>
#include <string>

#include "backends/headless/headless.h"
#include "fuzz_support.h"
#include "game/text_screens.h"

using namespace korvald;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto dir = fuzzing::fresh_scratch_dir();
  fuzzing::write_file(dir / "KORVALD.SC1", std::string(reinterpret_cast<const char*>(data), size));
  HeadlessPlatform platform(Files(dir, dir), 1, KeyScript{});
  Game g(platform);
  g.data_file_name = "KORVALD.SC1";
  try {
    show_text_screen(g);
  } catch (const DataFileError& error) {
    if (error.message != "Input past end") fuzzing::finding("an unexpected message");
    return 0;
  }
  return 0;
}
