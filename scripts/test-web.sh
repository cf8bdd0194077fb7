#!/usr/bin/env bash
# Builds the browser version (scripts/build-web.sh) and runs its tests in headless Chromium
# through playwright-core (tests/web, installed from npm at the version its lock file names):
# the ctest entries labelled web in build-web/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
ctest --test-dir build-web --output-on-failure -L web
