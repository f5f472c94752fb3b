#!/usr/bin/env bash
# Verifying a 50 MB release: the updater in-process against the minisign tool (both accepting
# prehashed signatures only), same file and key.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bench="$root/build-bench/bench/update/velmora_update_bench"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

head -c $((50 * 1024 * 1024)) /dev/urandom > "$tmp/release"
minisign -G -W -p "$tmp/k.pub" -s "$tmp/k.key" >/dev/null </dev/null
minisign -S -s "$tmp/k.key" -m "$tmp/release" -x "$tmp/release.minisig" >/dev/null </dev/null

VELMORA_BENCH_RELEASE="$tmp/release" VELMORA_BENCH_PUBKEY="$tmp/k.pub" VELMORA_BENCH_SIGNATURE="$tmp/release.minisig" \
  "$bench" --benchmark_format=json --benchmark_repetitions=7 --benchmark_report_aggregates_only=true \
  > "$tmp/bench.json" 2>/dev/null

/usr/bin/python3 - "$tmp" <<'PY'
import json, statistics, subprocess, sys, time
tmp = sys.argv[1]
runs = json.load(open(f"{tmp}/bench.json"))["benchmarks"]
ours = next(b["real_time"] for b in runs if b["aggregate_name"] == "median")
times = []
for _ in range(7):
    start = time.perf_counter()
    subprocess.run(["minisign", "-V", "-H", "-q", "-p", f"{tmp}/k.pub", "-m", f"{tmp}/release", "-x", f"{tmp}/release.minisig"],
                   check=True, stdout=subprocess.DEVNULL)
    times.append((time.perf_counter() - start) * 1000)
tool = statistics.median(times)
print("update: verify a 50 MB release (median of 7)")
print(f"  in-process (libsodium): {ours:8.1f} ms")
print(f"  minisign -V -H:         {tool:8.1f} ms")
print(f"  ratio in-process / minisign: {ours / tool:.2f} (goal: <= 1.00)")
PY
