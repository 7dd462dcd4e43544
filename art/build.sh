#!/usr/bin/env bash
# Turns the drawings in art/ into the bundled picture files in pictures/:
#   art/pages/<name>.svg  ->  pictures/<name>.sdf   (colouring pages, black and white)
#   art/pages/house.svg   ->  pictures/default.sdf  (the page the program opens with)
#   art/menu1.svg         ->  pictures/menu1.mnu    (the chooser artwork, 16 colours)
#
# Each drawing is rendered to a 320 x 200 PNG with rsvg-convert (Debian's
# librsvg2-bin) and encoded with pembol-sdf; every page is then checked with
# `pembol-sdf check`. Built into pictures/, the pages also make the contact
# sheet the README shows, docs/pages.png (`pembol-sdf sheet`). The tool is
# $PEMBOL_SDF if set, else the newest one built in the build folders, else
# pembol-sdf on the PATH.
#
# Usage: bash art/build.sh [OUTDIR]     (OUTDIR defaults to pictures/)
set -euo pipefail

art=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$art")
out=${1:-$root/pictures}

# The page the program opens with.
default_page=house

# The description kept in each page's header (at most 20 bytes).
declare -A titles=(
  [house]="House with a garden"
  [cat]="Cat with yarn"
  [fish]="Fish in the sea"
  [flowers]="Flower pot"
  [car]="Little car"
  [treebird]="Tree with a bird"
  [buttrfly]="Butterfly"
  [sailboat]="Sailing boat"
  [rocket]="Rocket and planets"
  [dinosaur]="Dinosaur"
  [castle]="Castle"
  [snowman]="Snowman"
  [balloon]="Hot-air balloon"
  [turtle]="Turtle"
  [train]="Steam train"
  [cow]="Cow in a field"
  [hen]="Hen and chicks"
  [octopus]="Octopus"
  [whale]="Whale in the sea"
  [garden]="Garden with a snail"
  [playgrnd]="Playground"
  [pumpkin]="Autumn pumpkins"
  [cake]="Birthday cake"
  [digger]="Digger at work"
  # The pages for six- to eight-year-olds: whole scenes, 50 to 150 regions.
  [dragon]="6-8 Dragon's hoard"
  [knight]="6-8 Knight, princess"
  [mermaid]="6-8 Mermaid's reef"
  [jungle]="6-8 In the jungle"
  [farmyard]="6-8 Farmyard"
  [picnic]="6-8 Family picnic"
  [sledge]="6-8 Sledging"
  [spring]="6-8 Spring garden"
  [beach]="6-8 Summer beach"
  [party]="6-8 Birthday party"
  [lantern]="6-8 Lantern walk"
  [bldsite]="6-8 Building site"
  [street]="6-8 Town street"
  [pirate]="6-8 Pirate ship"
  [abctrain]="6-8 Alphabet train"
  [count]="6-8 Count 1 to 10"
  [cottage]="6-8 Forest cottage"
)

find_tool() {
  if [ -n "${PEMBOL_SDF:-}" ]; then
    [ -x "$PEMBOL_SDF" ] || { echo "build.sh: PEMBOL_SDF=$PEMBOL_SDF is not an executable" >&2; exit 1; }
    echo "$PEMBOL_SDF"; return
  fi
  local c newest=
  for c in "$root"/build-tool/tools/pembol-sdf "$root"/build/tools/pembol-sdf "$root"/build*/tools/pembol-sdf \
           "$root"/build-tool/pembol-sdf "$root"/build/pembol-sdf; do
    if [ -f "$c" ] && [ -x "$c" ] && { [ -z "$newest" ] || [ "$c" -nt "$newest" ]; }; then newest=$c; fi
  done
  if [ -n "$newest" ]; then echo "$newest"; return; fi
  if command -v pembol-sdf >/dev/null 2>&1; then command -v pembol-sdf; return; fi
  echo "build.sh: pembol-sdf not found; build it (cmake -S . -B build-tool && cmake --build build-tool --target pembol-sdf) or set PEMBOL_SDF" >&2
  exit 1
}

if ! command -v rsvg-convert >/dev/null 2>&1; then
  bash "$root/scripts/deps.sh" --art
fi
tool=$(find_tool)
echo "using $tool"

mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

made=()
for svg in "$art"/pages/*.svg; do
  name=$(basename "$svg" .svg)
  title=${titles[$name]:-$name}
  target=$name.sdf
  [ "$name" = "$default_page" ] && target=default.sdf
  rsvg-convert -w 320 -h 200 -b white "$svg" -o "$tmp/$name.png"
  # Mid grey, not the threshold picked from each image: the pages are drawn
  # and checked with the edges of their anti-aliased lines cut at half.
  "$tool" encode --lineart --threshold 128 --title "$title" "$tmp/$name.png" "$out/$target"
  made+=("$out/$target")
  echo "  $target  <- pages/$name.svg  \"$title\""
done

rsvg-convert -w 320 -h 200 -b black "$art/menu1.svg" -o "$tmp/menu1.png"
"$tool" encode --title "menu" "$tmp/menu1.png" "$out/menu1.mnu"
echo "  menu1.mnu  <- menu1.svg"

"$tool" check --strict "${made[@]}" "$out/menu1.mnu"

# The contact sheet in the README, kept current with the bundled pages.
if [ "$out" -ef "$root/pictures" ]; then mkdir -p "$root/docs" && "$tool" sheet "$root/docs/pages.png" "$out"/*.sdf && echo "  docs/pages.png  <- pictures/*.sdf"; fi
