#!/bin/sh
# Writes the source archive korvald-VERSION.tar.gz of the last commit into OUT (build-dist/).
# Changes not yet committed are not in it, and it says so. The archive has no history, so it
# carries the commit's version in its VERSION file, which the build reads in its place.
#   sh tools/make-dist.sh [OUT]
set -eu
cd "$(dirname "$0")/.."
out=${1:-build-dist}
version=$(sh tools/project-version.sh)
mkdir -p "$out"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT INT TERM
echo "$version" >"$stage/VERSION"
archive="$out/korvald-$version.tar.gz"
git archive --format=tar.gz --prefix="korvald-$version/" --add-file="$stage/VERSION" -o "$archive" HEAD
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "make-dist: changes not committed are left out of $archive"
echo "Wrote $archive"
