#!/bin/sh
# Installs the build into a folder of its own, as `cmake --install --prefix` does: the installed
# game must find its data there, and the installed manual must name that very folder.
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
[ -f "$prefix/share/korvald/KORVALD.SC1" ] || fail "no data in $prefix/share/korvald"
manual="$prefix/share/man/man6/korvald.6"
grep -q "^\.I $prefix/share/korvald/KORVALD\.\*" "$manual" ||
  fail "the manual names another data folder: $(grep -n 'share/korvald/KORVALD' "$manual")"
grep -q "@" "$manual" && fail "the manual keeps a placeholder: $(grep -n '@' "$manual")"
# The installed game shows its menu from the installed data: a player's own folders, empty.
HOME="$prefix/home" XDG_DATA_HOME="$prefix/data" "$prefix/bin/korvald" --headless \
  --keys "{wait 3}" --text "$prefix/menu.txt" || fail "the installed game ended badly"
grep -q "START MENU" "$prefix/menu.txt" || fail "the installed game showed: $(cat "$prefix/menu.txt")"
[ $failures = 0 ] && echo "install tests passed"
exit $((failures > 0))
