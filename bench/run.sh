#!/usr/bin/env bash
# Runs every benchmark program in BUILD_TREE/bench and prints its results.
#   bench/run.sh BUILD_TREE [benchmark options...]
set -euo pipefail

tree="${1:?usage: bench/run.sh BUILD_TREE [benchmark options...]}"
shift
dir="$tree/bench"
if [ ! -d "$dir" ]; then
  echo "bench: no $dir; configure and build $tree with benchmarks first" >&2
  exit 1
fi

mapfile -t programs < <(find "$dir" -maxdepth 1 -type f -executable | sort)
if [ ${#programs[@]} -eq 0 ]; then
  echo "bench: no benchmark programs in $dir" >&2
  exit 1
fi

status=0
for program in "${programs[@]}"; do
  echo "== $(basename "$program")"
  "$program" "$@" || status=1
  echo
done
exit $status
