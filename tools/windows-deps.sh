#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
#
# The libraries the game's window needs on Windows, which Debian ships for Linux only: SDL2,
# libpng and zlib, cross-built with mingw-w64 from Debian's own source packages into
# DEPS_DIR/prefix as static libraries with their headers and CMake files.
#
# The sources come through an apt configuration of its own in DEPS_DIR/apt, which adds the
# deb-src lines and changes nothing of the machine's own (its sources, lists and caches are left
# as they were; its proxy settings are used). The versions are pinned below, and apt checks every
# file it fetches against the archive's signed lists. SDL2 is built with only what the game uses:
# video, events, audio and the game controller (with the joystick it stands on), the timers and
# threads they need; no OpenGL, Vulkan, haptics, sensors or file-writing audio.
#
# Built once: a finished build writes DEPS_DIR/prefix/built, naming the versions, and a later run
# with the same versions does nothing.
#   sh tools/windows-deps.sh DEPS_DIR [JOBS]
set -eu

SDL2_SOURCE="libsdl2=2.26.5+dfsg-1"
PNG_SOURCE="libpng1.6=1.6.39-2+deb12u6"
ZLIB_SOURCE="zlib=1:1.2.13.dfsg-1+deb12u1"
SUITE=bookworm
MIRROR=${KORVALD_DEBIAN_MIRROR:-http://deb.debian.org/debian}
SECURITY_MIRROR=${KORVALD_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
HOST=x86_64-w64-mingw32

if [ $# -lt 1 ]; then
  echo "usage: $0 DEPS_DIR [JOBS]" >&2
  exit 2
fi
mkdir -p "$1"
deps=$(cd "$1" && pwd)
jobs=${2:-4}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
prefix="$deps/prefix"
stamp="$prefix/built"
wanted="$SDL2_SOURCE $PNG_SOURCE $ZLIB_SOURCE"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
  exit 0
fi
start=$(date +%s)
echo "Building the Windows libraries from Debian's sources: $wanted"
rm -rf "$prefix" "$deps/src" "$deps/build"
mkdir -p "$prefix/include" "$prefix/lib" "$deps/src" "$deps/build"

# ---- The sources, through apt on its own lists ------------------------------------------------
apt_dir="$deps/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/state" \
  "$apt_dir/sources.list.d" "$apt_dir/preferences.d"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] $MIRROR $SUITE main
deb-src [signed-by=$keyring] $MIRROR $SUITE-updates main
deb-src [signed-by=$keyring] $SECURITY_MIRROR $SUITE-security main
EOF
cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::Etc::PreferencesParts "$apt_dir/preferences.d";
Dir::State "$apt_dir/state";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
EOF
export APT_CONFIG="$apt_dir/apt.conf"
apt-get -q update >"$deps/apt-update.log" 2>&1 || {
  cat "$deps/apt-update.log" >&2
  echo "apt-get update on the source lists failed" >&2
  exit 1
}
# apt's download user cannot write into a root-owned build folder; the files are still checked.
if ! (cd "$deps/src" && apt-get -q source $SDL2_SOURCE $PNG_SOURCE $ZLIB_SOURCE \
  >"$deps/apt-source.log" 2>&1); then
  cat "$deps/apt-source.log" >&2
  echo "apt-get source could not fetch $wanted: are these versions still in $SUITE?" >&2
  exit 1
fi
unset APT_CONFIG
source_of() { # PACKAGE=VERSION: the folder dpkg-source unpacked it into
  name=${1%%=*}
  version=${1#*=}
  version=${version#*:}
  upstream=${version%-*}
  echo "$deps/src/$name-$upstream"
}
sdl2_src=$(source_of "$SDL2_SOURCE")
png_src=$(source_of "$PNG_SOURCE")
zlib_src=$(source_of "$ZLIB_SOURCE")
for folder in "$sdl2_src" "$png_src" "$zlib_src"; do
  [ -d "$folder" ] || { echo "no unpacked source in $folder" >&2; exit 1; }
done

toolchain="$source_dir/cmake/mingw-w64.cmake"
cmake_build() { # NAME SOURCE [CMAKE OPTIONS...]
  name=$1 src=$2
  shift 2
  cmake -S "$src" -B "$deps/build/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$deps/$name.log" 2>&1 &&
    cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/$name.log" 2>&1 &&
    cmake --install "$deps/build/$name" >>"$deps/$name.log" 2>&1 || {
    tail -40 "$deps/$name.log" >&2
    echo "building $name failed: $deps/$name.log" >&2
    exit 1
  }
}

# ---- zlib: its library alone, compiled directly (its build files would make a DLL too) --------
(
  cd "$zlib_src"
  mkdir -p "$deps/build/zlib"
  for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
    inflate inftrees trees uncompr zutil; do
    $HOST-gcc-posix -O2 -c "$file.c" -o "$deps/build/zlib/$file.o"
  done
  $HOST-ar rcs "$prefix/lib/libz.a" "$deps"/build/zlib/*.o
  cp zlib.h zconf.h "$prefix/include/"
) >"$deps/zlib.log" 2>&1 || {
  cat "$deps/zlib.log" >&2
  echo "building zlib failed" >&2
  exit 1
}

# ---- libpng: the static library -----------------------------------------------------------------
cmake_build libpng "$png_src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

# ---- SDL2: the subsystems the game uses -------------------------------------------------------
cmake_build sdl2 "$sdl2_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL2_DISABLE_UNINSTALL=ON -DSDL_CCACHE=OFF \
  -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
  -DSDL_FILESYSTEM=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF \
  -DSDL_DISKAUDIO=OFF -DSDL_HIDAPI_LIBUSB=OFF

echo "$wanted" >"$stamp"
# Only the libraries are kept; the sources come again, checked again, if the versions change.
rm -rf "$deps/build" "$deps/src" "$apt_dir/cache"
echo "The Windows libraries took $(($(date +%s) - start)) s, in $prefix"
