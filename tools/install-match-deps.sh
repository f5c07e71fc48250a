#!/bin/sh
# Installs what the engine matches in bench/ need, but only what is missing: the XBoard GUI and
# a virtual X server to run it on, the polyglot adapter for UCI, and the opponents.
set -e
packages="xboard polyglot stockfish fairymax phalanx xvfb xauth"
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
  echo "Install them as root (apt-get install$missing) and run the match again." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q || true
if ! $sudo apt-get install -y -q --no-install-recommends $missing; then
  echo "Could not install:$missing" >&2
  exit 1
fi
