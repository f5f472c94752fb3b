#!/usr/bin/env bash
# Counter bench: opening the counter and typing its search with 300 and 1000 products, in the
# program under Xvfb against the stand-in service, beside a plain-element grid in the same page.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${COUNTER_BINARY:-build-bench/velmora}
[ -x "$bin" ] || { echo "counter: $bin is missing (run make bench)"; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec env DBUS_SESSION_BUS_ADDRESS=disabled: xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
exec node_modules/.bin/vite-node --config vitest.system.config.ts bench/counter/measure.ts "$bin"
