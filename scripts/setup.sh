#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds.
# Usage: scripts/setup.sh [build-dir [target...]]
# Without targets everything is built and the compiler's output shown; with
# targets only those are built, behind one progress line (the full output goes
# to build.log in the build folder and is shown only when the build fails).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
targets=("${@:2}")

packages=(qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql postgresql fonts-dejavu-core
          cmake ninja-build g++ libgtest-dev libpq-dev libsqlite3-dev libxlsxwriter-dev pkg-config unzip)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${OSP_CMAKE_ARGS:-} >/dev/null
if [ ${#targets[@]} -eq 0 ]; then
  cmake --build "$build" -j "$(nproc)"
  exit 0
fi

log="$build/build.log"
label="Building ${targets[*]}"
progress() {
  local line
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [ -t 2 ] && [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      printf '\r%s: %s of %s steps' "$label" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >&2
    fi
  done
}
: >"$log"
[ -t 2 ] && printf '%s...' "$label" >&2
if cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" 2>&1 | progress; then
  [ -t 2 ] && printf '\r\033[K' >&2
  echo "$label: done" >&2
else
  [ -t 2 ] && printf '\n' >&2
  echo "$label: failed; the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi
