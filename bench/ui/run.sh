#!/usr/bin/env bash
# Built interface: size per kind (raw and brotli) and time to an interactive sign-in page.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f dist/index.html ] || npx vite build --logLevel warn
exec node bench/ui/measure.mjs
