#!/usr/bin/env bash
# Makes the message template po/pembol.pot from the sources POTFILES lists:
# the C++ files' _("..."), N_("...") and translate_plural("...", "...", n),
# the page's t("..."), N_("...") and tn("...", "...", n), and the page's HTML words
# (data-t, data-t-title and data-t-label attributes). The template's date is
# left out, so that a template made again from unchanged sources is the
# same file.
#
#   bash po/make-pot.sh [OUT]     (OUT: po/pembol.pot)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/po/pembol.pot}
version=$(sed -n 's/^project(pembol VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
cd "$here"
mapfile -t files < <(grep -v -e '^#' -e '^$' po/POTFILES)
cxx=() js=() html=()
for f in "${files[@]}"; do
  case "$f" in
    *.js | *.mjs) js+=("$f") ;;
    *.html) html+=("$f") ;;
    *) cxx+=("$f") ;;
  esac
done
common=(--from-code=UTF-8 --package-name=pembol --package-version="$version" --add-comments=TRANSLATORS:
        --copyright-holder="the pembol authors" --msgid-bugs-address="the pembol authors" --add-location=file --no-wrap)
tmp=$(mktemp)
marks=$(mktemp -d)
trap 'rm -rf "$tmp" "$marks"' EXIT
xgettext "${common[@]}" --language=C++ --keyword=_ --keyword=N_ --keyword=translate_plural:1,2 \
  --flag=format:1:c-format --flag=translate_plural:1:c-format --flag=translate_plural:2:c-format \
  -o "$tmp" "${cxx[@]}"
sed -i 's/charset=CHARSET/charset=UTF-8/' "$tmp"
if [ ${#js[@]} -gt 0 ]; then
  xgettext "${common[@]}" --language=JavaScript --keyword=t --keyword=N_ --keyword=tn:1,2 --join-existing \
    --flag=format:1:c-format -o "$tmp" "${js[@]}"
fi
# xgettext reads no HTML: each marked attribute becomes a t("...") line of a
# stand-in file under the same name, so the template names the HTML file.
if [ ${#html[@]} -gt 0 ]; then
  for f in "${html[@]}"; do
    mkdir -p "$marks/$(dirname "$f")"
    { grep -oE 'data-t(-title|-label)?="[^"]*"' "$f" || true; } |
      sed -E -e 's/^data-t(-title|-label)?="(.*)"$/\2/' \
        -e 's/&quot;/"/g; s/&#39;/'"'"'/g; s/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g' \
        -e 's/\\/\\\\/g; s/"/\\"/g; s/^/t("/; s/$/");/' >"$marks/$f"
  done
  (cd "$marks" && xgettext "${common[@]}" --language=JavaScript --keyword=t --join-existing -o "$tmp" "${html[@]}")
fi
# The header: no creation date, and the charset filled in.
sed -e '/^"POT-Creation-Date:/d' -e 's/charset=CHARSET/charset=UTF-8/' \
  -e 's/^# SOME DESCRIPTIVE TITLE./# Messages of pembol, the colouring book./' \
  -e '/^# FIRST AUTHOR/d' -e 's/^# This file is distributed.*/# This file is distributed under the same licence as pembol./' \
  "$tmp" >"$out.new"
mv "$out.new" "$out"
