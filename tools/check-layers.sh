#!/bin/sh
# The folders of src/ form a stack, and each may include only from itself and the folders below:
#   platform <- rules <- display, engine, moves <- game
# (display, engine and moves stand side by side and do not include each other). Beside the stack, each
# backend in src/backends/NAME/ fills in the platform's door: it includes only its own folder and
# platform/, never another backend, and nothing in the stack includes a backend. apps/, tests/,
# bench/ and fuzz/ stand on top, may include anything, and choose the backends they run on.
# A folder's private/ headers are its inner workings: only the folder itself includes them, and
# tests/, which tests those workings.
set -e
cd "$(dirname "$0")/.."
rank() {
  case "$1" in
    platform) echo 0 ;;
    rules) echo 1 ;;
    display | engine | moves) echo 2 ;;
    game) echo 3 ;;
    *) echo 99 ;;
  esac
}
# The folder a path inside src/ belongs to: its first part, or backends/NAME.
folder_of() {
  case "$1" in
    backends/*) echo "$1" | cut -d/ -f1-2 ;;
    *) echo "$1" | cut -d/ -f1 ;;
  esac
}
status=0
refuse() {
  echo "$1" >&2
  status=1
}
for file in $(find src -name '*.h' -o -name '*.cpp' | sort); do
  folder=$(folder_of "${file#src/}")
  for path in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/[^"]*\)".*/\1/p' "$file"); do
    included=$(folder_of "$path")
    [ "$included" = "$folder" ] && continue
    case "$folder,$included" in
      backends/*,platform) ;;
      backends/*,backends/*) refuse "$file includes $path: a backend never includes another backend" ;;
      backends/*,*) refuse "$file includes $path: a backend includes only platform/ and its own folder" ;;
      *,backends/*) refuse "$file includes $path: only apps, tests, bench and fuzz choose a backend" ;;
      *)
        if [ "$(rank "$included")" -ge "$(rank "$folder")" ]; then
          refuse "$file includes $path, from $included/, which does not stand below $folder/"
        fi
        ;;
    esac
  done
done
for file in $(find apps bench fuzz src \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort); do
  for path in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/private\/[^"]*\)".*/\1/p' "$file"); do
    owner=src/${path%%/private/*}
    case "$file" in
      "$owner"/*) ;;
      *) refuse "$file includes $path: the headers in $owner/private/ are its own" ;;
    esac
  done
done
exit $status
