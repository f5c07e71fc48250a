#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
# Runs every command the README shows for the built programs, in a fresh folder, and fails when
# one of them fails. The commands are
#   - every line of a ```sh fenced block (a line ending in \ continues on the next; blank lines
#     and # comments are skipped), and
#   - every inline `build/... ARGUMENTS` code span (a bare path such as `build/korvald` is a name,
#     not a command).
# Commands that must not run here (make run, make test) belong in a plain ``` block.
#
# Usage: readme_examples.sh README.md BUILD_DIR
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 README.md BUILD_DIR" >&2
  exit 2
fi
readme=$(realpath "$1")
build_dir=$(realpath "$2")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/data"
ln -s "$build_dir" "$work/run/build"

commands=()
in_sh=0
pending=""
while IFS= read -r line || [[ -n $line ]]; do
  if [[ $in_sh -eq 1 ]]; then
    if [[ $line =~ ^[[:space:]]*\`\`\` ]]; then
      in_sh=0
      continue
    fi
    if [[ $line == *\\ ]]; then
      pending+="${line%\\} "
      continue
    fi
    line="$pending$line"
    pending=""
    [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
    commands+=("$line")
    continue
  fi
  if [[ $line =~ ^[[:space:]]*\`\`\`sh[[:space:]]*$ ]]; then
    in_sh=1
    continue
  fi
  rest=$line
  while [[ $rest =~ \`(build/[^\`[:space:]]+[[:space:]][^\`]*)\` ]]; do
    commands+=("${BASH_REMATCH[1]}")
    rest=${rest#*"${BASH_REMATCH[0]}"}
  done
done <"$readme"

if [[ ${#commands[@]} -eq 0 ]]; then
  echo "No example commands found in $readme" >&2
  exit 1
fi

failed=0
for command in "${commands[@]}"; do
  status=0
  (cd "$work/run" && XDG_DATA_HOME="$work/data" timeout 120 bash -c "$command") \
    >"$work/output" 2>&1 || status=$?
  if [[ $status -eq 0 ]]; then
    echo "ok: $command"
  else
    echo "FAILED (status $status): $command" >&2
    tail -20 "$work/output" >&2
    failed=1
  fi
done
exit $failed
