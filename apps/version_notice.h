// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// What the programs' --version says: the version the build carries, then the licence and the
// absence of warranty, as GNU programs say them.
#include <cstdio>

#include "korvald_version.h"

inline void print_version(const char* program) {
  std::printf(
      "%s %s\n"
      "Copyright (C) 2026-2027 The KORVALD Chess developers\n"
      "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n",
      program, KORVALD_VERSION);
}
