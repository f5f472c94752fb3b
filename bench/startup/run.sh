#!/usr/bin/env bash
# Start-up bench: program start → start page DOMContentLoaded under Xvfb (median of runs) and the
# summed PSS of the program's processes once the page is shown; our web view settings against
# WebKitGTK's defaults.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=build-bench/velmora
[ -x "$bin" ] || { echo "startup: $bin is missing (run make bench)"; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec env DBUS_SESSION_BUS_ADDRESS=disabled: xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
exec /usr/bin/python3 bench/startup/measure.py "$bin" "${STARTUP_RUNS:-7}"
