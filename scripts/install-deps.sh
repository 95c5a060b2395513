#!/usr/bin/env bash
# Installs the Debian packages given as arguments that are not installed yet,
# with apt-get as root or through sudo otherwise. Prints nothing when none is
# missing, a two-line summary when it installs (apt-get's own output goes to
# build/install-deps.log), and one line naming the packages, with status 1,
# when it may not install them.
#   install-deps.sh PACKAGE...
set -euo pipefail
missing=()
for pkg in "$@"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
((${#missing[@]})) || exit 0

as_root=()
if ((EUID != 0)); then
  if ! command -v sudo >/dev/null; then
    echo "Missing Debian packages; as root, run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi

build=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build
mkdir -p -- "$build"
log=$build/install-deps.log
echo "Installing ${#missing[@]} Debian package(s) and what they need: ${missing[*]}"
if ! { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update &&
       "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
         apt-get install -y --no-install-recommends "${missing[@]}"; } >"$log" 2>&1 </dev/null; then
  tail -n 5 "$log" >&2
  echo "Installing failed; apt-get's whole output is in $log" >&2
  exit 1
fi
installed=$(grep -c '^Setting up ' "$log" || true)
echo "Installed ${installed} package(s); apt-get's output is in $log"
