#!/bin/sh
# Only the platform layer may talk to the outside world: no window, browser, clock, file or
# random headers anywhere else in the game. Inside it, the window library is the window
# backend's alone and the browser's interface the browser backend's.
set -e
cd "$(dirname "$0")/.."
status=0
# refuse_outside PATTERN FOLDERS: includes matching PATTERN outside the folders (a regex) are refused.
refuse_outside() {
  hits=$(grep -rnE "#include *<($1)" src --include='*.h' --include='*.cpp' | grep -vE "^src/($2)/" || true)
  if [ -n "$hits" ]; then
    echo "These files reach the outside world around the platform layer:" >&2
    echo "$hits" >&2
    status=1
  fi
}
refuse_outside 'chrono|fstream|random|ctime|time\.h' 'platform|backends/[a-z_]+'
refuse_outside 'SDL' 'backends/sdl'
refuse_outside 'emscripten' 'backends/web'
exit $status
