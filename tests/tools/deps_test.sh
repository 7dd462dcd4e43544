#!/usr/bin/env bash
# scripts/deps.sh as it meets a machine: which packages it asks apt for, what
# it finishes with dpkg, and that it waits while another package manager
# holds the lock.
#
#   deps_test.sh DEPS.SH          against stand-ins for dpkg-query, dpkg,
#                                 apt-get and sudo, and a lock of its own
#   deps_test.sh DEPS.SH system   the machine's own dpkg lock and package
#                                 database (as root, with PEMBOL_SYSTEM_TESTS=1;
#                                 apt-get and dpkg stay stand-ins that fail, so
#                                 nothing is ever installed)
set -euo pipefail
deps=$1
mode=${2:-stubs}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$mode" = system ]; then
  if [ "${PEMBOL_SYSTEM_TESTS:-}" != 1 ] || [ "$(id -u)" -ne 0 ]; then
    echo "skipped: holds the machine's dpkg lock; run as root with PEMBOL_SYSTEM_TESTS=1"
    exit 77
  fi
fi

# Stand-ins, first on the PATH; each logs how it was called.
mkdir "$tmp/bin"
export STUB_DIR=$tmp
touch "$tmp/log" "$tmp/status"
cat >"$tmp/bin/dpkg-query" <<'EOF'
#!/bin/sh
# dpkg-query -W -f=FORMAT NAME: the status that $STUB_DIR/status lists for
# NAME ("NAME want flag state"), "install ok installed" for one not listed,
# and not found for one listed as "NAME none".
for name; do :; done
line=$(grep "^$name " "$STUB_DIR/status") || { printf 'install ok installed'; exit 0; }
[ "${line#* }" = none ] && exit 1
printf '%s' "${line#* }"
EOF
for tool in dpkg apt-get apt; do
  printf '#!/bin/sh\necho "%s $*" >>"$STUB_DIR/log"\n' "$tool" >"$tmp/bin/$tool"
  if [ "$mode" = system ]; then echo 'exit 1' >>"$tmp/bin/$tool"; fi
done
printf '#!/bin/sh\nexec "$@"\n' >"$tmp/bin/sudo"
chmod +x "$tmp/bin/"*
# In the system mode dpkg-query is the machine's own.
if [ "$mode" = system ]; then rm "$tmp/bin/dpkg-query"; fi
export PATH="$tmp/bin:$PATH"

if [ "$mode" != system ]; then
  export DEPS_LOCKS="$tmp/lock"
  touch "$tmp/lock"
  # Each case: the statuses dpkg reports, then the calls deps.sh must make.
  run_case() {
    local name=$1 statuses=$2 expected=$3
    printf '%s' "$statuses" >"$tmp/status"
    : >"$tmp/log"
    bash "$deps" >"$tmp/out" 2>&1 || fail "$name: deps.sh failed: $(cat "$tmp/out")"
    [ "$(cat "$tmp/log")" = "$expected" ] || fail "$name: called
$(cat "$tmp/log")
instead of
$expected"
  }
  run_case "all installed" "" ""
  run_case "installed but unfinished" "cmake install ok triggers-pending
g++ install ok half-configured
xvfb install ok unpacked
xdotool install ok triggers-awaited
make hold ok installed
" "dpkg --configure -a"
  run_case "missing" "make deinstall ok config-files
libpng-dev none
xdotool unknown ok not-installed
openbox install reinstreq half-installed
cmake install ok triggers-pending
" "dpkg --configure -a
apt-get -o DPkg::Lock::Timeout=300 update -qq
apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends make libpng-dev xdotool openbox"
  : >"$tmp/status"
  : >"$tmp/log"
  lock=$tmp/lock
else
  lock=/var/lib/dpkg/lock-frontend
fi

# The lock held by another process: deps.sh says that it waits, and goes on
# once the lock is let go.
mkfifo "$tmp/held" "$tmp/release" "$tmp/said"
flock -w 300 "$lock" sh -c 'echo held; read -r _ <"$1"' sh "$tmp/release" >"$tmp/held" &
holder=$!
read -r _ <"$tmp/held"
bash "$deps" >"$tmp/said" 2>&1 &
deps_pid=$!
exec 5<"$tmp/said"
read -r first <&5 || fail "deps.sh ended without a word while the lock was held"
case "$first" in
  "deps.sh: waiting for another package manager to finish (process $holder holds $lock)"*) ;;
  *) fail "deps.sh said '$first' instead of that it waits for process $holder" ;;
esac
echo >"$tmp/release"
wait "$holder"
rest=$(cat <&5)
wait "$deps_pid" || fail "deps.sh failed after the wait: $rest"
[ -z "$rest" ] || fail "deps.sh said more: $rest"
[ ! -s "$tmp/log" ] || fail "deps.sh called: $(cat "$tmp/log")"
echo "ok"
