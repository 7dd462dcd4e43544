#!/usr/bin/env bash
# A site built again into the folder of an earlier one: the files that the
# earlier build had and this one does not are gone (an old module would
# otherwise be served and kept offline for ever), and a file of someone
# else's in the folder stays as it was.
#
#   bash tests/web/rebuild.sh SOURCE WASM_BUILD SITE WORK
set -euo pipefail
source=$1
wasm_build=$2
site=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
cp -R "$site" "$work/site"
# The earlier build had a module this one has not.
echo 'export const old = 1;' >"$work/site/retired.js"
sed -i "s|^const FILES = \[|const FILES = [['retired.js', '0123456789abcdef'], |" "$work/site/sw.js"
echo 'not the site' >"$work/site/notes.txt"
PEMBOL_WEB_BUILD=$wasm_build bash "$source/scripts/web.sh" --no-install "$work/site" >"$work/build.log"
fail=0
if [ -e "$work/site/retired.js" ]; then echo "rebuild.sh: the earlier build's retired.js is still in the site" >&2; fail=1; fi
if [ "$(cat "$work/site/notes.txt" 2>/dev/null)" != 'not the site' ]; then echo "rebuild.sh: notes.txt was touched" >&2; fail=1; fi
if ! cmp -s "$site/index.html" "$work/site/index.html"; then echo "rebuild.sh: the rebuilt site differs from the site" >&2; fail=1; fi
exit $fail
