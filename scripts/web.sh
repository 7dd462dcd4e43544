#!/usr/bin/env bash
# Builds the colouring book's web site into the folder OUT (index.html at its
# root): the program compiled to WebAssembly with Debian's emscripten, the
# bundled pictures, the page, its manifest and its service worker. Any static
# web server can serve OUT as it is. Installs emscripten when it is missing,
# unless told --no-install (the tests install nothing: emscripten must be there).
#
#   bash scripts/web.sh [--no-install] OUT
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
install=yes
if [ "${1:-}" = --no-install ]; then install=no; shift; fi
if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: bash scripts/web.sh [--no-install] OUT" >&2
  exit 2
fi
out=$1
build=${PEMBOL_WEB_BUILD:-$here/build-web/wasm}

if [ "$install" = yes ]; then
  bash "$here/scripts/deps.sh" --web
else
  for tool in emcmake:emscripten esbuild:esbuild zopfli:zopfli; do
    if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
      echo "web.sh: ${tool##*:} is not installed (bash scripts/deps.sh --web installs it)" >&2
      exit 1
    fi
  done
fi
# Debian's emcc finds its node modules (acorn and friends) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi

mkdir -p "$build"
emcmake cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --target pembol-web pembol-pagemaker -j "$jobs"

mkdir -p "$out"
# The files of a site built here before go first (the last build's service
# worker names them all), so that none of them stays behind once the site
# no longer has it; nothing else in OUT is touched.
if [ -f "$out/sw.js" ]; then
  grep '^const FILES = ' "$out/sw.js" | grep -o "\['[^']*'" | cut -c3- | tr -d "'" |
    while IFS= read -r f; do
      case "$f" in ./ | */* | .*) ;; *) rm -f "$out/$f" ;; esac
    done
fi
rm -f "$out"/pembol.* "$out"/pembol-* "$out"/pagemaker-* "$out"/words*.json
# The site's files made on the way (the program's script made small, the
# pictures packed) are made in a folder of this run's own.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A file stored compressed: zopfli writes gzip's format (which the page
# inflates with the browser's DecompressionStream) in fewer bytes than gzip -9.
store() { zopfli --gzip -c "$1" >"$2"; }
wasm_dir=$build/src/apps/web
# The page's scripts. The three modules a first visit runs first stay files
# of their own: loader.js (the loading shown from the first paint, and the
# fetching of the rest) and the two it needs for that, unpack.js and words.js.
# Every other module of the page, those loaded when first used too, goes into
# one file from page.js, page-VERSION.js (its version in its name, as the
# program's files), stored gzip-compressed; loader.js fetches, inflates and
# runs it. The page-maker's worker is one file too (makepage-worker.js, which
# a worker loads by that name). The bundles import the three first-run modules
# by name, so that the page and they share one instance of each.
first_run=(loader.js unpack.js words.js)
external=()
for m in "${first_run[@]}"; do external+=("--external:./$m"); done
bundle() {  # bundle ENTRY OUT: web/ENTRY with all it imports, made small (esbuild)
  (cd "$here" && esbuild "web/$1" --bundle --format=esm --minify "${external[@]}" --log-level=warning \
    --metafile="$work/$1.meta.json" --outfile="$2")
}
bundle page.js "$work/page.js"
bundle makepage-worker.js "$out/makepage-worker.js"
# Every module of web/ is in the site: a first-run module, the service worker
# (made below), or a part of one of the two bundles (a module that neither
# page.js nor the worker reaches, directly or through a literal import(),
# would be lost).
node -e '
  const fs = require("fs");
  const [built, ...modules] = process.argv.slice(1);
  const bundled = new Set();
  for (const m of ["page.js", "makepage-worker.js"]) {
    for (const input of Object.keys(JSON.parse(fs.readFileSync(built + "/" + m + ".meta.json", "utf8")).inputs)) bundled.add(input);
  }
  const lost = modules.filter((m) => !bundled.has("web/" + m));
  if (lost.length) { console.error("web.sh: no part of the site imports " + lost.join(", ")); process.exit(1); }
' "$work" $(cd "$here/web" && ls -1 -- *.js | grep -v -x -e sw.js $(printf -- '-e %s ' "${first_run[@]}"))
page=page-$(sha256sum <"$work/page.js" | cut -c1-12)
store "$work/page.js" "$out/$page.js"
site_files=("${first_run[@]}" makepage-worker.js "$page.js")
# The page's other files (its document, style sheets, icons and manifest),
# style sheets and first-run modules made small (esbuild: no comments, short
# local names); any file a feature adds to web/ is part of the site as it is.
for f in "$here"/web/*; do
  name=${f##*/}
  case "$name" in
    *.js) ;;
    *) site_files+=("$name") ;;
  esac
done
for f in "${site_files[@]}"; do
  case "$f" in
    page-*.js | makepage-worker.js) ;;
    *.js | *.css) esbuild "$here/web/$f" --minify --log-level=warning --outfile="$out/$f" ;;
    *) cp "$here/web/$f" "$out/$f" ;;
  esac
