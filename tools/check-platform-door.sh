#!/bin/sh
# Only the platform layer may talk to the outside world: no window, clock, file or random
# headers anywhere else in the game.
set -e
cd "$(dirname "$0")/.."
hits=$(grep -rnE '#include *<(SDL|chrono|fstream|random|ctime|time\.h)|#include *"backends/' \
  src --include='*.h' --include='*.cpp' | grep -vE '^src/(platform|backends)/' || true)
if [ -n "$hits" ]; then
  echo "These files reach the outside world around the platform layer:" >&2
  echo "$hits" >&2
  exit 1
fi
