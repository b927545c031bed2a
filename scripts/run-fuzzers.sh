#!/usr/bin/env bash
# run-fuzzers.sh BUILD_FUZZ_DIR SECONDS: runs every fuzz target for a bounded
# time on a scratch copy of its corpus; any crash fails the run.
set -euo pipefail
dir=$1; secs=${2:-15}
src=$(cd "$(dirname "$0")/.." && pwd)/fuzz/corpus
shopt -s nullglob
targets=("$dir"/fuzz_*)
ran=0
for t in "${targets[@]}"; do
  [ -f "$t" ] && [ -x "$t" ] || continue  # skip the build's *_autogen folders
  name=$(basename "$t"); name=${name#fuzz_}
  work=$(mktemp -d)
  [ -d "$src/$name" ] && cp -r "$src/$name/." "$work/"
  echo "fuzz: $name for ${secs}s"
  "$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work" 2>&1 | tail -n 6
  rc=${PIPESTATUS[0]}
  rm -rf "$work"
  [ "$rc" -eq 0 ] || { echo "fuzz: $name failed ($rc)"; exit 1; }
  ran=$((ran + 1))
done
echo "fuzz: $ran targets ran clean"
