#!/usr/bin/env bash
# Builds the colouring book's web site into the folder OUT (index.html at its
# root): the program compiled to WebAssembly with Debian's emscripten, the
# bundled pictures, the page, its manifest and its service worker. Any static
# web server can serve OUT as it is. Installs emscripten when it is missing,
# unless told --no-install (the tests install nothing: emscripten must be there).
#
#   bash scripts/web.sh [--no-install] OUT
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
install=yes
if [ "${1:-}" = --no-install ]; then install=no; shift; fi
if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: bash scripts/web.sh [--no-install] OUT" >&2
  exit 2
fi
out=$1
build=${PEMBOL_WEB_BUILD:-$here/build-web/wasm}

if [ "$install" = yes ]; then
  bash "$here/scripts/deps.sh" --web
elif ! command -v emcmake >/dev/null 2>&1; then
  echo "web.sh: emscripten is not installed (bash scripts/deps.sh --web installs it)" >&2
  exit 1
fi
# Debian's emcc finds its node modules (acorn and friends) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi

mkdir -p "$build"
emcmake cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --target pembol-web -j "$jobs"

mkdir -p "$out"
wasm_dir=$build/src/apps/web
site_files=(index.html access.js page.js colourings.js page.css print.js print.css manifest.webmanifest icon.svg icon-192.png icon-512.png)
for f in "${site_files[@]}"; do cp "$here/web/$f" "$out/$f"; done
for f in pembol.js pembol.wasm pembol.data; do cp "$wasm_dir/$f" "$out/$f"; done

# The service worker keeps every file; its version follows their contents.
kept=(./ "${site_files[@]}" pembol.js pembol.wasm pembol.data)
version=$(cd "$out" && cat "${site_files[@]}" pembol.js pembol.wasm pembol.data | sha256sum | cut -c1-16)
list=$(printf "'%s', " "${kept[@]}")
list=${list%, }
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" "$here/web/sw.js" >"$out/sw.js"

total=$(cd "$out" && cat "${site_files[@]}" sw.js pembol.js pembol.wasm pembol.data | wc -c)
echo "pembol site in $out: $(( (total + 1023) / 1024 )) KiB in $(( ${#site_files[@]} + 4 )) files"
