#!/bin/sh
# Prints the project's version, the one CMakeLists.txt's project() sets, for the scripts that
# name files after it. Reads FILE, or standard input when there is none.
#   sh tools/project-version.sh [FILE]
version=$(sed -n 's/^project(korvald VERSION \([0-9][0-9.]*\).*/\1/p' "${1:--}")
if [ -z "$version" ]; then
  echo "no version in the project() line of CMakeLists.txt" >&2
  exit 1
fi
echo "$version"
