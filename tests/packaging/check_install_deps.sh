#!/usr/bin/env bash
# Runs a copy of scripts/install-deps.sh in a scratch folder, with a stand-in
# apt-get that records its arguments and prints as much as the real one, and
# checks what the user sees in each case: nothing when nothing is missing; one
# line naming the packages without root or sudo; a short summary, with the
# whole log in build/, when it installs; the log's place when installing fails.
#   check_install_deps.sh SOURCE_DIR
set -euo pipefail
source=$1
missing_package=lintaro-test-not-a-package

# As root the unprivileged case runs as nobody, who must reach the scratch
# folder: the build tree may lie in a folder only its owner may enter (root's
# home, a mktemp folder), so the scratch folder is a fresh one in /tmp that
# everyone may read and only its owner may change.
scratch=$(mktemp -d /tmp/lintaro-install-deps.XXXXXX)
trap 'rm -rf -- "$scratch"' EXIT
mkdir -p -- "$scratch/scripts" "$scratch/fake-bin" "$scratch/bare-bin"
cp -- "$source/scripts/install-deps.sh" "$scratch/scripts/"
script=$scratch/scripts/install-deps.sh
log=$scratch/build/install-deps.log

cat >"$scratch/fake-bin/apt-get" <<'FAKE'
#!/bin/sh
echo "apt-get $*" >>"$(dirname "$0")/calls"
for i in $(seq 300); do echo "Get:$i http://deb.debian.org/debian bookworm/main amd64 a-package"; done
if [ "$1" = install ]; then echo "Setting up a-package (1.0) ..."; [ -z "$FAKE_APT_FAILS" ]; fi
FAKE
chmod +x "$scratch/fake-bin/apt-get"
# A PATH with the tools the script uses and no sudo.
for tool in bash env dpkg-query dirname mkdir grep tail; do ln -s "$(command -v "$tool")" "$scratch/bare-bin/"; done
chmod -R go-w,a+rX "$scratch"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# run NAME COMMAND...: runs it, keeping its status and what it printed.
run() {
  local name=$1; shift
  status=0
  "$@" >"$scratch/$name.out" 2>"$scratch/$name.err" || status=$?
  out=$(cat "$scratch/$name.out") err=$(cat "$scratch/$name.err")
}

run present env PATH="$scratch/fake-bin:$PATH" bash "$script" bash dpkg
[[ $status -eq 0 && -z $out && -z $err ]] || fail "nothing missing: status $status, printed '$out$err'"
[[ ! -e $scratch/fake-bin/calls ]] || fail "nothing missing, yet apt-get ran: $(cat "$scratch/fake-bin/calls")"

as_user=()
((EUID != 0)) || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
run unprivileged "${as_user[@]}" env PATH="$scratch/bare-bin" bash "$script" bash "$missing_package"
[[ $status -ne 0 ]] || fail "without root or sudo: status 0"
[[ -z $out && $(wc -l <<<"$err") -eq 1 && $err == *"apt-get install $missing_package" ]] ||
  fail "without root or sudo: printed '$out' and '$err', not one line naming $missing_package"

if ((EUID == 0)); then
  run installing env PATH="$scratch/fake-bin:$PATH" bash "$script" bash "$missing_package"
  [[ $status -eq 0 ]] || fail "installing: status $status: $err"
  [[ $(wc -l <"$scratch/installing.out") -le 2 && -z $err ]] || fail "installing printed more than a summary: $out$err"
  [[ $out == *"$missing_package"* && $out == *"$log"* ]] || fail "the summary names not the package and the log: $out"
  grep -qx "apt-get install -y --no-install-recommends $missing_package" "$scratch/fake-bin/calls" ||
    fail "apt-get was asked for: $(cat "$scratch/fake-bin/calls")"
  [[ $(grep -c '^Get:' "$log") -eq 600 ]] || fail "$log does not hold apt-get's whole output"

  run failing env FAKE_APT_FAILS=1 PATH="$scratch/fake-bin:$PATH" bash "$script" "$missing_package"
  [[ $status -ne 0 && $err == *"$log"* ]] || fail "a failed install: status $status, printed '$err'"
fi

if ((failures)); then echo "$failures check(s) failed"; exit 1; fi
echo "install-deps.sh says what it must in each case"
