#!/usr/bin/env bash
# Installs what is missing (the tests themselves install nothing), builds
# pembol and runs every test, the Debian package's system test too; then the native
# suite (unit, tool and e2e tests) again built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), a build with clang and warnings as
# errors, the benchmarks included, whose unit and tool tests run too
# (build-clang/), and each fuzz target for 30 seconds (build-fuzz/, see fuzz/run).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$here/scripts/deps.sh" --fuzz --web --web-test --bench
bash "$here/tests/web/setup.sh"

step() { echo "== $* ($(date -u +%T))"; }

step "build and test"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEMBOL_WERROR=ON
cmake --build "$here/build" -j "$jobs"
ctest --test-dir "$here/build" --output-on-failure --timeout 300 -j "$jobs"

step "system: the Debian package installed, started and removed"
ctest --test-dir "$here/build" --output-on-failure -C system -L system

step "sanitizers: build-asan"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$here" -B "$here/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
cmake --build "$here/build-asan" -j "$jobs"
# The leak suppressions cover system libraries only (see the file). What an
# install puts in and the Debian package are tested in the normal build only.
ASAN_OPTIONS=detect_leaks=1 \
LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-asan" --output-on-failure --timeout 600 -j "$jobs" -L 'unit|tool|e2e' \
    -E '^Install[.]'

step "clang, warnings as errors, with the benchmarks: build-clang"
cmake -S "$here" -B "$here/build-clang" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEMBOL_WERROR=ON -DPEMBOL_BENCH=ON
cmake --build "$here/build-clang" -j "$jobs"
ctest --test-dir "$here/build-clang" --output-on-failure --timeout 300 -j "$jobs" -L 'unit|tool|bench'

step "fuzz targets, 30 s each"
bash "$here/fuzz/run" 30
step "done"
