#!/usr/bin/env bash
# Turns the drawings in art/ into the bundled picture files in pictures/:
#   art/pages/<name>.svg  ->  pictures/<name>.sdf   (colouring pages, black and white)
#   art/pages/house.svg   ->  pictures/default.sdf  (the page the program opens with)
#   art/menu1.svg         ->  pictures/menu1.mnu    (the chooser artwork, 16 colours)
#
# Each drawing is rendered to a 320 x 200 PNG with rsvg-convert (Debian's
# librsvg2-bin) and encoded with pembol-sdf; every page is then checked with
# `pembol-sdf check --strict`. Each page's title begins with its level, the
# ages it is drawn for ("3-5 " or "6-8 "), which the chooser shows and the
# tools read (`pembol-sdf book --level`); a printed sheet shows the title
# without it. Built into pictures/, the pages
# also make the README's contact sheet of each level, docs/pages-3-5.png and
# docs/pages-6-8.png (`pembol-sdf sheet`). The tool is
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

# The description kept in each page's header (at most 20 bytes). It begins with
# the page's level, the ages it is drawn for: "3-5 " for big shapes and 10 to 40
# regions, "6-8 " for whole scenes of 50 to 150 regions.
declare -A titles=(
  [house]="3-5 House and garden"
  [cat]="3-5 Cat with yarn"
  [fish]="3-5 Fish in the sea"
  [flowers]="3-5 Flower pot"
  [car]="3-5 Little car"
  [treebird]="3-5 Tree with a bird"
  [buttrfly]="3-5 Butterfly"
  [sailboat]="3-5 Sailing boat"
  [rocket]="3-5 Rocket in space"
  [dinosaur]="3-5 Dinosaur"
  [castle]="3-5 Castle"
  [snowman]="3-5 Snowman"
  [balloon]="3-5 Hot-air balloon"
  [turtle]="3-5 Turtle"
  [train]="3-5 Steam train"
  [cow]="3-5 Cow in a field"
  [hen]="3-5 Hen and chicks"
  [octopus]="3-5 Octopus"
  [whale]="3-5 Whale in the sea"
  [garden]="3-5 Garden and snail"
  [playgrnd]="3-5 Playground"
  [pumpkin]="3-5 Autumn pumpkins"
  [cake]="3-5 Birthday cake"
  [digger]="3-5 Digger at work"
  [abc]="3-5 Letters A B C"
  [abcdef]="3-5 Letters D E F"
  [abcghi]="3-5 Letters G H I"
  [abcjkl]="3-5 Letters J K L"
  [abcmno]="3-5 Letters M N O"
  [abcpqr]="3-5 Letters P Q R"
  [abcstu]="3-5 Letters S T U"
  [abcvwx]="3-5 Letters V W X"
  [abcyz]="3-5 Letters Y Z"
  [count]="3-5 Count 1 2 3"
  [kite]="3-5 Flying a kite"
  [firefgtr]="3-5 Firefighter"
  [elephant]="3-5 Elephant"
  [monkey]="3-5 Monkey in a tree"
  [tractor]="3-5 Tractor"
  [firtree]="3-5 Christmas tree"
  [dog]="3-5 Puppy and kennel"
  [rabbit]="3-5 Rabbit, carrots"
  [bear]="3-5 Bear and honey"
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
  [abctrain]="6-8 Alphabet A to M"
  [abctrn2]="6-8 Alphabet N to Z"
  [count10]="6-8 Count 1 to 10"
  [cottage]="6-8 Forest cottage"
  [market]="6-8 Fruit market"
  [stable]="6-8 Riding stables"
  [bakery]="6-8 The bakery"
)

# The levels, by the start of a title, and the contact sheet of each.
levels=("3-5" "6-8")
declare -A sheet_of=([3-5]=pages-3-5.png [6-8]=pages-6-8.png)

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
declare -A pages_of=()
for svg in "$art"/pages/*.svg; do
  name=$(basename "$svg" .svg)
  title=${titles[$name]:-}
  level=${title%% *}
  if [ -z "$title" ] || [ -z "${sheet_of[$level]:-}" ]; then
    echo "build.sh: pages/$name.svg has no title starting with a level (${levels[*]}) in the titles list" >&2; exit 1
  fi
  if [ "${#name}" -gt 8 ] || [ "$(printf %s "$title" | wc -c)" -gt 20 ]; then
    echo "build.sh: pages/$name.svg: the name is over 8 characters or the title \"$title\" over 20 bytes" >&2; exit 1
  fi
  target=$name.sdf
  [ "$name" = "$default_page" ] && target=default.sdf
  rsvg-convert -w 320 -h 200 -b white "$svg" -o "$tmp/$name.png"
  # Mid grey, not the threshold picked from each image: the pages are drawn
  # and checked with the edges of their anti-aliased lines cut at half.
  "$tool" encode --lineart --threshold 128 --title "$title" "$tmp/$name.png" "$out/$target"
  made+=("$out/$target")
  pages_of[$level]+="$out/$target"$'\n'
  echo "  $target  <- pages/$name.svg  \"$title\""
done

rsvg-convert -w 320 -h 200 -b black "$art/menu1.svg" -o "$tmp/menu1.png"
"$tool" encode --title "menu" "$tmp/menu1.png" "$out/menu1.mnu"
echo "  menu1.mnu  <- menu1.svg"

"$tool" check --strict "${made[@]}" "$out/menu1.mnu"

# The README's contact sheets, one for each level, kept current with the
# bundled pages.
if [ "$out" -ef "$root/pictures" ]; then
  mkdir -p "$root/docs"
  for level in "${levels[@]}"; do
    [ -n "${pages_of[$level]:-}" ] || continue
    mapfile -t sheet_pages < <(printf %s "${pages_of[$level]}" | sort)
    "$tool" sheet --force "$root/docs/${sheet_of[$level]}" "${sheet_pages[@]}"
    echo "  docs/${sheet_of[$level]}  <- ${#sheet_pages[@]} pages for ages $level"
  done
fi

# A sheet of the colouring book (pembol-sdf book), as the README shows it.
if [ "$out" -ef "$root/pictures" ]; then
  "$tool" book --force "$tmp/book.pdf" "$out/cat.sdf"
  pdftoppm -png -singlefile -scale-to 600 "$tmp/book.pdf" "$root/docs/book"
  echo "  docs/book.png  <- pictures/cat.sdf"
fi
