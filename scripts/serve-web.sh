#!/usr/bin/env bash
# Serves the browser version on http://localhost:8080/ (another port as the first argument;
# another site folder as the second, build-web/site by default), as a real host should: the
# packed copies the build wrote (brotli, gzip) to browsers that accept them, the module as
# application/wasm, Vary and cache headers (tools/web/serve.py; docs/web.md says what a host
# must send). Build it first with scripts/build-web.sh. On a phone on the same network, open
# the machine's address instead of localhost (the service worker that plays offline needs
# localhost or https).
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 tools/web/serve.py "${2:-build-web/site}" "${1:-8080}"
