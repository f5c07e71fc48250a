#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
# Records the expected captures of the golden sessions again, after a change that was meant to
# alter what the game shows, sounds or saves. Review the result with `git diff --stat` and by
# looking at the pictures before committing it.
#
# Usage: tools/refresh-golden.sh [SESSION...]   (all sessions when none is named)
# BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}

make --no-print-directory configure BUILD_DIR="$build_dir"
cmake --build "$build_dir" --target korvald korvald_data

if [[ $# -eq 0 ]]; then
  set -- tests/golden/*/session
fi
for session in "$@"; do
  session=${session%/session}
  session=${session%/}
  session=${session#tests/golden/}
  bash tests/golden_session.sh --record "$build_dir/korvald" "tests/golden/$session" \
    "$build_dir/golden/$session"
done
git status --short tests/golden
