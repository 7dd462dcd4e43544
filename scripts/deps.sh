#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing pembol need,
# asking apt only for those that are not there yet. While another package
# manager holds dpkg's or apt's locks it waits (up to five minutes, saying so
# once), as that one may be changing these very packages. A package that is
# installed but not finished (its triggers pending, half-configured, unpacked,
# as an interrupted install leaves it) is finished with `dpkg --configure -a`,
# not installed again.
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
  # the message catalogues: xgettext, msgfmt, msgmerge
  gettext
  googletest libgtest-dev
  libsdl2-dev libpng-dev libjpeg-dev libcairo2-dev libcups2-dev zlib1g-dev
  # the PNG writer's deflate, the same on the desktop and in the browser
  libstb-dev
  poppler-utils
  # the printing tests' print server: cupsd with a cups-pdf printer
  cups cups-client printer-driver-cups-pdf
  xvfb xdotool x11-utils libx11-dev
  openbox desktop-file-utils appstream man-db groff-base dpkg-dev
)
for group in "$@"; do
  case "$group" in
    --art) packages+=(librsvg2-bin) ;;
    --screenshots) packages+=(imagemagick) ;;
    # esbuild makes the page's scripts and style sheet small for the site;
    # zopfli stores its compressed files in fewer bytes than gzip -9 (the
    # same format, inflated the same way)
    --web) packages+=(emscripten esbuild zopfli) ;;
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

# The locks dpkg and apt hold while they work. DEPS_LOCKS names others and
# DEPS_LOCK_WAIT another wait in seconds (for the tests).
read -r -a locks <<<"${DEPS_LOCKS:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock}"
lock_wait=${DEPS_LOCK_WAIT:-300}

# The process that holds a lock on a file (apt's fcntl locks and flock(1)'s
# alike), from the kernel's list of locks; nothing when the file is free.
lock_holder() {
  local dev ino
  read -r dev ino < <(stat -L -c '%d %i' "$1" 2>/dev/null) || return 0
  local id
  id=$(printf '%02x:%02x:%d' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$ino")
  # Lines of waiters ("->") are not holders.
  awk -v id="$id" '$2 != "->" && $6 == id { print $5; exit }' /proc/locks
}

wait_for_locks() {
  local waited=0 said="" lock holder
  while :; do
    holder=""
    for lock in "${locks[@]}"; do
      holder=$(lock_holder "$lock")
      if [ -n "$holder" ]; then break; fi
    done
    if [ -z "$holder" ]; then return 0; fi
    if [ -z "$said" ]; then
      echo "deps.sh: waiting for another package manager to finish (process $holder holds $lock), up to $lock_wait s"
      said=yes
    fi
    if [ "$waited" -ge "$lock_wait" ]; then
      echo "deps.sh: $lock is still held after $lock_wait s; going on" >&2
      return 0
    fi
    sleep 1
    waited=$((waited + 1))
  done
}

wait_for_locks

missing=()
unfinished=()
for p in "${packages[@]}"; do
  # "want flag state": installed whatever is wanted of it, unfinished when a
  # step of its install is still to do, missing otherwise (not installed,
  # only its configuration left, or broken half-way through unpacking).
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in
    *" installed") ;;
    *" ok triggers-pending" | *" ok triggers-awaited" | *" ok half-configured" | *" ok unpacked") unfinished+=("$p") ;;
    *) missing+=("$p") ;;
  esac
done
if [ ${#missing[@]} -eq 0 ] && [ ${#unfinished[@]} -eq 0 ]; then
  exit 0
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
# apt and dpkg wait for dpkg's lock themselves, up to this long, should
# another package manager take it in the meantime.
apt_wait=(-o "DPkg::Lock::Timeout=$lock_wait")
if [ ${#unfinished[@]} -gt 0 ]; then
  echo "Finishing the install of: ${unfinished[*]}"
  wait_for_locks
  "${sudo_cmd[@]}" dpkg --configure -a
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  wait_for_locks
  "${sudo_cmd[@]}" apt-get "${apt_wait[@]}" update -qq
  wait_for_locks
  "${sudo_cmd[@]}" apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
