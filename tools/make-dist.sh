#!/bin/sh
# Writes the source archive korvald-VERSION.tar.gz of the last commit into OUT (build-dist/).
# Changes not yet committed are not in it, and it says so.
#   sh tools/make-dist.sh [OUT]
set -eu
cd "$(dirname "$0")/.."
out=${1:-build-dist}
version=$(git show HEAD:CMakeLists.txt | sh tools/project-version.sh)
mkdir -p "$out"
archive="$out/korvald-$version.tar.gz"
git archive --format=tar.gz --prefix="korvald-$version/" -o "$archive" HEAD
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "make-dist: changes not committed are left out of $archive"
echo "Wrote $archive"
