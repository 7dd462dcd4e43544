#!/usr/bin/env bash
# Installs what is missing, builds pembol and starts the colouring book: on
# FOLDER when one is given (as `pembol FOLDER` does), else in the bundled
# pictures folder.
#
#   bash scripts/run.sh            the bundled pictures
#   bash scripts/run.sh FOLDER     the pictures in FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$here/build" -j "$(nproc)" --target pembol
pembol="$here/build/src/apps/desktop/pembol"
# A FOLDER (and any other argument) goes to pembol as it is, relative to
# where run.sh was started.
if [ $# -gt 0 ]; then exec "$pembol" "$@"; fi
cd "$here/pictures"
exec "$pembol"
