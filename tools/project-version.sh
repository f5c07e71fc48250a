#!/bin/sh
# Prints the version a build carries, for the build itself and the scripts that name files
# after it.
#   sh tools/project-version.sh            this tree's version
#   sh tools/project-version.sh --release [FILE]
#                                          the release set in CMakeLists.txt's project() line
#                                          (of FILE, or of standard input when FILE is -)
# A release is the commit that sets the project() line's version; every later commit carries
# RELEASE+gitYYYYMMDD.N.HASH: the day of the commit, the number of commits since the release and
# the commit's short name. Such versions sort above the release and above every earlier commit's,
# in dpkg's order as in any that compares numbers as numbers, so a package built after a pull
# upgrades the one before. An unpacked source archive has no history; it carries the version of
# the commit it was made from in its VERSION file.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

release_of() {
  version=$(sed -n 's/^project(korvald VERSION \([0-9][0-9.]*\).*/\1/p' "$1")
  if [ -z "$version" ]; then
    echo "no version in the project() line of CMakeLists.txt" >&2
    exit 1
  fi
  echo "$version"
}

if [ "${1:-}" = --release ]; then
  release_of "${2:-$root/CMakeLists.txt}"
  exit 0
fi

release=$(release_of "$root/CMakeLists.txt")
if [ -f "$root/VERSION" ]; then
  cat "$root/VERSION"
elif [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
  # The commit that put this release into the project() line; without it (a shallow clone) the
  # count is unknown: the version still names the commit, and sorts below every counted one.
  set_at=$(git -C "$root" log -1 --format=%H -S"project(korvald VERSION $release " -- CMakeLists.txt)
  head=$(git -C "$root" rev-parse HEAD)
  if [ "$set_at" = "$head" ]; then
    echo "$release"
  elif [ -n "$set_at" ]; then
    count=$(git -C "$root" rev-list --count "$set_at..HEAD")
    day=$(TZ=UTC git -C "$root" show -s --format=%cd --date=format-local:%Y%m%d HEAD)
    echo "$release+git$day.$count.$(git -C "$root" rev-parse --short=7 HEAD)"
  else
    echo "project-version: the commit that set version $release is not in this clone" >&2
    echo "$release+git0.0.$(git -C "$root" rev-parse --short=7 HEAD)"
  fi
else
  echo "$release"
fi
