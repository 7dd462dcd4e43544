#!/usr/bin/env bash
# The browser build needs nothing of tools/: the tree's CMake files, src/ and
# the bundled pictures are copied without tools/, configured with emscripten
# (which reads every CMake file of the browser build) and the page-maker's
# WebAssembly module, the part that once lived in the picture tool's folder,
# is built from the copy.
#
#   bash tests/web/without_tools.sh SOURCE WORK
set -euo pipefail
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work/tree"
cp -R "$source/CMakeLists.txt" "$source/src" "$source/pictures" "$work/tree/"
if [ -e "$work/tree/tools" ]; then
  echo "without_tools.sh: the copy has a tools folder" >&2
  exit 1
fi
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S "$work/tree" -B "$work/build" -DCMAKE_BUILD_TYPE=MinSizeRel >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" --target pembol-pagemaker -j 4
test -s "$work/build/src/apps/pagemaker_web/pagemaker.wasm"
echo "the browser build configures and builds the page-maker without tools/"
