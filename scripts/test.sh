#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$ROOT/build"
"$ROOT/scripts/setup.sh" "$BUILD_DIR"
echo "==> running the tests"
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" --timeout 600
