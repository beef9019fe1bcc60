#!/usr/bin/env bash
# Builds the game and plays it: in a window where there is a display, otherwise a headless
# autopilot demo run that prints its summary.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build"
game="$here/build/app/thunderclaw"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && "$game" --help >/dev/null 2>&1 && [ -z "${TC_HEADLESS:-}" ]; then
  exec "$game" "$@"
fi
echo "No display: running the headless demo." >&2
exec "$game" --headless --scene "${TC_DEMO_SCENE:-Demo}" --seed 7 --seconds 20 "$@"
