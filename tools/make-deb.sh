#!/bin/sh
# Builds the Debian package korvald_VERSION_ARCH.deb with Debian's own tools (dpkg-buildpackage
# over packaging/debian/, debhelper driving CMake) and checks it with lintian.
#   sh tools/make-deb.sh [OUT]      the package and its build's files land in OUT (build-deb/)
# The package is built from a copy of the tree, so nothing is written beside it: from the files
# git knows (committed or not, less what .gitignore leaves out) in a checkout, from everything but
# the build folders in an unpacked source archive. Its changelog is written from NEWS.
set -eu
cd "$(dirname "$0")/.."
out=${1:-build-deb}
version=$(sh tools/project-version.sh)
source_dir="$out/korvald-$version"
rm -rf "$source_dir"
# Only this build's package is left in OUT, so that installing OUT/korvald_*.deb takes it.
rm -f "$out"/korvald_*.deb "$out"/korvald-dbgsym_*.deb "$out"/korvald_*.buildinfo \
  "$out"/korvald_*.changes
mkdir -p "$source_dir"
if [ -e .git ] && command -v git >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - | tar -xf - -C "$source_dir"
else
  tar --exclude='./build*' -cf - . | tar -xf - -C "$source_dir"
fi
cp -R packaging/debian "$source_dir/debian"
echo "$version" >"$source_dir/VERSION"  # the copy has no history to tell it
maintainer=$(sed -n 's/^Maintainer: //p' packaging/debian/control)
awk -v format=debian -v version="$version" -v maintainer="$maintainer" -f packaging/news.awk NEWS \
  >"$source_dir/debian/changelog"

(cd "$source_dir" && dpkg-buildpackage --build=binary --no-sign -j"${JOBS:-2}")
package="$out/korvald_${version}_$(dpkg --print-architecture).deb"
rm -rf "$source_dir"
echo "Checking $package with lintian (-I --pedantic: it must say nothing)"
lintian --fail-on error,warning,info,pedantic --info --display-info --pedantic "$package"
echo "Built $package"
