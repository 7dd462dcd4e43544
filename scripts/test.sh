#!/usr/bin/env bash
# Installs what is missing, builds pembol and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEMBOL_WERROR=ON
cmake --build "$here/build" -j "$(nproc)"
ctest --test-dir "$here/build" --output-on-failure --timeout 300
