#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
# Runs each fuzz target for a while, one after the other: fuzz.sh BUILD_DIR SECONDS TARGET...
# Each grows its own corpus in BUILD_DIR/corpus/TARGET from the seeds in fuzz/corpus/TARGET;
# an input that crashes, hangs or eats memory is kept in fuzz/crashers/TARGET/.
set -u
cd "$(dirname "$0")/.."
build=$1
seconds=$2
shift 2
status=0
summary=""
for target in "$@"; do
  corpus="$build/corpus/$target"
  crashers="fuzz/crashers/$target"
  mkdir -p "$corpus" "$crashers"
  log="$build/fuzz-$target.log"
  echo "== $target for $seconds s (log: $log)"
  "$build/fuzz_$target" "$corpus" "fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
    -artifact_prefix="$crashers/" >"$log" 2>&1
  result=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
  if [ "$result" -eq 0 ] && [ -n "$runs" ] && [ -n "$time" ] && [ "$time" -gt 0 ]; then
    line="$target: $runs runs in $time s ($((runs / time)) runs/s), no finding"
  else
    line="$target: FINDING or failure (status $result), see $log and $crashers/"
    status=1
  fi
  echo "$line"
  summary="$summary$line
"
done
printf '\n%s' "$summary"
exit $status
