#!/usr/bin/env bash
# Makes the source tarball lintaro-<version>.tar.gz of the last commit in
# OUTPUT_FOLDER (build/ by default) and prints its path. It holds the files git
# tracks, under the folder lintaro-<version>/, every one with the time of the
# last commit, compressed without a name or time stamp: two runs on one commit
# give the same bytes. Changes not committed are not in it.
#   source-tarball.sh [OUTPUT_FOLDER]
set -euo pipefail
export LC_ALL=C.UTF-8
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
output=$(realpath -m -- "${1:-$source_dir/build}")

if [[ $(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null) != "$source_dir" ]]; then
  echo "source-tarball.sh: $source_dir is not a git clone; the tarball is made from its last commit" >&2
  exit 2
fi
version=$(sed -n 's/^project(Lintaro VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[[ -n $version ]] || { echo "source-tarball.sh: no version in CMakeLists.txt's project()" >&2; exit 1; }
if [[ -n $(git -C "$source_dir" status --porcelain --untracked-files=no) ]]; then
  echo "source-tarball.sh: note: changes not committed are left out" >&2
fi

name=lintaro-$version
tarball=$output/$name.tar.gz
mkdir -p -- "$output"
# git archive gives each file the commit's time and its mode as git has it.
git -C "$source_dir" archive --format=tar --prefix="$name/" HEAD | gzip -9n >"$tarball.part"
mv -- "$tarball.part" "$tarball"
echo "$tarball"
