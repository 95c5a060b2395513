#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks that every file lands in
# its standard place, that the validators accept the desktop entry and the
# AppStream metadata (with no remark, pedantic ones included), that the files
# name each other consistently, that the manual pages lead to the installed
# handbook, and that nothing installed names a web address when no home page
# is configured.
#   check_install.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1 scratch=$2
prefix=/usr
root=$scratch$prefix
app_id=io.lintaro.lintaro

rm -rf -- "$scratch"
DESTDIR=$scratch cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

icon_sizes=(16 22 24 32 48 64 128 256)
expected=(
  bin/lintaro
  "share/applications/$app_id.desktop"
  "share/metainfo/$app_id.metainfo.xml"
  share/man/man1/lintaro.1.gz
  share/man/ru/man1/lintaro.1.gz
  share/doc/lintaro/changelog.gz
  share/doc/lintaro/copyright
  share/doc/lintaro/handbook.ru.md
  share/doc/lintaro/handbook.en.md
)
for size in "${icon_sizes[@]}"; do expected+=("share/icons/hicolor/${size}x$size/apps/lintaro.png"); done
for file in "${expected[@]}"; do
  [[ -f $root/$file ]] || fail "not installed: $prefix/$file"
done
[[ -x $root/bin/lintaro ]] || fail "$prefix/bin/lintaro is not executable"
for png in "$root"/share/icons/hicolor/*/apps/lintaro.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file -b "$png" | grep -q "^PNG image data, ${size/x/ x }," || fail "$png is not a $size PNG"
done

desktop=$root/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
# validate-tree also checks the metadata against the desktop entry it launches.
remarks=$(appstreamcli validate-tree --no-net --pedantic "$scratch" 2>&1) || fail "appstreamcli rejects the metadata"
! grep -E '^ *[EWIP]: ' <<<"$remarks" || fail "appstreamcli has remarks on the metadata"

value() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(value Exec) == lintaro ]] || fail "Exec is '$(value Exec)', not the bare program name"
[[ -f $root/bin/$(value Exec) ]] || fail "Exec names no installed program"
[[ -f $root/share/icons/hicolor/48x48/apps/$(value Icon).png ]] || fail "Icon names no installed 48x48 icon"
grep -q '^Categories=Education;ComputerScience;$' "$desktop" || fail "wrong Categories"

for page in "$root"/share/man/man1/lintaro.1.gz "$root"/share/man/ru/man1/lintaro.1.gz; do
  for variable in DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR LC_NUMERIC LANG; do
    zcat "$page" | grep -q "$variable" || fail "$page does not mention $variable"
  done
  # SEE ALSO leads to the handbook: each file it names under the documentation folder is installed.
  see_also=$(zcat "$page" | sed -n '/^\.SH \(SEE ALSO\|СМОТРИТЕ ТАКЖЕ\)/,/^\.SH/p')
  named=$(grep -o "$prefix/share/doc/lintaro/[^ ]*" <<<"$see_also" | sed 's/\\-/-/g' || true)
  grep -q "/handbook\." <<<"$named" || fail "the SEE ALSO of $page names no handbook"
  for file in $named; do
    [[ -f $scratch$file ]] || fail "the SEE ALSO of $page names $file, which is not installed"
  done
done
head -n 1 "$root/share/doc/lintaro/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's machine-readable format"

# With no home page configured, the only address anywhere is the copyright format's.
while IFS= read -r -d '' file; do
  case $file in *.gz) text=$(zcat "$file") ;; *.png | */bin/*) continue ;; *) text=$(cat "$file") ;; esac
  addresses=$(grep -oE '[a-z]+://[^ "<>]+' <<<"$text" |
    grep -vx 'https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' || true)
  [[ -z $addresses ]] || fail "${file#"$scratch"} names $(xargs <<<"$addresses")"
done < <(find "$scratch" -type f -print0)

if ((failures)); then echo "$failures check(s) failed"; exit 1; fi
echo "install tree is complete and valid"
