#!/usr/bin/env bash
# The main job: installs and builds what it needs (the component and the osp
# command, behind one progress line), then runs an example scenario (a sickness
# running from full into half pay) on a fresh embedded SQLite database and
# prints each absence's day-by-day breakdown.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${OSP_BUILD_DIR:-$here/build}
"$here/scripts/setup.sh" "$build" QuorvelOSP osp
exec "$build/apps/osp/osp" run "$here/examples/sickness_full_to_half_pay.json"
