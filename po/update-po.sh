#!/usr/bin/env bash
# Makes the template afresh and merges it into every NAME.po of LINGUAS: new
# messages come in untranslated, changed ones marked fuzzy, for the
# translators to finish (po/check.sh complete tells what is left).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/po/make-pot.sh"
for lang in $(grep -v -e '^#' -e '^$' "$here/po/LINGUAS"); do
  po=$here/po/$lang.po
  if [ -f "$po" ]; then
    msgmerge --quiet --update --backup=none --no-wrap "$po" "$here/po/pembol.pot"
  else
    msginit --no-translator --no-wrap --locale="$lang" --input="$here/po/pembol.pot" --output-file="$po"
  fi
done
