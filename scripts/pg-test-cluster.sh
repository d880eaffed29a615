#!/usr/bin/env bash
# A private PostgreSQL 15 cluster for the backend tests: trust authentication on 127.0.0.1 only,
# never for anything but local tests.
# Usage: scripts/pg-test-cluster.sh start|stop|uri|status
#   SIEGE_PG_DIR  (default /tmp/siege-pg)  where the cluster lives
#   SIEGE_PG_PORT (default 55432)          its port
# `start` prints the URI of the database "siege_test"; it is a no-op (still printing the URI)
# when the cluster already runs. `status` succeeds when it runs.
set -euo pipefail

PG_BIN="${SIEGE_PG_BIN:-/usr/lib/postgresql/15/bin}"
PG_DIR="${SIEGE_PG_DIR:-/tmp/siege-pg}"
PG_PORT="${SIEGE_PG_PORT:-55432}"
DATA_DIR="$PG_DIR/data"
DB_NAME="siege_test"
URI="postgresql://postgres@127.0.0.1:$PG_PORT/$DB_NAME"

die() {
  echo "pg-test-cluster: $*" >&2
  exit 1
}

[[ "$PG_PORT" =~ ^[0-9]+$ ]] || die "SIEGE_PG_PORT must be a number"

# The server refuses to run as root: as root, run it as the postgres user.
as_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

is_running() {
  [[ -f "$DATA_DIR/PG_VERSION" ]] && as_owner "$PG_BIN/pg_ctl" -D "$DATA_DIR" status >/dev/null 2>&1
}

init_cluster() {
  [[ -x "$PG_BIN/initdb" ]] || die "no PostgreSQL binaries in $PG_BIN (install postgresql-15)"
  mkdir -p "$PG_DIR"
  if [[ $(id -u) -eq 0 ]]; then
    id postgres >/dev/null 2>&1 || die "running as root needs the postgres user (install postgresql-15)"
    chown postgres: "$PG_DIR"
  fi
  chmod 700 "$PG_DIR"
  as_owner "$PG_BIN/initdb" -D "$DATA_DIR" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 \
    >"$PG_DIR/initdb.log" 2>&1 || die "initdb failed, see $PG_DIR/initdb.log"
}

start() {
  if is_running; then
    echo "$URI"
    return
  fi
  [[ -f "$DATA_DIR/PG_VERSION" ]] || init_cluster
  # Tests run in parallel, each with pools of its own; durability is not needed for tests.
  local options="-p $PG_PORT -k $PG_DIR -c listen_addresses=127.0.0.1 -c max_connections=1000"
  options+=" -c fsync=off -c deadlock_timeout=50ms"
  as_owner "$PG_BIN/pg_ctl" -D "$DATA_DIR" -l "$PG_DIR/server.log" -w -t 60 -o "$options" \
    start >/dev/null || die "the server did not start, see $PG_DIR/server.log"
  local exists
  exists=$(as_owner "$PG_BIN/psql" -h 127.0.0.1 -p "$PG_PORT" -U postgres -d postgres -tAc \
    "SELECT 1 FROM pg_database WHERE datname = '$DB_NAME'")
  if [[ "$exists" != "1" ]]; then
    as_owner "$PG_BIN/createdb" -h 127.0.0.1 -p "$PG_PORT" -U postgres "$DB_NAME"
  fi
  echo "$URI"
}

stop() {
  if is_running; then
    as_owner "$PG_BIN/pg_ctl" -D "$DATA_DIR" -m fast -w stop >/dev/null
  fi
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  uri) echo "$URI" ;;
  status) is_running ;;
  *) die "usage: $0 start|stop|uri|status" ;;
esac
