#!/usr/bin/env bash
# Makes the README's screenshots from the real window: docs/colouring.png (the
# bundled start-up page with some of its regions coloured) and docs/chooser.png
# (the picture chooser over the bundled pictures), both 640 x 480.
#
#   bash scripts/screenshots.sh [BUILD_DIR]    (default: build)
#
# Installs what it needs when missing (Xvfb, xdotool, ImageMagick) and builds
# pembol in BUILD_DIR. pembol runs in a private X server, in a copy of
# pictures/, so nothing in pictures/ changes.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh" --screenshots
build_arg=${1:-$here/build}
cmake -S "$here" -B "$build_arg" >/dev/null
cmake --build "$build_arg" -j "$(nproc)" --target pembol
build=$(cd "$build_arg" && pwd)
pembol=$build/src/apps/desktop/pembol

for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || {
        echo "screenshots.sh: $tool is missing (Xvfb, xdotool and ImageMagick are needed)" >&2
        exit 1
    }
done
[ -x "$pembol" ] || { echo "screenshots.sh: no pembol in $build (build it first)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid= pembol_pid=
cleanup() {
    [ -n "$pembol_pid" ] && kill "$pembol_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "screenshots.sh: $*" >&2; exit 1; }

# Waits (at most about ten seconds) until the command succeeds.
wait_until() {
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# A private X server as large as the window, so the screen shows at its own size.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/displayfd" 2>"$work/xvfb.log" &
xvfb_pid=$!
read -r -t 10 display <"$work/displayfd" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$display

mkdir "$work/pictures"
cp "$here"/pictures/*.sdf "$here"/pictures/menu1.mnu "$work/pictures/"
(cd "$work/pictures" && exec "$pembol") >"$work/pembol.log" 2>&1 &
pembol_pid=$!

window=
find_window() { window=$(xdotool search --onlyvisible --pid "$pembol_pid" 2>/dev/null | head -n1); [ -n "$window" ]; }
wait_until find_window || fail "no pembol window came: $(cat "$work/pembol.log")"
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$size" = 640x480 ] || fail "the window is $size, not 640x480"

# One click with the left button at a screen point.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.1; }

# Saves the window once two captures a moment apart agree (the drawing is done).
capture() {
    local previous= current
    for _ in $(seq 50); do
        sleep 0.2
        current=$(import -window "$window" rgb:- | md5sum)
        if [ "$current" = "$previous" ]; then
            import -window "$window" -strip png:"$1"
            return 0
        fi
        previous=$current
    done
    fail "the window did not settle for $1"
}

# The colour bar's swatch of colour c (1 to 15).
pick() { click $((40 + 25 * ($1 - 1) + 12)) 445; }

capture "$work/start.png"
# The house page: each line a colour, then the points it fills.
while read -r colour points; do
    pick "$colour"
    for p in $points; do click "${p%,*}" "${p#*,}"; done
done <<'EOF'
9 300,20
14 60,60 200,300 56,236 140,260
4 230,180
6 300,280 540,280
10 560,130 150,360 500,370
7 300,370
12 515,178 568,160 543,195 375,125 130,244 151,244 121,265 160,265 140,279
13 40,215 69,215 31,241 80,241 56,259
2 32,292 160,297
11 225,225 250,225 225,255 250,255 290,135 310,135 290,155 310,155
EOF
mkdir -p "$here/docs"
capture "$here/docs/colouring.png"

click 530 440  # RESIM SEC
capture "$here/docs/chooser.png"

echo "wrote docs/colouring.png and docs/chooser.png"
