#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
# Every file of the tree says under which licence it comes: in its header, or in .reuse/dep5 for
# what cannot hold a comment. reuse lint checks it; outside a git checkout (an unpacked source
# archive) it checks a copy without the build folders, which git would have left out.
#   sh tests/licence_tests.sh SOURCE_DIR
set -u
source_dir=$1
if ! command -v reuse >/dev/null 2>&1; then
  echo "FAILED: reuse is missing; sh tools/install-deps.sh test installs it"
  exit 1
fi
if [ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$source_dir" && pwd)" ]; then
  tree=$source_dir
else
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' EXIT INT TERM
  (cd "$source_dir" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$tree"
fi
if ! reuse --root "$tree" lint >"${TMPDIR:-/tmp}/korvald-reuse.$$" 2>&1; then
  cat "${TMPDIR:-/tmp}/korvald-reuse.$$"
  rm -f "${TMPDIR:-/tmp}/korvald-reuse.$$"
  echo "FAILED: reuse lint"
  exit 1
fi
rm -f "${TMPDIR:-/tmp}/korvald-reuse.$$"
head -2 "$source_dir/COPYING" | grep -q "GNU GENERAL PUBLIC LICENSE" &&
  sed -n 2p "$source_dir/COPYING" | grep -q "Version 3, 29 June 2007" || {
  echo "FAILED: COPYING is not the GNU GPL version 3"
  exit 1
}
echo "licence tests passed: every file carries its licence"
