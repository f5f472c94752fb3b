#!/usr/bin/env bash
# Shift bench: the real program under Xvfb against the stand-in service, the web process's PSS over
# counter sales, dialogs and idles, beside plain overlays in the same page (see shift.ts for settings).
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${SHIFT_BINARY:-build-bench/bench/shift/velmora_shift_probe}
[ -x "$bin" ] || { echo "shift: $bin is missing (run make bench)"; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec env DBUS_SESSION_BUS_ADDRESS=disabled: xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
# Bundled next to the bench build, so the stand-in and the driver resolve their paths from the checkout.
npx esbuild bench/shift/shift.ts --bundle --platform=node --format=esm --packages=external --external:*/fake-service/server.js \
  --outfile=build-bench/shift/shift.mjs --log-level=warning
exec node build-bench/shift/shift.mjs
