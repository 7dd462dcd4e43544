#!/usr/bin/env bash
# Installs what is missing, builds pembol and starts the colouring book with
# the bundled pictures folder as its current directory.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$here/build" -j "$(nproc)" --target pembol
cd "$here/pictures"
exec "$here/build/src/apps/desktop/pembol"
