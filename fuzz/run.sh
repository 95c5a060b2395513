#!/bin/sh
# run.sh FUZZER WORK_DIR KEPT_CORPUS... -- [libFuzzer options...]
# Runs the fuzzer on a fresh copy of the kept corpus folders in WORK_DIR, so
# that what one run adds never reaches the next. Crash inputs land in WORK_DIR.
set -eu
fuzzer=$1 work=$2
shift 2
rm -rf "$work"
mkdir -p "$work/corpus"
while [ "$1" != "--" ]; do
  cp "$1"/* "$work/corpus/"
  shift
done
shift
# Compared addresses feed the mutator, so without address randomisation one
# seed gives the same inputs every run.
fixed_addresses=""
if setarch "$(uname -m)" -R true 2>/dev/null; then fixed_addresses="setarch $(uname -m) -R"; fi
exec $fixed_addresses "$fuzzer" -artifact_prefix="$work/" "$@" "$work/corpus"
