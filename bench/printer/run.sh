#!/usr/bin/env bash
# Receipt printing against Pillow, peak memory of a render, and print_receipt into the printer lab.
set -euo pipefail
cd "$(dirname "$0")/../.."
bench=build-bench/bench/printer/printer_bench
receipt=bench/printer/receipt-60.txt
[ -x "$bench" ] || { echo "printer: $bench is not built (make bench builds it)"; exit 1; }

echo "== receipt printing: 60-line receipt with the logo, render + pack + ESC/POS job"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bench" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
  --benchmark_out="$out" --benchmark_out_format=json 2>/dev/null | grep -E "peak memory|median"
read -r ours ours_best < <(/usr/bin/python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
ms = lambda b: b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]
pick = lambda name: ms([b for b in runs if b.get("aggregate_name") == name][0])
print(pick("median"), pick("min"))
PY
)
read -r pillow pillow_best _ < <(/usr/bin/python3 bench/printer/pillow_receipt.py "$receipt" ui/public/logo.png 30)
/usr/bin/python3 - "$ours" "$pillow" "$ours_best" "$pillow_best" <<'PY'
import sys
ours, pillow, ours_best, pillow_best = map(float, sys.argv[1:])
print(f"ours {ours:.2f} ms, Pillow {pillow:.2f} ms (median; both load fonts and logo per receipt): "
      f"{pillow / ours:.1f}x faster (goal: 5x)")
print(f"best runs: ours {ours_best:.2f} ms, Pillow {pillow_best:.2f} ms: {pillow_best / ours_best:.1f}x")
PY

echo "== print_receipt into the printer lab (goal: median under 50 ms)"
npx vite-node tests/printer-lab/with-lab.ts -- "$bench" --lab-calls=50
