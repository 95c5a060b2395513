#!/usr/bin/env bash
# Configures the project with a home page and checks that the AppStream
# metadata then links it and the screenshots, that each linked picture is one
# of docs/screenshots, and that the metadata still validates strictly.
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
metainfo=$scratch/packaging/io.lintaro.Lintaro.metainfo.xml

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli rejects the metadata with links"
grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo" || fail "the metadata does not link the home page"
images=$(sed -n 's:.*<image>\(.*\)</image>.*:\1:p' "$metainfo")
[[ -n $images ]] || fail "the metadata links no screenshot"
for url in $images; do
  [[ $url == "$homepage/docs/screenshots/"* ]] || fail "screenshot $url is not under the home page"
  [[ -f $source/docs/screenshots/$(basename "$url") ]] || fail "screenshot $url is not in docs/screenshots"
done

if ((failures)); then echo "$failures check(s) failed"; exit 1; fi
echo "metadata with a home page links $(wc -w <<<"$images") screenshots and validates"
