#!/usr/bin/env bash
# The project's own loop on a small machine: `make test` from a fresh clone of the committed
# HEAD, on two cores, timed; the figure is kept in last-run.txt for `make bench` to print.
# Run it by hand (`make bench-loop`) when the machine is quiet: it takes the better part of an hour.
set -euo pipefail
cd "$(dirname "$0")/../.."
here=$PWD
clone=$(mktemp -d /tmp/velmora-loop.XXXXXX)
trap 'rm -rf "$clone"' EXIT
git clone -q "$here" "$clone/repo"
commit=$(git -C "$clone/repo" rev-parse --short HEAD)
started=$(date +%s)
status=passed
( cd "$clone/repo" && taskset -c 0,1 make test JOBS=2 ) >"$clone/log" 2>&1 || status=FAILED
seconds=$(( $(date +%s) - started ))
printf '%s: make test from a fresh clone of %s on 2 cores (taskset -c 0,1, JOBS=2): %dm%02ds, %s (load average then %s)\n' \
  "$(date -u +%Y-%m-%d)" "$commit" $((seconds / 60)) $((seconds % 60)) "$status" "$(cut -d' ' -f1-3 /proc/loadavg)" | tee bench/loop/last-run.txt
[ "$status" = passed ] || { tail -40 "$clone/log"; exit 1; }
