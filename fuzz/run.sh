#!/usr/bin/env bash
# run.sh FUZZER DICTIONARY WORK_DIR KEPT_CORPUS... -- [libFuzzer options...]
# Runs the fuzzer on a fresh copy of the kept corpus folders, so that what one
# run adds never reaches the next. The grown corpus and any crash input land
# in WORK_DIR.
#
# Compared values feed the mutator, and some of them are addresses. With
# address randomisation off, the stack's addresses still move with the length
# of the program's arguments and environment, which would carry the clone's
# path and the caller's environment into the inputs tried. So the fuzzer runs
# from a scratch folder of a fixed name length, as ./f on ./c with ./d, with
# a fixed environment: every clone and every caller gets the same inputs.
set -euo pipefail
fuzzer=$1 dictionary=$2 work=$3
shift 3
rm -rf "$work"
mkdir -p "$work"
scratch=$(mktemp -d /tmp/lintaro-fuzz.XXXXXXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/c" "$scratch/a"
while [ "$1" != "--" ]; do
  cp "$1"/* "$scratch/c/"
  shift
done
shift
cp "$fuzzer" "$scratch/f"
cp "$dictionary" "$scratch/d"

# libFuzzer counts the mallocs and frees of every thread while an input runs,
# and runs the input a second time when there were more mallocs than frees
# (to tell a leak from memory kept on purpose). Its memory-limit thread
# allocates as it starts, and on a loaded machine it may start only once the
# inputs run: then one run tries an input twice that another tries once, and
# every later input shifts. So that thread is off (-rss_limit_mb=0), and the
# process is held to libFuzzer's usual 2 GiB by AddressSanitizer's background
# thread instead, which allocates nothing; a single allocation that large is
# still stopped as it is made (-malloc_limit_mb). Without an RSS limit,
# libFuzzer would purge the allocator every second, which moves the addresses
# handed out by the clock, so it never purges.
memory_limit_mb=2048
set -- ./f -artifact_prefix=a/ -dict=d -rss_limit_mb=0 -malloc_limit_mb=$memory_limit_mb -purge_allocator_interval=-1 \
  "$@" c
if setarch "$(uname -m)" -R true 2>/dev/null; then
  set -- setarch "$(uname -m)" -R "$@"
else
  # Without it every address differs from run to run: compared values are
  # then left out of the mutation, and the inputs still depend on the seed alone.
  echo "run.sh: address randomisation cannot be switched off here; running with -use_cmp=0"
  set -- "$@" -use_cmp=0
fi

# The stack's size limit places the shared libraries, so it is fixed too.
status=0
(cd "$scratch" && { ulimit -s 8192 2>/dev/null || true; } && exec env -i PATH=/usr/bin:/bin \
  ASAN_OPTIONS=detect_leaks=1:hard_rss_limit_mb=$memory_limit_mb UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$@") || status=$?

mv "$scratch/c" "$work/corpus"
for artifact in "$scratch"/a/*; do
  [ -e "$artifact" ] || continue
  cp "$artifact" "$work/"
  echo "run.sh: $(basename "$artifact") is kept in $work/"
done
exit "$status"
