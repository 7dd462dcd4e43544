#!/usr/bin/env bash
# What the browser tests need: chromium and node from Debian when missing, and
# playwright-core at the version pinned in package-lock.json.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/../../scripts/deps.sh" --web --web-test
cd "$here"
installed=node_modules/playwright-core/package.json
wanted=$(node -e 'console.log(require("./package-lock.json").packages["node_modules/playwright-core"].version)')
if [ ! -f "$installed" ] || [ "$(node -e "console.log(require('./$installed').version)")" != "$wanted" ]; then
  npm ci --no-audit --no-fund
fi
