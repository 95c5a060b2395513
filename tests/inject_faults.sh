#!/usr/bin/env bash
# inject_faults.sh [--table FILE] [--logs DIR] [--jobs N] [CHECK...]
# Shows that each check of the real-desktop, handbook-keys, accessibility and
# Orca suites can fail: for each row of tests/fault_injections.tsv (or each
# row whose check is named), the row's one-line change is made in a scratch
# copy of the last commit (git archive of HEAD, never this tree), the program
# target lintaro is built there, in one build folder kept for all the rows, and
# the row's command is run. A command sees PROGRAM (the program built), BUILD
# (that build folder, where a row whose check is a test program builds its
# target) and JOBS. A row is red when the command fails and its output holds
# the row's text that names the check; otherwise the fault has not reached the
# check, and that is a finding.
# First each command is run once with no change made: a check already red
# proves nothing about its fault. The last lines are the table: check, set-up,
# fault, result. The status is 0 when every row chosen is red.
# A developer's tool, not part of the test command.
set -euo pipefail

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
repo=$(git -C "$here" rev-parse --show-toplevel)
table=$here/fault_injections.tsv
logs=
jobs=$(nproc)
while [[ $# -gt 0 ]]; do
  case $1 in
    --table) table=$(realpath -- "$2"); shift 2 ;;
    --logs) mkdir -p -- "$2"; logs=$(realpath -- "$2"); shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -h|--help) sed -n '2,16p' "${BASH_SOURCE[0]}"; exit 0 ;;
    --) shift; break ;;
    -*) echo "inject_faults.sh: no such option as $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
wanted=("$@")

