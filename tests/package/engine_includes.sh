#!/usr/bin/env bash
# engine/ is the portable engine: none of its files may include anything of platform/, game/ (or
# src/).
# usage: engine_includes.sh SOURCE_DIR
set -euo pipefail
cd "$1"
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./)*(platform|game|src)/' engine || true)
if [ -n "$found" ]; then
  echo "engine/ includes the platform or the game:"
  echo "$found"
  exit 1
fi
echo "engine/ includes nothing of platform/, game/ or src/ ($(find engine -name '*.h' -o -name '*.cpp' | wc -l) files)"
# platform/ stands under the game: it may use the engine, never the game.
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./)*(game|src)/' platform || true)
if [ -n "$found" ]; then
  echo "platform/ includes the game:"
  echo "$found"
  exit 1
fi
echo "platform/ includes nothing of game/ or src/ ($(find platform -name '*.h' -o -name '*.cpp' | wc -l) files)"
