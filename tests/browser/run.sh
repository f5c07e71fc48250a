#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
# The web page tested in a real browser: Debian's chromium, driven headless by playwright-core
# (from npm, told to use that browser; it downloads none of its own).
#
# Usage: tests/browser/run.sh PAGE_DIR BUILD_DIR
#   PAGE_DIR   the built page (make web)
#   BUILD_DIR  the native build, whose headless game draws the pictures the page must match
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ $# -ne 2 ]]; then
  echo "usage: $0 PAGE_DIR BUILD_DIR" >&2
  exit 2
fi
page_dir=$(realpath "$1")
game=$(realpath "$2")/korvald

# node and npm may come from elsewhere than Debian; only what is missing is installed.
packages="chromium python3"
command -v node >/dev/null 2>&1 || packages="$packages nodejs"
command -v npm >/dev/null 2>&1 || packages="$packages npm"
# shellcheck disable=SC2086
sh "$here/../../tools/install-deps.sh" $packages

cd "$here"
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
KORVALD_PAGE_DIR="$page_dir" KORVALD_GAME="$game" \
  KORVALD_SCREENSHOT="${KORVALD_SCREENSHOT:-}" \
  KORVALD_PHONE_SCREENSHOTS="${KORVALD_PHONE_SCREENSHOTS:-}" \
  KORVALD_COMPANION_SCREENSHOT="${KORVALD_COMPANION_SCREENSHOT:-}" \
  node --test page.test.mjs