# The rows: check, set-up, file, line to find, line to put in its place,
# command, text of the output that names the check. Every field is filled
# (read splits on tabs and would merge an empty one).
checks=() setups=() files=() finds=() replaces=() commands=() shows=()
while IFS=$'\t' read -r check setup file find replace command show; do
  [[ -z $check || $check == \#* ]] && continue
  if [[ -z $show ]]; then
    echo "inject_faults.sh: $table: the row of $check has fewer than 7 fields" >&2
    exit 2
  fi
  checks+=("$check") setups+=("$setup") files+=("$file") finds+=("$find") replaces+=("$replace")
  commands+=("$command") shows+=("$show")
done <"$table"

chosen=()
if [[ ${#wanted[@]} -eq 0 ]]; then
  chosen=("${!checks[@]}")
else
  for name in "${wanted[@]}"; do
    found=
    for i in "${!checks[@]}"; do
      [[ ${checks[i]} == "$name" ]] && found=$i
    done
    if [[ -z $found ]]; then
      echo "inject_faults.sh: $table has no row for the check $name" >&2
      exit 2
    fi
    chosen+=("$found")
  done
fi

started=$(date +%s)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lintaro-faults.XXXXXX")
stop_check() {
  [[ -z $running ]] || { kill -INT -- "-$running" 2>/dev/null || true; wait "$running" 2>/dev/null || true; }
}
trap 'stop_check; rm -rf -- "$scratch"' EXIT
trap 'exit 130' INT TERM
source=$scratch/src pristine=$scratch/pristine build=$scratch/build
mkdir -- "$source" "$pristine" "$scratch/logs"
[[ -n $logs ]] || logs=$scratch/logs
git -C "$repo" archive HEAD | tar -x -C "$source"
git -C "$repo" archive HEAD | tar -x -C "$pristine"
echo "scratch copy of $(git -C "$repo" rev-parse --short HEAD) in $source"
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINTARO_BUILD_TESTS=ON \
  -DLINTARO_BUILD_BENCH=OFF >"$scratch/configure.log" 2>&1 || {
  cat "$scratch/configure.log" >&2
  exit 1
}
export PROGRAM=$build/ui/lintaro BUILD=$build JOBS=$jobs

build_program() {
  cmake --build "$build" --target lintaro -j "$jobs" >"$1" 2>&1
}

# Runs command (in the scratch tree) into log,
# its status in status. Orca's walk gives 77 where it cannot start its own Orca.
# The check runs in a process group of its own (timeout's), which an interrupt
# stops as Ctrl+C would, so that its desktop is taken down.
running=
run_check() {
  status=0
  (cd -- "$source" && exec timeout --kill-after=10 1200 bash -c "$1") >"$2" 2>&1 </dev/null &
  running=$!
  wait "$running" || status=$?
  running=
}

# Replaces the one line of file whose text, without its indentation, is find,
# by replace with that indentation; fails unless exactly one line is so.
apply_change() {
  local path=$source/$1 count
  [[ -f $path ]] || { echo "no file $1"; return 1; }
  count=$(FIND=$2 awk '{ line = $0; sub(/^[ \t]+/, "", line); sub(/[ \t]+$/, "", line) }
                       line == ENVIRON["FIND"] { n++ } END { print n + 0 }' "$path")
  [[ $count -eq 1 ]] || { echo "$count lines of $1 read: $2"; return 1; }
  FIND=$2 REPLACE=$3 awk '{ line = $0; sub(/^[ \t]+/, "", line); sub(/[ \t]+$/, "", line) }
    line == ENVIRON["FIND"] { match($0, /^[ \t]*/); print substr($0, 1, RLENGTH) ENVIRON["REPLACE"]; next }
    { print }' "$path" >"$path.faulty"
  mv -- "$path.faulty" "$path"
}

restore() {
  cp -- "$pristine/$1" "$source/$1"
}

echo "building lintaro"
build_program "$logs/build-unchanged.log" || { cat "$logs/build-unchanged.log" >&2; exit 1; }

# Each command once, unchanged.
distinct=() unchanged=()
status_unchanged() {
  local k
  for k in "${!distinct[@]}"; do
    [[ ${distinct[k]} == "$1" ]] && { echo "${unchanged[k]}"; return; }
  done
}
for i in "${chosen[@]}"; do
  [[ -n $(status_unchanged "${commands[i]}") ]] && continue
  run_check "${commands[i]}" "$logs/unchanged-$i.log"
  distinct+=("${commands[i]}") unchanged+=("$status")
  echo "unchanged: status $status: ${commands[i]}"
done

results=()
changed=
for i in "${chosen[@]}"; do
  check=${checks[i]} file=${files[i]} log=$logs/row-$i.log
  echo "--- $check: ${file}: ${replaces[i]}"
  [[ -z $changed ]] || restore "$changed"
  changed=$file
  before=$(status_unchanged "${commands[i]}")
  if [[ $before == 77 ]]; then
    results[i]="not run: skipped unchanged (status 77)"
  elif [[ $before != 0 ]]; then
    results[i]="not run: red unchanged (status $before)"
  elif ! told=$(apply_change "$file" "${finds[i]}" "${replaces[i]}"); then
    results[i]="not run: the change does not apply ($told)"
  elif ! build_program "$logs/build-$i.log"; then
    results[i]="not run: the build failed (see $logs/build-$i.log)"
  else
    run_check "${commands[i]}" "$log"
    if [[ $status == 0 ]]; then
      results[i]="GREEN: the fault did not reach the check"
    elif [[ $status == 77 ]]; then
      results[i]="not run: skipped (status 77)"
    elif grep -qF -- "${shows[i]}" "$log"; then
      results[i]=red
    else
      results[i]="red elsewhere: status $status, the output never says ${shows[i]}"
    fi
  fi
  echo "${results[i]}"
  [[ ${results[i]} == red || ! -s $log ]] || tail -n 15 -- "$log" | sed 's/^/    /'
done

elapsed=$(($(date +%s) - started))
# Padded to width characters (printf counts bytes, and a check may be named in Cyrillic).
cell() {
  printf '%s%*s  ' "$1" $(($2 - ${#1})) ''
}
failed=0 width=5
for i in "${chosen[@]}"; do
  (( ${#checks[i]} > width )) && width=${#checks[i]}
done
echo
echo "$(cell check "$width")$(cell set-up 8)$(cell fault 64)result"
for i in "${chosen[@]}"; do
  fault="${files[i]}: ${replaces[i]}"
  (( ${#fault} > 64 )) && fault="${fault:0:61}..."
  echo "$(cell "${checks[i]}" "$width")$(cell "${setups[i]}" 8)$(cell "$fault" 64)${results[i]}"
  [[ ${results[i]} == red ]] || failed=$((failed + 1))
done
echo "${#chosen[@]} rows in $((elapsed / 60)) min $((elapsed % 60)) s: $((${#chosen[@]} - failed)) red, $failed not"
[[ $failed -eq 0 ]]
