#!/usr/bin/env bash
# Installs what is missing (the tests themselves install nothing), builds
# pembol and runs every test, the Debian package's system test too; then the native
# suite (unit, tool and e2e tests) again built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), a build with clang and warnings as
# errors, the benchmarks included, whose unit and tool tests run too
# (build-clang/), and each fuzz target for 30 seconds (build-fuzz/, see fuzz/run).
# This is what CI runs.
#
# With --quick it builds in build/ only what the unit and tool tests need and
# runs those (seconds on a warm build); it installs nothing. The builds are
# CMakePresets.json's presets (default, asan, clang; quick for --quick).
#
#   bash scripts/test.sh [--quick]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
cd "$here"

if [ "${1:-}" = --quick ]; then
  # A folder configured before is built as it is (the build itself configures
  # again when a CMake file changed); a new one gets the default preset.
  if [ ! -f "$here/build/CMakeCache.txt" ]; then cmake --preset default; fi
  cmake --build --preset quick -j "$jobs"
  exec ctest --preset quick -j "$jobs"
elif [ $# -gt 0 ]; then
  echo "usage: bash scripts/test.sh [--quick]" >&2
  exit 2
fi

bash "$here/scripts/deps.sh" --fuzz --web --web-test --bench
bash "$here/tests/web/setup.sh"

step() { echo "== $* ($(date -u +%T))"; }

step "build and test"
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --test-dir "$here/build" --output-on-failure --timeout 300 -j "$jobs"

step "system: the Debian package installed, started and removed; deps.sh waits for a held lock"
PEMBOL_SYSTEM_TESTS=1 ctest --test-dir "$here/build" --output-on-failure -C system -L system

step "sanitizers: build-asan"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
# The leak suppressions cover system libraries only (see the file). What an
# install puts in and the Debian package are tested in the normal build only.
ASAN_OPTIONS=detect_leaks=1 \
LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-asan" --output-on-failure --timeout 600 -j "$jobs" -L 'unit|tool|e2e' \
    -E '^Install[.]'

step "clang, warnings as errors, with the benchmarks: build-clang"
cmake --preset clang
cmake --build --preset clang -j "$jobs"
ctest --test-dir "$here/build-clang" --output-on-failure --timeout 300 -j "$jobs" -L 'unit|tool|bench'

step "fuzz targets, 30 s each"
bash "$here/fuzz/run" 30
step "done"
