#!/usr/bin/env bash
# engine/ is the portable engine: none of its files may include anything of platform/, game/ (or
# src/). platform/ stands under the game: it may use the engine, never the game.
# usage: engine_includes.sh SOURCE_DIR
set -euo pipefail
cd "$1"

# check FOLDER FORBIDDEN WHAT: fails naming each include of FORBIDDEN (an ERE of folders) in FOLDER.
check() {
  local found
  found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](\\.\\./)*($2)/" "$1" || true)
  if [ -n "$found" ]; then
    echo "$1/ includes $3:"
    echo "$found"
    exit 1
  fi
  echo "$1/ includes nothing of ${2//|/, } ($(find "$1" -name '*.h' -o -name '*.cpp' | wc -l) files)"
}

check engine 'platform|game|src' "the platform or the game"
check platform 'game|src' "the game"
