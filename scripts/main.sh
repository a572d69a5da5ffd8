#!/usr/bin/env bash
# The main job: installs and builds, then runs the example scenario on an
# embedded SQLite database and prints the breakdown.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${OSP_BUILD_DIR:-$here/build}
"$here/scripts/setup.sh" "$build"
exec "$build/apps/osp/osp" demo
