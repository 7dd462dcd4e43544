#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing pembol need,
# asking apt only for those that are not there yet.
#
#   bash scripts/deps.sh                 build, run and test
#   bash scripts/deps.sh --art           also what art/build.sh needs
#   bash scripts/deps.sh --screenshots   also what scripts/screenshots.sh needs
#   bash scripts/deps.sh --web           also what the browser build needs
#   bash scripts/deps.sh --web-test      also what the browser tests need
#   bash scripts/deps.sh --fuzz          also clang with libFuzzer and its sanitizers
#   bash scripts/deps.sh --bench         also Google Benchmark
set -euo pipefail

packages=(
  cmake g++ make
  googletest libgtest-dev
  libsdl2-dev libpng-dev libjpeg-dev libcairo2-dev
  poppler-utils
  xvfb xdotool x11-utils libx11-dev
  openbox desktop-file-utils appstream man-db groff-base dpkg-dev
)
for group in "$@"; do
  case "$group" in
    --art) packages+=(librsvg2-bin) ;;
    --screenshots) packages+=(imagemagick) ;;
    --web) packages+=(emscripten) ;;
    --web-test)
      packages+=(chromium)
      # Any node of 18 or later will do; Debian's is taken when there is none.
      if ! command -v node >/dev/null 2>&1; then packages+=(nodejs); fi
      if ! command -v npm >/dev/null 2>&1; then packages+=(npm); fi
      ;;
    # clang's runtime (libFuzzer, sanitizers) is only a recommendation of clang.
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --bench) packages+=(libbenchmark-dev) ;;
    *) echo "deps.sh: unknown group $group" >&2; exit 2 ;;
  esac
done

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
