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
version=$(sh tools/project-version.sh CMakeLists.txt)
source_dir="$out/korvald-$version"
rm -rf "$source_dir"
mkdir -p "$source_dir"
if [ -e .git ] && command -v git >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - | tar -xf - -C "$source_dir"
else
  tar --exclude='./build*' -cf - . | tar -xf - -C "$source_dir"
fi
cp -R packaging/debian "$source_dir/debian"
maintainer=$(sed -n 's/^Maintainer: //p' packaging/debian/control)
awk -v format=debian -v version="$version" -v maintainer="$maintainer" -f packaging/news.awk NEWS \
  >"$source_dir/debian/changelog"

(cd "$source_dir" && dpkg-buildpackage --build=binary --no-sign -j"${JOBS:-2}")
package="$out/korvald_${version}_$(dpkg --print-architecture).deb"
rm -rf "$source_dir"
echo "Checking $package with lintian"
lintian --fail-on error --info "$package"
echo "Built $package"
