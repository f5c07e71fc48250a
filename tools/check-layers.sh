#!/bin/sh
# The folders of src/ form a stack, and each may include only from itself and the folders below:
#   platform <- rules <- display <- engine, moves <- game
# (engine and moves stand side by side and do not include each other). apps/, tests/ and bench/
# stand on top and may include anything.
set -e
cd "$(dirname "$0")/.."
rank() {
  case "$1" in
    platform) echo 0 ;;
    rules) echo 1 ;;
    display) echo 2 ;;
    engine | moves) echo 3 ;;
    game) echo 4 ;;
    *) echo 99 ;;
  esac
}
status=0
for file in $(find src -name '*.h' -o -name '*.cpp' | sort); do
  folder=$(echo "$file" | cut -d/ -f2)
  own=$(rank "$folder")
  for included in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)\/.*/\1/p' "$file" | sort -u); do
    [ "$included" = "$folder" ] && continue
    if [ "$(rank "$included")" -ge "$own" ]; then
      echo "$file includes from $included/, which does not stand below $folder/" >&2
      status=1
    fi
  done
done
exit $status
