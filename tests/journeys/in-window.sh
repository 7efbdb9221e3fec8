#!/usr/bin/env bash
# Plays a journey in the real game window on a virtual X server, the steps arriving as mouse and key
# events. Where no X server can start, says so and exits 77 (CTest counts that as skipped).
# usage: in-window.sh LASSO JOURNEY [lasso options]
set -uo pipefail
lasso=$1
shift
screen="-screen 0 1280x1024x24"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed (tools/install-deps.sh installs it)"
  exit 77
fi
if ! xvfb-run -a -s "$screen" true >/dev/null 2>&1; then
  echo "skipped: no X server can start here"
  exit 77
fi
# No sound card is needed to play; the dummy driver keeps the run from probing for one.
exec xvfb-run -a -s "$screen" env SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$lasso" journey "$@" --window
