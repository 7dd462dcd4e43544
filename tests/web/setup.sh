#!/usr/bin/env bash
# What the browser tests need: chromium and node from Debian when missing, and
# playwright-core at the version pinned in package-lock.json. With --check it
# installs nothing and only says what is missing (the browser tests' first
# test runs it so; scripts/test.sh installs first).
#
#   bash tests/web/setup.sh [--check]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=no
if [ "${1:-}" = --check ]; then check=yes; fi
missing() {
  echo "browser tests: $1 (bash tests/web/setup.sh installs it; scripts/test.sh runs it)" >&2
  exit 1
}
if [ "$check" = no ]; then bash "$here/../../scripts/deps.sh" --web --web-test; fi
command -v node >/dev/null 2>&1 || missing "node is not installed"
command -v chromium >/dev/null 2>&1 || missing "chromium is not installed"
cd "$here"
installed=node_modules/playwright-core/package.json
wanted=$(node -e 'console.log(require("./package-lock.json").packages["node_modules/playwright-core"].version)')
if [ ! -f "$installed" ] || [ "$(node -e "console.log(require('./$installed').version)")" != "$wanted" ]; then
  [ "$check" = no ] || missing "playwright-core $wanted is not in tests/web/node_modules"
  npm ci --no-audit --no-fund
fi
