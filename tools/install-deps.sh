#!/bin/sh
# Installs the Debian packages the build needs, but only those that are missing.
#   sh tools/install-deps.sh        what the game and its tests build with
#   sh tools/install-deps.sh test   also what every test runs with: a virtual X display, xdotool
#                                   to type, xwininfo and xwd to read the window, window managers,
#                                   python3, and numpy and scipy, which measure the sound's spectrum
#   sh tools/install-deps.sh PKG... just these packages
set -e
packages="g++ make cmake pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev"
case "${1:-}" in
  "") ;;
  test)
    packages="$packages xvfb xdotool x11-utils x11-apps twm jwm xfonts-base python3 python3-numpy"
    packages="$packages python3-scipy"
    ;;
  *) packages="$*" ;;  # other targets name their own: sh tools/install-deps.sh emscripten
esac
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" = 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1; then
  sudo="sudo"
else
  echo "These packages are missing:$missing" >&2
  echo "Install them as root (apt-get install$missing) and run make again." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q || true
if ! $sudo apt-get install -y -q $missing; then
  echo "Could not install:$missing" >&2
  echo "Install them by hand (apt-get install$missing) and run make again." >&2
  exit 1
fi
