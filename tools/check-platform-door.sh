#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
# Only the platform layer may talk to the outside world: no window, browser, clock, file, random or
# operating system headers anywhere else in the game, and no code for one system alone. Inside it,
# the window library is the window backend's alone and the browser's interface the browser
# backend's.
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
refuse_outside 'windows\.h|io\.h' 'platform|backends/[a-z_]+'
# What differs from one operating system to another is the door's business too: nowhere else is
# the system asked for by name.
folders=$(for folder in src apps; do if [ -d "$folder" ]; then echo "$folder"; fi; done)
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif).*(_WIN32|_WIN64|__MINGW|__linux__|__APPLE__)' \
  $folders --include='*.h' --include='*.cpp' | grep -vE "^src/(platform|backends/[a-z_]+)/" || true)
if [ -n "$hits" ]; then
  echo "These files ask which operating system they run on, outside the platform layer:" >&2
  echo "$hits" >&2
  status=1
fi
exit $status
