#!/bin/sh
# run.sh FUZZER WORK_DIR "KEPT_CORPUS..." [libFuzzer options...]
# Runs the fuzzer on a fresh copy of the kept corpus folders in WORK_DIR, so
# that what one run adds never reaches the next. Crash inputs land in WORK_DIR.
set -eu
fuzzer=$1 work=$2 corpora=$3
shift 3
rm -rf "$work"
mkdir -p "$work/corpus"
for corpus in $corpora; do cp "$corpus"/* "$work/corpus/"; done
exec "$fuzzer" -artifact_prefix="$work/" "$@" "$work/corpus"
