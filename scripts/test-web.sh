#!/usr/bin/env bash
# Builds the browser version (scripts/build-web.sh) and runs its tests in headless Chromium
# through playwright-core (tests/web, installed from npm at the version its lock file names).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
cd tests/web
npm ci --no-audit --no-fund --loglevel=error
npm test
