#!/usr/bin/env bash
# The whole test suite: installs and builds as the main job does, starts a
# throwaway PostgreSQL on 127.0.0.1 (a free port, a temporary directory, a
# random password), runs every test on SQLite and PostgreSQL, and stops the
# server again whatever happens.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${OSP_BUILD_DIR:-$here/build}

# Warnings fail the test build.
OSP_CMAKE_ARGS="-DOSP_WERROR=ON" "$here/scripts/setup.sh" "$build"

pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$pgbin/initdb" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }

pgdir=$(mktemp -d /tmp/osp-pg.XXXXXX)
chown postgres:postgres "$pgdir"
chmod 700 "$pgdir"
password=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
stop_pg() {
  (cd / && runuser -u postgres -- "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1) || true
  rm -rf "$pgdir"
}
trap stop_pg EXIT

pwfile="$pgdir/pw"
printf '%s\n' "$password" > "$pwfile"
chown postgres:postgres "$pwfile"
chmod 600 "$pwfile"
(cd / && runuser -u postgres -- "$pgbin/initdb" -D "$pgdir/data" -U postgres --pwfile="$pwfile" \
    --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 >/dev/null)
rm -f "$pwfile"

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
started=""
for attempt in $(seq 1 20); do
  port=$(( 20000 + (RANDOM % 30000) ))
  port_free "$port" || continue
  if (cd / && runuser -u postgres -- "$pgbin/pg_ctl" -D "$pgdir/data" -w -t 60 -l "$pgdir/server.log" \
        -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$pgdir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
        start >/dev/null); then
    started=$port
    break
  fi
done
[ -n "$started" ] || { echo "could not start the test PostgreSQL" >&2; cat "$pgdir/server.log" >&2 || true; exit 1; }

export OSP_TEST_PG_HOST=127.0.0.1 OSP_TEST_PG_PORT=$started OSP_TEST_PG_USER=postgres OSP_TEST_PG_PASSWORD=$password
export OSP_TEST_REQUIRE_PG=1
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
