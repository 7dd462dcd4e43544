#!/usr/bin/env bash
# Keeps the program's own files (src/program) inside their boundary: they
# reach files, the console, the exit and the screen only through the platform's
# stand-ins (dos_fopen, dos_fread, con_printf, dos_exit, the graphics device),
# and never see a window system or a backend.
#
#   bash scripts/check-boundary.sh [SRC_DIR]
#
# Prints every offending line and exits 1 when there is one.
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)/src/program}

# Raw C library calls the program must not make (with or without std::).
calls='fopen|fread|fwrite|fseek|ftell|fclose|fgetc|fgets|fputs|fputc|printf|fprintf|puts|putchar|getchar|scanf|exit|_exit|abort|system|remove|rename|opendir|readdir'
# Headers of window systems and of the backends.
headers='SDL|X11/|emscripten|backends/|apps/|book/|dos/backend\.h'

status=0
shopt -s nullglob
for file in "$src"/*.cpp "$src"/*.h; do
    # The launcher (main.cpp) is the one file that installs a backend.
    [ "$(basename "$file")" = main.cpp ] && continue
    # Comments are prose: leave them out before looking.
    hits=$(sed -e 's://.*$::' "$file" |
        grep -nE "(^|[^A-Za-z0-9_.>])(std::)?($calls)[[:space:]]*\(|#[[:space:]]*include[[:space:]]*[<\"]($headers)" || true)
    if [ -n "$hits" ]; then
        while IFS= read -r line; do echo "${file#"$src"/}:$line"; done <<<"$hits"
        status=1
    fi
done
if [ "$status" -ne 0 ]; then
    echo "check-boundary: the program's files above call the C library or a window system directly;" >&2
    echo "use the platform's stand-ins (dos/dosfile.h, dos/console.h, dos/dosexit.h, dos/graphics.h)" >&2
fi
exit "$status"
