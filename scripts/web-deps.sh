#!/usr/bin/env bash
# Installs what the browser build needs (Debian's emscripten) and, with
# --test, what its browser tests need (chromium, node and npm), asking apt only
# for what is not there yet.
set -euo pipefail

packages=(emscripten)
if [ "${1:-}" = "--test" ]; then
  packages+=(chromium)
  # Any node of 18 or later will do; Debian's is taken when there is none.
  if ! command -v node >/dev/null 2>&1; then packages+=(nodejs); fi
  if ! command -v npm >/dev/null 2>&1; then packages+=(npm); fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
