#!/usr/bin/env bash
# Serves the browser version on http://localhost:8080/ (another port as the first argument).
# Build it first with scripts/build-web.sh. On a phone on the same network, open the
# machine's address instead of localhost (the service worker that plays offline needs
# localhost or https).
set -euo pipefail
cd "$(dirname "$0")/../build-web/site"
exec python3 -m http.server "${1:-8080}"
