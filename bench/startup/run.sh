#!/usr/bin/env bash
# Start-up bench: the program against a bare WebKitGTK shell, alternated under Xvfb — start → the
# sign-in form usable (and DOMContentLoaded), and the summed PSS of each one's processes.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=build-bench/bench/startup/velmora_startup_probe
bare=build-bench/bench/startup/bare_shell
for b in "$bin" "$bare"; do [ -x "$b" ] || { echo "startup: $b is missing (run make bench)"; exit 1; }; done
if [ -z "${DISPLAY:-}" ]; then
  exec env DBUS_SESSION_BUS_ADDRESS=disabled: xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
exec /usr/bin/python3 bench/startup/measure.py "$bare" "$bin" "${STARTUP_RUNS:-7}"
