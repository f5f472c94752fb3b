#!/usr/bin/env bash
# Builds the harnesses with clang and runs each for FUZZ_SECONDS (default 20) from a few seeds made
# here; the corpora grow in build-fuzz/corpus/ from run to run. A crash leaves its input in
# build-fuzz/ (crash-…) and fails the run.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${FUZZ_SECONDS:-20}"
out=build-fuzz
cmake -S tests/fuzz -B "$out" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$out" -j "${JOBS:-$(nproc)}" >/dev/null

seeds="$out/seeds"
mkdir -p "$seeds"/{bridge_reader,receipt_renderer,signature_reader}
printf '%s' '{"cmd":"print_receipt","args":{"options":{"text":"#C#Osh\n#J#A\tB","copies":1}}}' > "$seeds/bridge_reader/print"
printf '%s' '{"cmd":"x","bytes":[1,2],"args":[{"a":[null,true,-1,2.5,"s"]}]}' > "$seeds/bridge_reader/shapes"
cp bench/printer/receipt-60.txt "$seeds/receipt_renderer/receipt-60"
if [ ! -s "$seeds/signature_reader/release.minisig" ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  minisign -G -W -p "$tmp/k.pub" -s "$tmp/k.key" >/dev/null </dev/null
  printf 'release' > "$tmp/release"
  minisign -S -s "$tmp/k.key" -m "$tmp/release" -x "$seeds/signature_reader/release.minisig" -t "velmora 1.3.0" >/dev/null </dev/null
  cp "$tmp/k.pub" "$seeds/signature_reader/key.pub"
fi

for harness in bridge_reader receipt_renderer signature_reader; do
  corpus="$out/corpus/$harness"
  mkdir -p "$corpus"
  echo "== $harness: $seconds s"
  (cd "$out" && "./${harness}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
     "corpus/$harness" "seeds/$harness" 2>&1 | grep -E "^(#[0-9]+ +DONE|==[0-9]+==ERROR|SUMMARY|stat::number_of_executed_units|artifact_prefix|Test unit written)" || true)
  if ls "$out"/crash-* "$out"/leak-* "$out"/timeout-* "$out"/oom-* >/dev/null 2>&1; then
    echo "fuzz: $harness left a failing input in $out/"; exit 1
  fi
done
