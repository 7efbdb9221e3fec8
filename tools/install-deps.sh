#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Runs apt-get update at most once per call; uses sudo when not root.
# --sanitizers: also clang, its sanitizer and libFuzzer runtimes and llvm-symbolizer, for
# `make check-sanitizers` and `make fuzz` (kept out of `make test`, which needs none of them).
# --web: emscripten and what the browser build's dependency script needs (dpkg-dev for Debian's
# source packages, tcl for SQLite's amalgamation, fonttools to cut the font down), Chromium and
# node for `make test-web`.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libbox2d-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libasound2-dev
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
  libcpp-httplib-dev openssl  # the remote-configuration tests: a local HTTP(S) server, a certificate
  xvfb xauth  # a virtual X server, so a journey can play in the real window during the tests
  # the installed program and its Debian package (`make package`): the man page made from --help,
  # the checks of the desktop entry, the AppStream metadata and the package, its Depends
  help2man desktop-file-utils appstream lintian dpkg-dev fakeroot
)
if [ "${1:-}" = "--sanitizers" ]; then
  packages+=(clang-14 libclang-rt-14-dev llvm-14)
fi
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten binaryen dpkg-dev tcl python3-fonttools chromium nodejs python3)
  command -v npm >/dev/null 2>&1 || packages+=(npm)  # a node from elsewhere brings its own
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo)
else
  echo "install-deps: these Debian packages are missing and I cannot install them (not root, no sudo):" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
