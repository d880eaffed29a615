#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$ROOT/build"
"$ROOT/scripts/setup.sh" "$BUILD_DIR"
# The backend tests run on PostgreSQL too: use the cluster named by SIEGE_TEST_POSTGRES_URI, or
# start the private test cluster and stop it afterwards (unless it was already running).
if [[ -z "${SIEGE_TEST_POSTGRES_URI:-}" && "${SIEGE_TEST_POSTGRES:-}" != "off" ]]; then
  CLUSTER="$ROOT/scripts/pg-test-cluster.sh"
  if ! "$CLUSTER" status; then
    trap '"$CLUSTER" stop' EXIT
  fi
  echo "==> starting the PostgreSQL test cluster"
  SIEGE_TEST_POSTGRES_URI="$("$CLUSTER" start)"
  export SIEGE_TEST_POSTGRES_URI
fi
echo "==> running the tests"
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" --timeout 600
