#!/usr/bin/env bash
# The Debian package as a player gets it: built, unpacked into a temporary root and played from
# there (the first-win journey and a headless run), with nothing pointing at the build or source
# data: the unpacked program must find the data it carries. lintian checks it where installed.
# usage: deb.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd) version=$3
fail() { echo "FAILED: $*" >&2; exit 1; }

# What the package holds is built on demand (a test run may have built only the tests).
cmake --build "$build" --target lasso lasso_packaging -j 4 >/dev/null

tmp=$(mktemp -d /tmp/lasso-deb-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
(cd "$build" && cpack -G DEB -B "$tmp/out" --config CPackConfig.cmake >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log"; fail "cpack"; }
arch=$(dpkg --print-architecture)
deb="$tmp/out/lasso_${version}_${arch}.deb"
[ -f "$deb" ] || { ls "$tmp/out"; fail "no $(basename "$deb")"; }
echo "built $(basename "$deb") ($(stat -c %s "$deb") bytes)"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libbox2d2 libsqlite3-0 libcurl4 libpng16-16 libc6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib"
done

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/lasso usr/share/lasso/data/build.json usr/share/lasso/data/fonts/DejaVuSans.ttf \
         usr/share/man/man6/lasso.6.gz usr/share/doc/lasso/copyright usr/share/icons/hicolor/48x48/apps; do
  [ -e "$root/$f" ] || fail "the package has no $f"
done

# The unpacked program alone: no $LASSO_DATA, run from an empty folder, its saves in the temporary root.
run() { (cd "$tmp" && env -u LASSO_DATA SDL_AUDIODRIVER=dummy "$root/usr/bin/lasso" "$@"); }
expected="game data: $root/usr/share/lasso/data"
run --headless --frames 120 --log --data-dir "$tmp/save" >"$tmp/headless.log" 2>&1 ||
  { tail -20 "$tmp/headless.log"; fail "lasso --headless"; }
grep -qF "$expected" "$tmp/headless.log" || { grep 'game data' "$tmp/headless.log"; fail "not $expected"; }
grep -q '^headless: 120 frames' "$tmp/headless.log" || fail "the headless run did not report"
run journey "$source/tests/journeys/first_win.journey" --log >"$tmp/journey.log" 2>&1 ||
  { tail -20 "$tmp/journey.log"; fail "the first-win journey"; }
grep -qF "$expected" "$tmp/journey.log" || fail "the journey did not use $expected"
tail -1 "$tmp/journey.log"

# Moved elsewhere, the program follows: the data beside it, not where it was unpacked first.
mv "$root" "$tmp/moved"
root="$tmp/moved"
expected="game data: $root/usr/share/lasso/data"
run --headless --frames 10 --log --data-dir "$tmp/save" >"$tmp/moved.log" 2>&1 || fail "moved: lasso --headless"
grep -qF "$expected" "$tmp/moved.log" || { grep 'game data' "$tmp/moved.log"; fail "moved: not $expected"; }
# And without its data it says where it looked, in one line.
mv "$root/usr/share/lasso" "$tmp/hidden"
set +e
message=$(run --headless --frames 10 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] || fail "without data: status $status"
[ "$(wc -l <<<"$message")" -eq 1 ] || fail "without data, more than one line: $message"
grep -qF "$root/usr/share/lasso/data" <<<"$message" || fail "without data: $message"
echo "without data: $message"

if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$deb" | tee "$tmp/lintian.log" || fail "lintian found errors"
else
  echo "lintian is not installed: the package was not linted"
fi
echo "package checks passed"
