#!/usr/bin/env bash
# Builds the Debian package of Lintaro (lintaro_<version>_<arch>.deb) into
# BUILD_FOLDER, build/package by default, as Debian builds its own packages:
# with the compiler and linker flags dpkg-buildflags gives (all hardening on),
# file times set from the last commit, and no build path in the program, so
# two builds of one commit give the same bytes.
# Install it with: sudo apt-get install ./build/package/lintaro_*.deb
#   package.sh [BUILD_FOLDER [CMAKE_OPTION...]]
# e.g. package.sh build/package -DLINTARO_MAINTAINER='Ann Smith <ann@example.org>'
set -euo pipefail
# The files the build writes, the archive members among them, get the same modes whatever the caller's umask.
umask 022
# CPack's archiver cannot read a non-ASCII path in the C locale; a fixed locale
# also keeps every tool's output the same from one machine to the next.
export LC_ALL=C.UTF-8
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
build=$(realpath -m -- "${1:-$source_dir/build/package}")
shift $(($# ? 1 : 0))
# The folder is emptied first: refuse one that holds the source.
[[ "$source_dir/" != "$build/"* ]] || { echo "package.sh: $build holds the source; choose another folder" >&2; exit 2; }
cd "$source_dir"
source scripts/packages.sh
# dpkg-dev gives dpkg-buildflags and, with file, lets CPack compute the package's dependencies.
bash scripts/install-deps.sh "${BUILD_PACKAGES[@]}" dpkg-dev file

# No -g: nothing ships the debugging information, and it would carry build paths.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g DEB_LDFLAGS_MAINT_STRIP=-g
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
# dpkg-buildflags maps the current folder only when its path has no blank; the
# quotes are for the compiler's command line, which CMake hands to a shell, so
# that a path with blanks stays one argument there.
# shellcheck disable=SC2089,SC2090
CXXFLAGS+=" '-ffile-prefix-map=$source_dir=.' '-ffile-prefix-map=$build=.'"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
# shellcheck disable=SC2090
export CXXFLAGS LDFLAGS

rm -rf -- "$build"
mkdir -p -- "$build"
log=$build/package.log
# The tools' output goes to the log, shown only when a step fails.
quietly() { "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "package.sh: failed; the whole log is $log" >&2; exit 1; }; }
# Only what the package holds is built: CPack's install step does not build everything first.
quietly cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLINTARO_BUILD_TESTS=OFF \
  -DLINTARO_BUILD_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "$@"

# The package's file times: those of the last commit.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  if [[ $(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null) == "$source_dir" ]]; then
    SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct)
  else  # a source tree outside git: the time of the changelog's newest entry
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$build/packaging/changelog" -S Timestamp)
  fi
fi
export SOURCE_DATE_EPOCH
quietly cmake --build "$build" --target lintaro lintaro_packaged_files -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
quietly cpack -G DEB -C Release -B "$build" --config "$build/CPackConfig.cmake"
debs=("$build"/lintaro_*.deb)
echo "${debs[0]}"
