#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to `siege play`.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh" "$ROOT/build"
exec "$ROOT/build/siege" play "$@"
