#!/usr/bin/env bash
# Builds the Debian package with CPack into a scratch folder and checks its
# control fields and that its file list holds what the desktop needs.
#   check_package.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1 scratch=$2

rm -rf "$scratch"
mkdir -p "$scratch"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" ||
  { cat "$scratch/cpack.log"; exit 1; }
debs=("$scratch"/lintaro_*.deb)
[[ -f ${debs[0]} && ${#debs[@]} -eq 1 ]] || { echo "FAIL: expected one lintaro_*.deb"; exit 1; }
deb=${debs[0]}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == lintaro ]] || fail "Package is '$(field Package)'"
[[ $(field Section) == education ]] || fail "Section is '$(field Section)'"
depends=$(field Depends)
for dependency in fonts-liberation2 libqt6widgets6 libc6; do
  [[ ", $depends," == *", $dependency"[\ ,]* ]] || fail "Depends lacks $dependency: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
expected=(
  ./usr/bin/lintaro
  ./usr/share/applications/lintaro.desktop
  ./usr/share/icons/hicolor/32x32/apps/lintaro.png
  ./usr/share/icons/hicolor/128x128/apps/lintaro.png
  ./usr/share/icons/hicolor/256x256/apps/lintaro.png
  ./usr/share/metainfo/io.lintaro.Lintaro.metainfo.xml
  ./usr/share/doc/lintaro/copyright
)
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$contents" || fail "package lacks $file"
done

if ((failures)); then echo "$failures check(s) failed"; exit 1; fi
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes; Depends: $depends"