done
sed -i -e "s|@PAGE@|$page|" -e "s|@PAGE_BYTES@|$(stat -c %s "$out/$page.js")|" "$out/index.html"

# The page's words: a catalogue for each language of po/LINGUAS, made from
# the same po/NAME.po files as the desktop's, and the list of them.
catalogues=()
for lang in $(grep -v -e '^#' -e '^$' "$here/po/LINGUAS"); do catalogues+=("$here/po/$lang.po"); done
node "$here/po/po-to-json.mjs" "$out" "${catalogues[@]}"
# Each language's catalogue is stored gzip-compressed, as the program's files
# are (the page inflates it); the short list of languages is not.
for f in "$out"/words-*.json; do
  store "$f" "$f.gz"
  mv "$f.gz" "$f"
done
for f in "$out"/words*.json; do site_files+=("${f##*/}"); done

# The program's files carry their version in their names, so that the code
# of one version never meets the WebAssembly or the pictures of another, and
# are stored gzip-compressed (the page inflates them).
# The .wasm holds the first screen's picture only (first-pictures/, see
# src/apps/web/CMakeLists.txt); the site's other pictures follow in one file,
# pembol-VERSION.pictures, their bytes one after the other in the order
# index.html lists them with their sizes, and the page puts them into the
# program's folder after the first frame.
first=$wasm_dir/first-pictures
later_pictures=()
while IFS= read -r f; do
  [ -e "$first/${f##*/}" ] || later_pictures+=("$f")
done < <(LC_ALL=C ls -1 "$here"/pictures/*)
pictures_list=""
for f in "${later_pictures[@]}"; do pictures_list+="${f##*/}:$(stat -c %s "$f") "; done
pictures_list=${pictures_list% }
program=pembol-$(cat "$wasm_dir"/pembol.js "$wasm_dir"/pembol.wasm "${later_pictures[@]}" |
  sha256sum | cut -c1-12)
# The program's script is emscripten's, which loader.js runs as the body of
# a function of Module. esbuild shortens its names when it sees it as such a
# body (the names are then that function's own, not the page's globals): the
# body is wrapped for esbuild, Module taken from the function's argument,
# and unwrapped again.
prefix='var pembolProgramBody=function(){'
{ echo "${prefix}var Module=arguments[0];"; cat "$wasm_dir/pembol.js"; echo '};'; } |
  esbuild --minify --log-level=warning --loader=js >"$work/pembol.min.js"
body=$(cat "$work/pembol.min.js")
suffix='};'
if [ "${body#"$prefix"}" = "$body" ] || [ "${body%"$suffix"}" = "$body" ]; then
  echo "web.sh: esbuild gave the program's script an unexpected shape" >&2
  exit 1
fi
body=${body#"$prefix"}
printf '%s' "${body%"$suffix"}" >"$work/pembol.min.js"
program_files=()
store "$work/pembol.min.js" "$out/$program.js"
program_files+=("$program.js")
store "$wasm_dir/pembol.wasm" "$out/$program.wasm"
program_files+=("$program.wasm")
program_bytes=$(cd "$out" && cat "${program_files[@]}" | wc -c)
cat "${later_pictures[@]}" >"$work/pembol.pictures"
store "$work/pembol.pictures" "$out/$program.pictures"
program_files+=("$program.pictures")
sed -i -e "s|@PROGRAM@|$program|g" -e "s|@PROGRAM_BYTES@|$program_bytes|" -e "s|@PICTURES@|$pictures_list|" \
  "$out/index.html"

# The page-maker's two files ("Make a page"), the same way: the page loads
# them only when a page is made.
maker_dir=$build/src/apps/pagemaker_web
pagemaker=pagemaker-$(cat "$maker_dir"/pagemaker.js "$maker_dir"/pagemaker.wasm | sha256sum | cut -c1-12)
for ext in js wasm; do
  store "$maker_dir/pagemaker.$ext" "$out/$pagemaker.$ext"
  program_files+=("$pagemaker.$ext")
done
pagemaker_bytes=$(cd "$out" && cat "$pagemaker.js" "$pagemaker.wasm" | wc -c)
sed -i -e "s|@PAGEMAKER@|$pagemaker|" -e "s|@PAGEMAKER_BYTES@|$pagemaker_bytes|" "$out/index.html"

# The service worker keeps every file; its version follows their contents.
# It knows each file by the start of its SHA-256 ("./" is index.html), so
# that it can take the copy the page has just fetched from the browser's
# HTTP cache when that is this version's, and fetch it afresh when not.
version=$(cd "$out" && cat "${site_files[@]}" "${program_files[@]}" | sha256sum | cut -c1-16)
digest() { sha256sum "$out/$1" | cut -c1-16; }
list="['./', '$(digest index.html)']"
for f in "${site_files[@]}" "${program_files[@]}"; do list+=", ['$f', '$(digest "$f")']"; done
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" "$here/web/sw.js" >"$out/sw.js"

total=$(cd "$out" && cat "${site_files[@]}" sw.js "${program_files[@]}" | wc -c)
echo "pembol site in $out: $(( (total + 1023) / 1024 )) KiB in $(( ${#site_files[@]} + ${#program_files[@]} + 1 )) files"
