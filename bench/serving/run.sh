#!/usr/bin/env bash
# Serving bench: lookup + brotli decompression of every embedded file vs copying the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=build-bench/bench/serving/serving_bench
[ -x "$bin" ] || { echo "serving: $bin is missing (run make bench)"; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bin" --benchmark_format=json --benchmark_min_time=0.5 >"$out" 2>/dev/null
/usr/bin/python3 - "$out" <<'PY'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
files = None
def ms(name): return runs[name]["real_time"] if runs[name]["time_unit"] == "ms" else runs[name]["real_time"] / 1e6
look, serve, copy = ms("LookupAndDecompressAll"), ms("ServeEveryPath"), ms("CopyUncompressedAll")
mb = runs["CopyUncompressedAll"]["bytes_per_second"] * copy / 1000 / 1e6
print("serving: every embedded file once (%.2f MB uncompressed)" % mb)
print("  lookup + decompress   %8.3f ms" % look)
print("  page-origin rules     %8.3f ms  (decoding, fallbacks, content type)" % serve)
print("  copy from memory      %8.3f ms" % copy)
print("  ratio decompress/copy %8.1f x" % (look / copy))
PY
