#!/usr/bin/env bash
# engine/ is the portable engine: none of its files may include anything of game/ (or src/).
# usage: engine_includes.sh SOURCE_DIR
set -euo pipefail
cd "$1"
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./)*(game|src)/' engine || true)
if [ -n "$found" ]; then
  echo "engine/ includes the game:"
  echo "$found"
  exit 1
fi
echo "engine/ includes nothing of game/ or src/ ($(find engine -name '*.h' -o -name '*.cpp' | wc -l) files)"
