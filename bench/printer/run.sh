#!/usr/bin/env bash
# Receipt printing against Pillow, peak memory of a render, print_receipt into the printer lab, the
# inputs made to exhaust a print call beside ordinary receipts, and what huge pages give long ones.
set -euo pipefail
cd "$(dirname "$0")/../.."
bench=build-bench/bench/printer/printer_bench
probes=build-bench/bench/printer/edge_probes
receipt=bench/printer/receipt-60.txt
for b in "$bench" "$probes"; do [ -x "$b" ] || { echo "printer: $b is not built (make bench builds it)"; exit 1; }; done

echo "== receipt printing: 60-line receipt with the logo, render + pack + ESC/POS job"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bench" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
  --benchmark_out="$out" --benchmark_out_format=json 2>/dev/null | grep -E "peak memory|first job"
read -r ours ours_best logos logos_best < <(/usr/bin/python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
ms = lambda b: b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]
pick = lambda run, name: ms([b for b in runs if b["run_name"] == run and b.get("aggregate_name") == name][0])
print(pick("render_pack_job", "median"), pick("render_pack_job", "min"),
      pick("thousand_logo_lines", "median"), pick("thousand_logo_lines", "min"))
PY
)
read -r pillow pillow_best _ < <(/usr/bin/python3 bench/printer/pillow_receipt.py "$receipt" ui/public/logo.png 30)
read -r pillow_kept _ _ < <(/usr/bin/python3 bench/printer/pillow_receipt.py "$receipt" ui/public/logo.png 30 keep)
/usr/bin/python3 - "$ours" "$pillow" "$ours_best" "$pillow_best" "$pillow_kept" "$logos" "$logos_best" <<'PY'
import sys
ours, pillow, ours_best, pillow_best, pillow_kept, logos, logos_best = map(float, sys.argv[1:])
print(f"ours {ours:.2f} ms, Pillow {pillow:.2f} ms (median; ours keeps fonts and logo for the process, "
      f"Pillow loads them per receipt): {pillow / ours:.1f}x faster (goal: 10x)")
print(f"best runs: ours {ours_best:.2f} ms, Pillow {pillow_best:.2f} ms: {pillow_best / ours_best:.1f}x")
print(f"Pillow keeping its fonts and logo too: {pillow_kept:.2f} ms: {pillow_kept / ours:.1f}x")
print(f"1000 logo lines (576 x 150005 canvas): median {logos:.1f} ms, best {logos_best:.1f} ms (goal: under 500 ms)")
PY

echo "== print_receipt into the printer lab (goal: median under 50 ms)"
npx vite-node tests/printer-lab/with-lab.ts -- "$bench" --lab-calls=50
echo "== the largest print call allowed into the printer lab (the window waits for it; goal: about a second)"
npx vite-node tests/printer-lab/with-lab.ts -- "$bench" --lab-largest

echo "== inputs made to exhaust a print call, each where it enters, beside ordinary receipts"
"$probes" "$receipt"
"$probes" "$receipt" --huge-pages
