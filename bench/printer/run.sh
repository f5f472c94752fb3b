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
  --benchmark_out="$out" --benchmark_out_format=json | grep -E "peak memory|median"
ours=$(/usr/bin/python3 -c 'import json,sys; b=[x for x in json.load(open(sys.argv[1]))["benchmarks"] if x.get("aggregate_name")=="median"][0]; print(b["real_time"] * {"ms":1,"us":1e-3,"ns":1e-6}[b["time_unit"]])' "$out")
read -r pillow _ < <(/usr/bin/python3 bench/printer/pillow_receipt.py "$receipt" ui/public/logo.png 30)
/usr/bin/python3 - "$ours" "$pillow" <<'PY'
import sys
ours, pillow = float(sys.argv[1]), float(sys.argv[2])
print(f"ours {ours:.2f} ms, Pillow {pillow:.2f} ms (median; both load fonts and logo per receipt): "
      f"{pillow / ours:.1f}x faster (goal: 5x)")
PY

echo "== print_receipt into the printer lab (goal: median under 50 ms)"
npx vite-node tests/printer-lab/with-lab.ts -- "$bench" --lab-calls=50
