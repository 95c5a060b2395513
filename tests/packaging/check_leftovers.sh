#!/usr/bin/env bash
# Runs scripts/leftovers.py as test.sh does, around entries made in a scratch
# $TMPDIR and $HOME by processes of the run and of another program, and checks
# which the report counts as the run's: a folder a process of the run worked
# in, a file in the home folder it held open; not a folder another program
# worked in, nor a file that was there before and was only written to.
#   check_leftovers.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lintaro-leftovers.XXXXXX")
holders=()  # the watcher and the processes that hold entries, while they run
trap 'kill "${holders[@]}" 2>/dev/null || true; rm -rf -- "$scratch"' EXIT
state=$scratch/state
mkdir -p -- "$state" "$scratch/tmp" "$scratch/home/.cache"
echo before >"$scratch/tmp/there before"
# A run inside test.sh's run, whose processes stay the outer run's.
export TMPDIR=$scratch/tmp HOME=$scratch/home LINTARO_TEST_RUN=${LINTARO_TEST_RUN:+$LINTARO_TEST_RUN/}check-leftovers-$$
leftovers() { python3 "$source/scripts/leftovers.py" "$@"; }

leftovers start "$state" "$source"
leftovers watch "$state" $$ &
watcher=$!
holders+=("$watcher")
# Processes that hold what they made until the watcher has seen them use it.
mkdir -- "$TMPDIR/made by the run" "$TMPDIR/made by another"
(cd "$TMPDIR/made by the run" && exec sleep 600) &
holders+=($!)
# shellcheck disable=SC2016 # the other program's own shell code; it never has the run's variable
env -u LINTARO_TEST_RUN bash -c 'cd -- "$1" && exec sleep 600' _ "$TMPDIR/made by another" &
holders+=($!)
(exec sleep 600 3>"$HOME/.cache/made by the run") &
holders+=($!)
echo written >>"$TMPDIR/there before"
python3 - "$state/watched.json" "$TMPDIR" "$HOME" <<'WAIT'
import json, sys, time
path, tmp, home = sys.argv[1:]
deadline = time.monotonic() + 60
while True:
    try:
        with open(path) as f:
            seen = json.load(f)
    except (OSError, ValueError):
        seen = {}
    if {tmp + "/made by the run", home + "/.cache/made by the run"} <= set(seen.get("used", [])) and \
            tmp + "/made by another" in seen.get("used_by_others", []):
        break
    if time.monotonic() > deadline:
        sys.exit("the watcher did not see the test's processes use their entries in 60 s")
    time.sleep(0.05)
WAIT
kill "${holders[@]:1}"
wait "${holders[@]:1}" 2>/dev/null || true
holders=("$watcher")
touch -- "$state/stop" && wait "$watcher"
report=$(leftovers report "$state")

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The report's section (up to the next) that starts with a heading line.
section() { awk -v heading="$1" 'index($0, heading) == 1 {on = 1; next} /^=== / {on = 0} on' <<<"$report"; }
counted_tmp=$(section "=== clean temp folders: the run left:")
counted_home=$(section "=== clean home: the run left:")
not_counted_tmp=$(section "=== clean temp folders: not counted")
[[ $counted_tmp == *"$TMPDIR/made by the run: used by sleep "*", of this run"* ]] ||
  fail "the run's folder is not counted"
[[ $not_counted_tmp == *"$TMPDIR/made by another: used by sleep "*", not of this run"* && $counted_tmp != *"made by another"* ]] ||
  fail "another program's folder is not set apart"
# Where the file system keeps birth times, such a file is no leftover at all.
if (($(stat -c %W -- "$TMPDIR/there before") > 0)); then
  [[ $report != *"there before"* ]] || fail "a file there before the run is named"
else
  [[ $counted_tmp != *"there before"* ]] || fail "a file there before the run is counted"
fi
[[ $counted_home == *"$HOME/.cache/made by the run (new): used by sleep "*", of this run"* ]] ||
  fail "the run's file in the home folder is not counted"
grep -qx "clean temp folders	failed (left: .*$TMPDIR/made by the run.*)" "$state/verdicts" ||
  fail "the verdicts do not name the run's folder: $(cat "$state/verdicts")"
grep -qx "clean home	failed (left: $HOME/.cache/made by the run)" "$state/verdicts" ||
  fail "the verdicts do not name the run's file in the home folder: $(cat "$state/verdicts")"
if ((failures)); then
  printf '%s check(s) failed; the report:\n%s\n' "$failures" "$report"
  exit 1
fi
echo "leftovers.py counts what the run left, and not what another program made"
