#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks that every file lands in
# its standard place, that the validators accept the desktop entry and the
# AppStream metadata, and that the files name each other consistently.
#   check_install.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR
set -euo pipefail
build=$1 source=$2 scratch=$3
prefix=/usr
root=$scratch$prefix
app_id=io.lintaro.Lintaro

rm -rf "$scratch"
DESTDIR=$scratch cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expected=(
  bin/lintaro
  share/applications/lintaro.desktop
  share/icons/hicolor/32x32/apps/lintaro.png
  share/icons/hicolor/128x128/apps/lintaro.png
  share/icons/hicolor/256x256/apps/lintaro.png
  share/metainfo/$app_id.metainfo.xml
  share/doc/lintaro/copyright
)
for file in "${expected[@]}"; do
  [[ -f $root/$file ]] || fail "not installed: $prefix/$file"
done
[[ -x $root/bin/lintaro ]] || fail "$prefix/bin/lintaro is not executable"
for png in "$root"/share/icons/hicolor/*/apps/lintaro.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file -b "$png" | grep -q "^PNG image data, ${size/x/ x }," || fail "$png is not a $size PNG"
done

desktop=$root/share/applications/lintaro.desktop
metainfo=$root/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
# validate-tree also checks the metadata against the desktop entry it launches.
appstreamcli validate-tree --no-net --strict "$scratch" || fail "appstreamcli rejects the metadata"

value() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(value Exec) == lintaro ]] || fail "Exec is '$(value Exec)', not the bare program name"
[[ -f $root/bin/$(value Exec) ]] || fail "Exec names no installed program"
[[ -f $root/share/icons/hicolor/32x32/apps/$(value Icon).png ]] || fail "Icon names no installed icon"
grep -q '^Categories=Education;ComputerScience;$' "$desktop" || fail "wrong Categories"

images=$(sed -n 's:.*<image>\(.*\)</image>.*:\1:p' "$metainfo")
[[ -n $images ]] || fail "metadata links no screenshot"
for url in $images; do
  [[ -f $source/docs/screenshots/$(basename "$url") ]] || fail "screenshot $url is not in docs/screenshots"
done

if ((failures)); then echo "$failures check(s) failed"; exit 1; fi
echo "install tree is complete and valid"
