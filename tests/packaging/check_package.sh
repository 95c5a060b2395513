#!/usr/bin/env bash
# Builds the Debian package twice with scripts/package.sh, from clean folders:
# once from the source, once from a copy of it in a folder whose path has a
# blank and Cyrillic letters, under another umask and the C locale. Checks that the two .deb
# files are byte for byte the same, that lintian finds no error, warning or note in
# the package, and that its control fields and file list are complete.
#   check_package.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source=$1 scratch=$2
copy="$scratch/my lintaro ёж"

rm -rf -- "$scratch"
mkdir -p -- "$copy"
tar -C "$source" --exclude='./build*' -cf - . | tar -C "$copy" -xf -

# The two builds share the machine: four jobs each, at the same time.
export CMAKE_BUILD_PARALLEL_LEVEL=4
bash "$source/scripts/package.sh" "$scratch/first" >"$scratch/first.out" 2>&1 &
first=$!
(umask 0002 && LC_ALL=C bash "$copy/scripts/package.sh") >"$scratch/second.out" 2>&1 &
second=$!
wait "$first" || { echo "FAIL: building from $source:"; cat "$scratch/first.out"; exit 1; }
wait "$second" || { echo "FAIL: building from $copy:"; cat "$scratch/second.out"; exit 1; }
deb=$(tail -n 1 "$scratch/first.out")
again=$(tail -n 1 "$scratch/second.out")

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! cmp -s "$deb" "$again"; then
  fail "two builds of the same source differ: $deb and $again"
  diff <(ar tv "$deb"; dpkg-deb -I "$deb"; dpkg-deb -c "$deb") <(ar tv "$again"; dpkg-deb -I "$again"; dpkg-deb -c "$again") || true
fi

echo "lintian $(basename "$deb"):"
lintian --fail-on error,warning,info --display-info --pedantic "$deb" || fail "lintian reports errors, warnings or notes"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == lintaro ]] || fail "Package is '$(field Package)'"
[[ $(field Section) == education ]] || fail "Section is '$(field Section)'"
[[ -z $(field Homepage) ]] || fail "Homepage is '$(field Homepage)' though none is configured"
depends=$(field Depends)
for dependency in fonts-liberation2 libqt6widgets6 libc6; do
  [[ ", $depends," == *", $dependency"[\ ,]* ]] || fail "Depends lacks $dependency: $depends"
done
[[ $(field Recommends) == qt6-wayland ]] || fail "Recommends is '$(field Recommends)', not qt6-wayland"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
expected=(
  ./usr/bin/lintaro
  ./usr/share/applications/io.lintaro.lintaro.desktop
  ./usr/share/metainfo/io.lintaro.lintaro.metainfo.xml
  ./usr/share/man/man1/lintaro.1.gz
  ./usr/share/man/ru/man1/lintaro.1.gz
  ./usr/share/doc/lintaro/changelog.gz
  ./usr/share/doc/lintaro/copyright
  ./usr/share/doc/lintaro/handbook.ru.md
  ./usr/share/doc/lintaro/handbook.en.md
)
for size in 16 22 24 32 48 64 128 256; do expected+=("./usr/share/icons/hicolor/${size}x$size/apps/lintaro.png"); done
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$contents" || fail "package lacks $file"
done

if ((failures)); then echo "$failures check(s) failed"; exit 1; fi
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, reproducible; Depends: $depends"
