#!/usr/bin/env bash
# The checks of the message catalogues:
#   bash po/check.sh template   po/pembol.pot is what po/make-pot.sh makes of
#                               the sources now (run it again when not)
#   bash po/check.sh complete   every language of LINGUAS has its NAME.po; each
#                               passes msgfmt --check and translates every
#                               message of the template, none left fuzzy
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  template)
    fresh=$(mktemp)
    trap 'rm -f "$fresh"' EXIT
    bash "$here/po/make-pot.sh" "$fresh"
    # Every source file that marks messages is one the template is made from.
    listed=$(grep -v -e '^#' -e '^$' "$here/po/POTFILES" | sort)
    marking=$(
      cd "$here"
      grep -rlE --include='*.cpp' --include='*.h' --include='*.js' \
        -e '(^|[^A-Za-z0-9_])(_|N_|translate_plural|t|tn)\(["'"'"']' src tools web 2>/dev/null |
        grep -v -e '^src/language/words\.h$' -e '^web/words\.js$' || true
      grep -rlE --include='*.html' -e 'data-t(-title|-label)?="' web 2>/dev/null || true
    )
    marking=$(echo "$marking" | grep -v '^$' | sort)
    unlisted=$(comm -13 <(echo "$listed") <(echo "$marking"))
    if [ -n "$unlisted" ]; then
      echo "these files mark messages but po/POTFILES does not list them:" >&2
      echo "$unlisted" >&2
      exit 1
    fi
    if ! diff -u "$here/po/pembol.pot" "$fresh"; then
      echo "po/pembol.pot is out of date: make it again with bash po/make-pot.sh (or cmake --build BUILD --target pot)" >&2
      exit 1
    fi
    ;;
  complete)
    failed=0
    for lang in $(grep -v -e '^#' -e '^$' "$here/po/LINGUAS"); do
      po=$here/po/$lang.po
      if [ ! -f "$po" ]; then
        echo "po/$lang.po is missing" >&2
        failed=1
        continue
      fi
      if ! msgfmt --check --output-file=/dev/null "$po"; then
        echo "po/$lang.po does not pass msgfmt --check" >&2
        failed=1
      fi
      # msgcmp counts untranslated and fuzzy messages as missing.
      if ! msgcmp "$po" "$here/po/pembol.pot"; then
        echo "po/$lang.po does not translate every message (bash po/update-po.sh merges the template in)" >&2
        failed=1
      fi
      # A translation that names none of the values its message names, or
      # other ones, is caught by --check; one that leaves a line end out is too.
    done
    exit $failed
    ;;
  *)
    echo "usage: bash po/check.sh template|complete" >&2
    exit 2
    ;;
esac
