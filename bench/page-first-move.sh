#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
#
# The computer's first searched move in the web page against its later ones, in Debian's
# chromium driven by the browser test's playwright-core (bench/page_first_move.mjs tells more).
# Given several built pages (make web WEB_DIR=...), they take turns load by load.
#
#   bench/page-first-move.sh PAGE_DIR [PAGE_DIR...]
set -euo pipefail
if [[ $# -lt 1 ]]; then
  echo "usage: $0 PAGE_DIR [PAGE_DIR...]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
pages=()
for page in "$@"; do pages+=("$(realpath "$page")"); done
sh "$here/../tools/install-deps.sh" chromium python3
(cd "$here/../tests/browser" &&
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
node "$here/page_first_move.mjs" "${pages[@]}"
