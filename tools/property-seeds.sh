#!/usr/bin/env bash
# Every test file that uses fast-check, run under fresh seeds (20 unless PROPERTY_RUNS says
# otherwise). Each seed is printed; a failing one replays with
#   VELMORA_PROPERTY_SEED=<seed> npx vitest run --config vitest.config.ts <file>
set -uo pipefail
cd "$(dirname "$0")/.."

runs=${PROPERTY_RUNS:-20}
mapfile -t files < <(grep -rlE "from '(@fast-check/vitest|fast-check)'" tests --include='*.test.ts' | sort)
if [ "${#files[@]}" -eq 0 ]; then
  echo "property-seeds: no test file uses fast-check" >&2
  exit 1
fi
# The seed reaches the properties through the unit tests' setup; a file outside them would not see it.
for file in "${files[@]}"; do
  if [[ "$file" != tests/ui/* ]]; then
    echo "property-seeds: $file is outside tests/ui, whose setup takes the seed" >&2
    exit 1
  fi
done

echo "property-seeds: ${#files[@]} files, $runs seeds"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failed=()
for ((run = 1; run <= runs; run++)); do
  seed=$(( $(od -An -N4 -tu4 /dev/urandom | tr -d ' ') & 0x7fffffff ))
  if VELMORA_PROPERTY_SEED=$seed npx vitest run --config vitest.config.ts "${files[@]}" >"$log" 2>&1; then
    echo "run $run/$runs seed $seed: passed"
  else
    echo "run $run/$runs seed $seed: FAILED"
    cat "$log"
    failed+=("$seed")
  fi
done

if [ "${#failed[@]}" -gt 0 ]; then
  echo "property-seeds: failed under seeds ${failed[*]}" >&2
  exit 1
fi
echo "property-seeds: all $runs seeds passed"
