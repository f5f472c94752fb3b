#!/usr/bin/env bash
# Prints the last measured figure of the project's own loop (bench/loop/measure.sh); measuring it
# takes too long for every bench run.
set -euo pipefail
cd "$(dirname "$0")"
limit="CI's limit: 90m"
if [ -f last-run.txt ]; then echo "loop: $(cat last-run.txt); $limit"
else echo "loop: not measured yet (make bench-loop); $limit"; fi
