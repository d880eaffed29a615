#!/bin/sh
# A first start of the game against a running siege-server: the player is created over HTTP and
# the headless game ends on the stage select.
# Usage: StartOnServer.sh SIEGE SIEGE_SERVER WORK_DIR
set -u
siege=$1
server=$2
dir=$3
rm -rf "$dir" && mkdir -p "$dir" || exit 1
"$server" --listen 127.0.0.1:0 --db "sqlite:$dir/server.db" >"$dir/server.out" 2>"$dir/server.log" &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT
for _ in $(seq 100); do
  grep -q 'listening on' "$dir/server.out" && break
  sleep 0.1
done
address=$(sed -n 's/^listening on \([^ ]*\).*/\1/p' "$dir/server.out" | head -n 1)
if [ -z "$address" ]; then
  echo "siege-server did not start:"
  cat "$dir/server.log"
  exit 1
fi
out=$("$siege" play --headless --until-scene StageSelect --server "http://$address" --data-dir "$dir/game")
rc=$?
echo "$out"
test "$rc" -eq 0 || exit 1
echo "$out" | grep -qx 'scene: StageSelect' || exit 1
grep -q 'User signed in successfully' "$dir/game/siege.log"
