#!/usr/bin/env bash
# Configures the project with a home page and checks that the AppStream
# metadata then links it, the handbook and the screenshots, that each linked
# file is one of docs/ (a picture with its own size), and that the metadata
# still validates with no remark.
#   check_metainfo_links.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source=$1 scratch=$2
homepage=https://lintaro.invalid

# Configured first without, then with the home page, as a packager who sets it later would.
rm -rf -- "$scratch"
mkdir -p -- "$scratch"
for option in -ULINTARO_HOMEPAGE -DLINTARO_HOMEPAGE="$homepage"; do
  cmake -S "$source" -B "$scratch" "$option" -DLINTARO_BUILD_TESTS=OFF -DLINTARO_BUILD_BENCH=OFF \
    >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; exit 1; }
done
metainfo=$scratch/packaging/io.lintaro.lintaro.metainfo.xml

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
remarks=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli rejects the metadata with links"
! grep -E '^[EWIP]: ' <<<"$remarks" || fail "appstreamcli has remarks on the metadata with links"
grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo" || fail "the metadata does not link the home page"
help=$(sed -n 's:.*<url type="help">\(.*\)</url>.*:\1:p' "$metainfo")
[[ $help == "$homepage/docs/"* && -f $source/docs/${help#"$homepage/docs/"} ]] ||
  fail "the help link '$help' is not a file of docs/ under the home page"
images=$(sed -n 's:.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>.*:\1x\2 \3:p' "$metainfo")
[[ -n $images ]] || fail "the metadata links no screenshot with its size"
while read -r size url; do
  picture=$source/docs/screenshots/$(basename "$url")
  [[ $url == "$homepage/docs/screenshots/"* ]] || fail "screenshot $url is not under the home page"
  [[ -f $picture ]] || { fail "screenshot $url is not in docs/screenshots"; continue; }
  file -b "$picture" | grep -q "^PNG image data, ${size/x/ x }," || fail "$url is not $size, as the metadata says"
done <<<"$images"

if ((failures)); then echo "$failures check(s) failed"; exit 1; fi
echo "metadata with a home page links the handbook and $(wc -l <<<"$images") screenshots, and validates"
