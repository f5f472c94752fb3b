#!/usr/bin/env bash
# `make demo`: the program against the stand-in REST service, for trying it without a
# restaurant's service. The Makefile has built dist/ and build/velmora with VELMORA_API_URL
# (default http://127.0.0.1:8000), and the service listens exactly there.
#   tests/fake-service/demo.sh [--browser-only] [--log]
set -euo pipefail
cd "$(dirname "$0")/../.."
export VELMORA_API_URL="${VELMORA_API_URL:-http://127.0.0.1:8000}"
exec node tests/fake-service/demo.js "$@"
