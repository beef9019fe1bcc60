#!/usr/bin/env bash
# Builds the game and plays it: in a window where there is a display, otherwise a headless
# autopilot demo run that prints its summary.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The build talks on stderr: stdout is the game's own (the headless summary is JSON).
"$here/scripts/setup.sh" "$here/build" >&2
game="$here/build/app/thunderclaw"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && "$game" --help >/dev/null 2>&1 && [ -z "${TC_HEADLESS:-}" ]; then
  exec "$game" "$@"
fi
echo "No display: the autopilot plays an endless run headless (at most 240 s of game time)." >&2
if [ -n "${TC_DEMO_SCENE:-}" ]; then
  exec "$game" --headless --scene "$TC_DEMO_SCENE" --seed 7 --seconds 20 "$@"
fi
exec "$game" --headless --scene Endless --autopilot --seed 7 --seconds 240 "$@"
