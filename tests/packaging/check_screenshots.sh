#!/usr/bin/env bash
# Runs the screenshot tool into a scratch folder and checks that it makes the
# same set of pictures, of the same sizes, as the ones kept in docs/screenshots
# (a difference means those are out of date: run `cmake --build . -t screenshots`).
#   check_screenshots.sh TOOL SOURCE_DIR SCRATCH_DIR
set -euo pipefail
tool=$1 kept=$2/docs/screenshots scratch=$3

rm -rf "$scratch"
"$tool" "$scratch"

names() { (cd "$1" && find . -maxdepth 1 -name '*.png' | sort); }
dimensions() { file -b "$1" | grep -o '^PNG image data, [0-9]* x [0-9]*'; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[[ $(names "$scratch") == "$(names "$kept")" ]] ||
  fail "made $(names "$scratch" | xargs), docs/screenshots holds $(names "$kept" | xargs)"
for made in "$scratch"/*.png; do
  name=$(basename "$made")
  [[ -n $(dimensions "$made") ]] || { fail "$name is not a PNG"; continue; }
  [[ ! -f $kept/$name || $(dimensions "$made") == "$(dimensions "$kept/$name")" ]] ||
    fail "$name: $(dimensions "$made") now, $(dimensions "$kept/$name") in docs/screenshots"
done

if ((failures)); then echo "$failures check(s) failed"; exit 1; fi
echo "screenshots match docs/screenshots"
