#!/usr/bin/env bash
# Makes the source tarball twice with scripts/source-tarball.sh, the second
# time under another umask, time zone and locale, and checks that the two are
# byte for byte the same, that the tarball holds exactly the files git tracks
# in the last commit under lintaro-<version>/, each with the last commit's time, and that the
# unpacked tree configures and builds.
#   check_source_tarball.sh SOURCE_DIR SCRATCH_DIR
# Status 77 (skipped) where the source is not a git clone, as in an unpacked tarball.
set -euo pipefail
source=$1 scratch=$2
if [[ $(git -C "$source" rev-parse --show-toplevel 2>/dev/null) != "$(cd "$source" && pwd -P)" ]]; then
  echo "SKIP: $source is not a git clone"
  exit 77
fi

rm -rf -- "$scratch"
mkdir -p -- "$scratch"
first=$(bash "$source/scripts/source-tarball.sh" "$scratch/first" 2>/dev/null)
second=$( (umask 0002 && TZ=Asia/Vladivostok LC_ALL=C bash "$source/scripts/source-tarball.sh" "$scratch/second") \
  2>/dev/null)

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cmp -s "$first" "$second" || fail "two runs on one commit differ: $first and $second"

name=$(basename "$first" .tar.gz)
[[ $name =~ ^lintaro-[0-9.]+$ ]] || fail "the tarball is named $name, not lintaro-<version>"
listed=$(tar -tzf "$first" | grep -v '/$' | sort)
tracked=$(git -C "$source" ls-tree -r --name-only HEAD | sed "s|^|$name/|" | sort)
[[ $listed == "$tracked" ]] || fail "the tarball's files are not the tracked ones: $(diff <(echo "$tracked") <(echo "$listed") | head -n 8 | xargs)"
committed=$(git -C "$source" log -1 --format=%ct)
times=$(TZ=UTC0 tar --full-time -tvzf "$first" | awk '{print $4 " " $5}' | sort -u)
[[ $times == "$(TZ=UTC0 date -d "@$committed" '+%Y-%m-%d %H:%M:%S')" ]] ||
  fail "file times are not the last commit's: $(xargs <<<"$times")"

# The unpacked tree builds on its own, four jobs, the program and its installed files.
tar -C "$scratch" -xzf "$first"
tree=$scratch/$name
log=$scratch/build.log
if ! { cmake -S "$tree" -B "$tree-build" -DCMAKE_BUILD_TYPE=Release -DLINTARO_BUILD_TESTS=OFF \
         -DLINTARO_BUILD_BENCH=OFF && cmake --build "$tree-build" -j4; } >"$log" 2>&1; then
  tail -n 30 "$log"
  fail "the unpacked tree does not build; the whole log is $log"
fi
[[ -x $tree-build/ui/lintaro ]] || fail "building the unpacked tree made no program"

if ((failures)); then echo "$failures check(s) failed"; exit 1; fi
echo "$(basename "$first"): $(stat -c %s "$first") bytes, reproducible, the tracked files, builds"
