#!/usr/bin/env bash
# same_inputs.sh SOURCE_DIR FUZZER DICTIONARY WORK_DIR KEPT_CORPUS -- [libFuzzer options...]
# Fails unless a fuzz run takes the same inputs wherever it is started from.
# The fuzzer binary must not hold the clone's path (it would move the
# program's own addresses); then run.sh runs it twice on one corpus: once from
# here, once from a copy of everything under a long path with blanks and
# Cyrillic letters, from another working folder, with a longer environment
# and the largest stack the system allows. Both must print the same
# libFuzzer lines, timings and memory aside.
set -euo pipefail
source_dir=$1 fuzzer=$2 dictionary=$3 work=$4 corpus=$5
shift 5
[ "$1" = "--" ] && shift
run_sh=$(dirname "$0")/run.sh

if grep -q -a -F "$source_dir" "$fuzzer"; then
  echo "same_inputs.sh: $fuzzer holds the path of its source folder, $source_dir"
  exit 1
fi

rm -rf "$work"
elsewhere="$work/a long path with blanks и кириллица/$(printf '%0200d' 0)/clone"
mkdir -p "$elsewhere/corpus"
cp "$fuzzer" "$elsewhere/fuzzer"
cp "$dictionary" "$elsewhere/dictionary"
cp "$corpus"/* "$elsewhere/corpus/"
cp "$run_sh" "$elsewhere/run.sh"

bash "$run_sh" "$fuzzer" "$dictionary" "$work/here" "$corpus" -- "$@" >"$work/here.log" 2>&1 || true
(cd "$elsewhere" && { ulimit -S -s "$(ulimit -H -s)" || true; } && LINTARO_PADDING=$(printf '%05000d' 0) PATH="$elsewhere:$PATH" \
  bash ./run.sh ./fuzzer ./dictionary "$elsewhere/work" ./corpus -- "$@") >"$work/elsewhere.log" 2>&1 || true

# Timings, speeds, memory and process ids differ from run to run, and so do
# the "pulse" lines, which libFuzzer prints only after two seconds.
lines() {
  grep -v -E -e '^run.sh:' -e $'^#[0-9]+\tpulse ' -e '^stat::average_exec_per_sec' -e '^stat::slowest_unit_time_sec' \
    -e '^stat::peak_rss_mb' "$1" |
    sed -E -e 's/ exec\/s: [0-9]+//' -e 's/ rss: [0-9]+Mb//' -e 's/ in [0-9]+ second\(s\)//' -e 's/==[0-9]+==/==PID==/g'
}
lines "$work/here.log" >"$work/here.lines"
lines "$work/elsewhere.log" >"$work/elsewhere.lines"
if ! grep -q '^Done ' "$work/here.lines"; then
  echo "same_inputs.sh: the run did not finish:"
  cat "$work/here.log"
  exit 1
fi
if ! diff "$work/here.lines" "$work/elsewhere.lines" >"$work/difference"; then
  echo "same_inputs.sh: a run from another path took other inputs:"
  head -n 40 "$work/difference"
  exit 1
fi
echo "same_inputs.sh: $(grep -c '^#' "$work/here.lines") libFuzzer lines, the same from both paths"
