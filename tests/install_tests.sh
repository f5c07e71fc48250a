#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
# Installs the build into a folder of its own, as `cmake --install --prefix` does: the installed
# programs must find their data there, the installed manuals must name that very folder, and an
# install that lost a data file must say which and where.
#
#   tests/install_tests.sh path/to/build
set -u
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT INT TERM
cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
  echo "FAILED: the install did not run: $(cat "$prefix.log")"
  rm -f "$prefix.log"
  exit 1
}
rm -f "$prefix.log"
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
data="$prefix/share/korvald"
[ -f "$data/KORVALD.SC1" ] || fail "no data in $data"
for manual in korvald korvald-engine; do
  grep -q "^\.I $data/KORVALD\." "$prefix/share/man/man6/$manual.6" ||
    fail "the manual of $manual names another data folder: $(grep -n 'KORVALD\.' "$prefix/share/man/man6/$manual.6")"
done
for manual in korvald korvald-tool korvald-engine; do
  grep -n "@[A-Z_]*@" "$prefix/share/man/man6/$manual.6" && fail "the manual of $manual keeps a placeholder"
done
# The installed game shows its menu from the installed data: a player's own folders, empty.
player() { HOME="$prefix/home" XDG_DATA_HOME="$prefix/data" XDG_CONFIG_HOME="$prefix/config" "$@"; }
player "$prefix/bin/korvald" --headless --keys "{wait 3}" --text "$prefix/menu.txt" ||
  fail "the installed game ended badly"
grep -q "START MENU" "$prefix/menu.txt" || fail "the installed game showed: $(cat "$prefix/menu.txt")"
# An install that lost a data file says which, and where it looked, in one line, with status 1.
rm "$data/KORVALD.SC1" "$data/KORVALD.OOF"
for case in "korvald --headless --keys '{wait 3}'|korvald: File not found: KORVALD.SC1 in $data" \
  "korvald-engine|korvald-engine: File not found: KORVALD.OOF in $data"; do
  command=${case%%|*}
  player sh -c "echo quit | $prefix/bin/$command" >/dev/null 2>"$prefix/fault.txt"
  status=$?
  [ $status = 1 ] || fail "$command without a data file ended with status $status"
  [ "$(cat "$prefix/fault.txt")" = "${case#*|}" ] ||
    fail "$command without a data file said: $(cat "$prefix/fault.txt")"
done
[ $failures = 0 ] && echo "install tests passed"
exit $((failures > 0))
