#!/usr/bin/env bash
# Runs a copy of scripts/install-deps.sh in a scratch folder, with a stand-in
# apt-get that records its arguments and prints as much as the real one, and
# stand-ins for sudo, and checks what the user sees in each case: nothing when
# nothing is missing; one line naming the packages in the commands to run as
# root, without root or sudo and when sudo refuses; a short summary, with the
# whole log in build/, when it installs (as root, or through a sudo that
# grants); the log's place when installing fails. The line's commands are the
# ones the script runs when it may.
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
mkdir -p -- "$scratch/scripts" "$scratch/fake-bin" "$scratch/bare-bin" "$scratch/calls"
cp -- "$source/scripts/install-deps.sh" "$scratch/scripts/"
script=$scratch/scripts/install-deps.sh
log=$scratch/build/install-deps.log

calls=$scratch/calls/calls
cat >"$scratch/fake-bin/apt-get" <<'FAKE'
#!/bin/sh
echo "apt-get $*" >>"$(dirname "$0")/../calls/calls"
for i in $(seq 300); do echo "Get:$i http://deb.debian.org/debian bookworm/main amd64 a-package"; done
if [ "$1" = install ]; then echo "Setting up a-package (1.0) ..."; [ -z "$FAKE_APT_FAILS" ]; fi
FAKE
chmod +x "$scratch/fake-bin/apt-get"
# A PATH with the tools the script uses and no sudo.
for tool in bash env dpkg-query dirname mkdir grep tail; do ln -s "$(command -v "$tool")" "$scratch/bare-bin/"; done
# sudos that refuse, each in a folder of its own before bare-bin on PATH, as
# sudo 1.9 words it; and one that grants, running the command (as the user).
sudo_case() {  # sudo_case NAME BODY
  mkdir -p -- "$scratch/sudo-$1"
  printf '#!/bin/sh\necho "sudo $*" >>"%s"\n%s\n' "$calls" "$2" >"$scratch/sudo-$1/sudo"
  chmod +x "$scratch/sudo-$1/sudo"
}
sudo_case not-in-sudoers 'echo "learner is not in the sudoers file.  This incident will be reported." >&2; exit 1'
sudo_case no-password 'echo "sudo: a terminal is required to read the password; either use the -S option to read from standard input or configure an askpass helper" >&2
echo "sudo: a password is required" >&2; exit 1'
sudo_case not-allowed 'echo "Sorry, user learner may not run sudo on lintaro-test." >&2; exit 1'
# shellcheck disable=SC2016 # the stand-in's own shell code
sudo_case grants '[ "$1" = -v ] || exec "$@"'
mkdir -p -- "$scratch/build"
chmod -R go-w,a+rX "$scratch"
# The unprivileged user writes the calls and, through the granting sudo, the log.
chmod a+w "$scratch/calls" "$scratch/build"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# run NAME COMMAND...: runs it, keeping its status and what it printed; the
# stand-ins' calls are those of this run alone.
run() {
  local name=$1; shift
  rm -f -- "$calls"
  status=0
  "$@" >"$scratch/$name.out" 2>"$scratch/$name.err" || status=$?
  out=$(cat "$scratch/$name.out") err=$(cat "$scratch/$name.err")
}

run present env PATH="$scratch/fake-bin:$PATH" bash "$script" bash dpkg
[[ $status -eq 0 && -z $out && -z $err ]] || fail "nothing missing: status $status, printed '$out$err'"
[[ ! -e $calls ]] || fail "nothing missing, yet apt-get ran: $(cat "$calls")"

as_user=()
((EUID != 0)) || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
commands="apt-get update && apt-get install -y --no-install-recommends $missing_package"
# Without root: no sudo, or a sudo that refuses, gives one line and installs nothing.
for case in no-sudo not-in-sudoers no-password not-allowed; do
  path=$scratch/sudo-$case:$scratch/bare-bin expected="Missing Debian packages, and sudo may not install them"
  [[ $case != no-sudo ]] || path=$scratch/bare-bin expected="Missing Debian packages"
  expected+="; as root, run: $commands"
  run "$case" "${as_user[@]}" env PATH="$path" bash "$script" bash "$missing_package"
  [[ $status -ne 0 ]] || fail "$case: status 0"
  [[ -z $out && $err == "$expected" ]] || fail "$case: printed '$out' and '$err', not the one line '$expected'"
  ! grep -q '^apt-get' "$calls" 2>/dev/null || fail "$case: apt-get ran: $(cat "$calls")"
done
refused=${err#*run: }

# Without root, through a sudo that grants: the summary, and apt-get runs the
# commands the refused line gave.
run sudo-grants "${as_user[@]}" env PATH="$scratch/sudo-grants:$scratch/fake-bin:$scratch/bare-bin" \
  bash "$script" bash "$missing_package"
[[ $status -eq 0 && -z $err && $out == *"$missing_package"* && $out == *"$log"* ]] ||
  fail "through sudo: status $status, printed '$out' and '$err'"
ran=$(grep '^apt-get' "$calls" 2>/dev/null | sed -z 's/\n$//; s/\n/ \&\& /g')
[[ $ran == "$refused" ]] || fail "apt-get ran '$ran' through sudo, while the line for a refusing sudo says '$refused'"
grep -q '^sudo env DEBIAN_FRONTEND=noninteractive apt-get install ' "$calls" ||
  fail "apt-get install did not run through sudo: $(cat "$calls")"

if ((EUID == 0)); then
  run installing env PATH="$scratch/fake-bin:$PATH" bash "$script" bash "$missing_package"
  [[ $status -eq 0 ]] || fail "installing: status $status: $err"
  [[ $(wc -l <"$scratch/installing.out") -le 2 && -z $err ]] || fail "installing printed more than a summary: $out$err"
  [[ $out == *"$missing_package"* && $out == *"$log"* ]] || fail "the summary names not the package and the log: $out"
  grep -qx "apt-get install -y --no-install-recommends $missing_package" "$calls" ||
    fail "apt-get was asked for: $(cat "$calls")"
  [[ $(grep -c '^Get:' "$log") -eq 600 ]] || fail "$log does not hold apt-get's whole output"

  run failing env FAKE_APT_FAILS=1 PATH="$scratch/fake-bin:$PATH" bash "$script" "$missing_package"
  [[ $status -ne 0 && $err == *"$log"* ]] || fail "a failed install: status $status, printed '$err'"
fi

if ((failures)); then echo "$failures check(s) failed"; exit 1; fi
echo "install-deps.sh says what it must in each case"
