#!/usr/bin/env bash
# Builds the harnesses with clang and runs each for FUZZ_SECONDS (default 20) from seeds made here,
# the costly shapes among them as large as the bounds allow; the corpora grow in build-fuzz/corpus/
# from run to run. Inputs reach the 4 MiB message bound for the readers and the renderer; a unit
# slower than FUZZ_SLOW_SECONDS (default 10) is reported (slow-unit-…), one slower than
# FUZZ_UNIT_TIMEOUT (default 120) fails the run: the harnesses run with the sanitizers, tens of
# times slower than the program, so the costliest seeds take several seconds each. A crash, leak,
# timeout or memory blow-up leaves its input in build-fuzz/ (crash-…) and fails the run, also the
# next runs until it is removed; each harness's summary is printed.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${FUZZ_SECONDS:-20}"
slow="${FUZZ_SLOW_SECONDS:-10}"
unit_timeout="${FUZZ_UNIT_TIMEOUT:-120}"
message_bound=$((4 << 20))
out=build-fuzz
cmake -S tests/fuzz -B "$out" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$out" -j "${JOBS:-$(nproc)}" >/dev/null

seeds="$out/seeds"
mkdir -p "$seeds"/{bridge_reader,receipt_renderer,print_call,signature_reader}
printf '%s' '{"cmd":"print_receipt","args":{"options":{"text":"#C#Osh\n#J#A\tB","copies":1}}}' > "$seeds/bridge_reader/print"
printf '%s' '{"cmd":"x","bytes":[1,2],"args":[{"a":[null,true,-1,2.5,"s"]}]}' > "$seeds/bridge_reader/shapes"
cp "$seeds/bridge_reader/print" "$seeds/print_call/print"
cp bench/printer/receipt-60.txt "$seeds/receipt_renderer/receipt-60"
"$out/seed_maker" "$seeds"
if [ ! -s "$seeds/signature_reader/release.minisig" ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  minisign -G -W -p "$tmp/k.pub" -s "$tmp/k.key" >/dev/null </dev/null
  printf 'release' > "$tmp/release"
  minisign -S -s "$tmp/k.key" -m "$tmp/release" -x "$seeds/signature_reader/release.minisig" -t "velmora 1.3.0 linux-x86_64" >/dev/null </dev/null
  cp "$tmp/k.pub" "$seeds/signature_reader/key.pub"
fi

for harness in bridge_reader receipt_renderer print_call signature_reader; do
  corpus="$out/corpus/$harness"
  mkdir -p "$corpus"
  max_len=$message_bound
  [ "$harness" = signature_reader ] && max_len=8192
  echo "== $harness: $seconds s, inputs up to $max_len bytes"
  # libFuzzer separates the fields of its status lines with tabs.
  (cd "$out" && "./${harness}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -timeout="$unit_timeout" \
     -report_slow_units="$slow" -rss_limit_mb=4096 -malloc_limit_mb=4096 -print_final_stats=1 \
     "corpus/$harness" "seeds/$harness" 2>&1 |
     grep -E "^(#[0-9]+[[:space:]]+DONE|Done [0-9]+ runs|==[0-9]+==ERROR|SUMMARY|Slowest unit|stat::(number_of_executed_units|average_exec_per_sec|slowest_unit_time_sec|peak_rss_mb)|artifact_prefix|Test unit written)" || true)
  if find "$out" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | grep -q .; then
    echo "fuzz: a failing input is in $out/"; exit 1
  fi
done
