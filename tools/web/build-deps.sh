#!/usr/bin/env bash
# Builds the C libraries the browser build links (SDL2, SDL2_ttf, SDL2_mixer with WAV only, FreeType,
# Box2D, libpng, zlib, SQLite) to WebAssembly from Debian's source packages, with Debian's emscripten.
# Emscripten's own "ports" would download their sources at build time; these come through apt instead.
# The result is cached outside the clone, under a key made of the source versions, the compiler and this
# script, so a second run only checks the key:
#   ${LASSO_WEB_DEPS_CACHE:-~/.cache/lasso-web-deps}/<key>/{include,lib}
# Prints the prefix on its last line. Needs: emscripten, dpkg-dev, tcl (SQLite's amalgamation), cmake.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache_root=${LASSO_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lasso-web-deps}
jobs=${JOBS:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emscripten's JS tools need acorn from Debian's node modules

# Source package = version. The key changes when one of these, emcc or this script changes.
packages=(
  "libsdl2=2.26.5+dfsg-1"
  "libsdl2-ttf=2.20.1+dfsg-2"
  "libsdl2-mixer=2.6.2+dfsg-2"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "box2d=2.4.1-3"
  "libpng1.6=1.6.39-2+deb12u5"
  "zlib=1:1.2.13.dfsg-1"
  "sqlite3=3.40.1-2+deb12u2"
)
key=$( { printf '%s\n' "${packages[@]}"; emcc --version | head -1; cat "${BASH_SOURCE[0]}"; } | sha256sum | cut -c1-16)
prefix=$cache_root/$key
if [ -f "$prefix/.done" ]; then
  echo "web deps: cached in $prefix"
  echo "$prefix"
  exit 0
fi

work=$cache_root/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$work/apt/lists/partial" "$prefix/include" "$prefix/lib"
log=$work/build.log
echo "web deps: building into $prefix (log: $log)"

# A source list of our own: the machine's apt configuration is left as it is.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cat > "$work/apt/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $codename main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security $codename-security main
LIST
apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$work/apt/lists" -o APT::Sandbox::User=root)
step() { echo "web deps: $1"; }
step "fetching source packages"
apt-get "${apt_opts[@]}" update >>"$log" 2>&1
(cd "$work/src" && apt-get "${apt_opts[@]}" source --download-only "${packages[@]}" >>"$log" 2>&1)
(cd "$work/src" && for d in *.dsc; do dpkg-source --no-check -x "$d" >>"$log" 2>&1; done)
srcdir() { ls -d "$work/src/$1"-[0-9]*/ | head -1; }

CFLAGS_WEB="-O2"
inc=$prefix/include
lib=$prefix/lib

step "zlib"
(cd "$(srcdir zlib)" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j"$jobs" libz.a \
  && emmake make install) >>"$log" 2>&1

step "libpng"
(cd "$(srcdir libpng1.6)" && emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DPNG_SHARED=OFF \
  -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DZLIB_INCLUDE_DIR="$inc" -DZLIB_LIBRARY="$lib/libz.a" \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON \
  && cmake --build build-web -j"$jobs" && cmake --install build-web) >>"$log" 2>&1

step "freetype"
(cd "$(srcdir freetype)" && emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
  -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DZLIB_INCLUDE_DIR="$inc" -DZLIB_LIBRARY="$lib/libz.a" -DCMAKE_INSTALL_PREFIX="$prefix" \
  && cmake --build build-web -j"$jobs" && cmake --install build-web) >>"$log" 2>&1

# SDL2, SDL2_ttf and SDL2_mixer are compiled directly, file by file (jobs side by side), without their
# build systems: SDL's own configure would link a test program for each of a few hundred checks, and
# SDL ships its emscripten configuration (SDL_config_emscripten.h); the other two would look for the
# libraries through the host's pkg-config.
compile_lib() {  # NAME OUT.a FLAGS... -- SOURCES...
  local name=$1 out=$2; shift 2
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done; shift
  local objdir=$work/obj/$name
  mkdir -p "$objdir"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'src=$1; shift; obj=$0/$(echo "$src" | md5sum | cut -c1-8)-$(basename "${src%.*}").o; emcc "$@" -c "$src" -o "$obj"' \
    "$objdir" {} $CFLAGS_WEB "${flags[@]}"
  emar rcs "$out" "$objdir"/*.o
}

step "SDL2 (the longest)"
sdl=$(srcdir libsdl2)
sdl_sources=()
for d in "" atomic audio cpuinfo dynapi events file haptic joystick libm locale misc power render render/opengles2 \
         render/software sensor stdlib thread timer video video/yuv2rgb \
         audio/emscripten audio/dummy audio/disk video/emscripten video/dummy joystick/emscripten \
         joystick/virtual filesystem/emscripten power/emscripten locale/emscripten misc/emscripten timer/unix \
         loadso/dlopen thread/generic sensor/dummy haptic/dummy; do
  for f in "$sdl/src/$d"/*.c; do [ -f "$f" ] && sdl_sources+=("$f"); done
done
(compile_lib sdl "$lib/libSDL2.a" -w -I"$sdl/include" -I"$sdl/src" -- "${sdl_sources[@]}" \
  && mkdir -p "$inc/SDL2" && cp "$sdl"/include/*.h "$inc/SDL2/") >>"$log" 2>&1

step "SDL2_ttf"
ttf=$(srcdir libsdl2-ttf)
(compile_lib ttf "$lib/libSDL2_ttf.a" -I"$inc/SDL2" -I"$inc/freetype2" -- "$ttf/SDL_ttf.c" \
  && cp "$ttf/SDL_ttf.h" "$inc/SDL2/") >>"$log" 2>&1

step "SDL2_mixer (WAV)"
mix=$(srcdir libsdl2-mixer)
(compile_lib mixer "$lib/libSDL2_mixer.a" -I"$inc/SDL2" -I"$mix/include" -I"$mix/src" -I"$mix/src/codecs" -DMUSIC_WAV -- \
  "$mix"/src/*.c "$mix"/src/codecs/load_aiff.c "$mix"/src/codecs/load_voc.c "$mix"/src/codecs/music_wav.c "$mix"/src/codecs/mp3utils.c \
  && cp "$mix/include/SDL_mixer.h" "$inc/SDL2/") >>"$log" 2>&1

step "Box2D"
# As Debian builds it: its assertions stay on (the engine checks every value before it gets there).
b2d=$(srcdir box2d)
(compile_lib box2d "$lib/libbox2d.a" -std=c++11 -I"$b2d/include" -I"$b2d/src" -- $(find "$b2d/src" -name '*.cpp' | sort) \
  && cp -r "$b2d/include/box2d" "$inc/") >>"$log" 2>&1

step "SQLite"
# The amalgamation (sqlite3.c) is generated by the native tools of the source tree, then compiled to wasm.
sq=$(srcdir sqlite3)
(cd "$sq" && mkdir -p build-host && cd build-host && ../configure --disable-tcl >/dev/null && make -j"$jobs" sqlite3.c \
  && compile_lib sqlite "$lib/libsqlite3.a" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -- sqlite3.c \
  && cp sqlite3.h sqlite3ext.h "$inc/") >>"$log" 2>&1

rm -rf "$work"
touch "$prefix/.done"
echo "web deps: done"
echo "$prefix"
