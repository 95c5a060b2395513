#!/usr/bin/env bash
# Installs the Debian packages given as arguments that are not installed yet,
# with apt-get as root or through sudo otherwise. Prints nothing when none is
# missing, a two-line summary when it installs (apt-get's own output goes to
# build/install-deps.log), and, with status 1, one line naming the packages in
# the very commands it would run when it may not install them: without root
# and sudo, or when sudo refuses (the user is not in the sudoers file, or gave
# no password where one is asked).
#   install-deps.sh PACKAGE...
set -euo pipefail
missing=()
for pkg in "$@"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
((${#missing[@]})) || exit 0

update=(apt-get update)
install=(apt-get install -y --no-install-recommends "${missing[@]}")
may_not() {  # may_not WHY: the one line, and status 1
  echo "Missing Debian packages$1; as root, run: ${update[*]} && ${install[*]}" >&2
  exit 1
}
as_root=()
if ((EUID != 0)); then
  command -v sudo >/dev/null || may_not ""
  # sudo asks for a password, if it needs one, on the terminal, which it opens
  # itself; its own lines when it refuses say less than the one above.
  sudo -v </dev/null >/dev/null 2>&1 || may_not ", and sudo may not install them"
  as_root=(sudo)
fi

build=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build
mkdir -p -- "$build"
log=$build/install-deps.log
echo "Installing ${#missing[@]} Debian package(s) and what they need: ${missing[*]}"
if ! { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${update[@]}" &&
       "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}"; } >"$log" 2>&1 </dev/null; then
  tail -n 5 "$log" >&2
  echo "Installing failed; apt-get's whole output is in $log" >&2
  exit 1
fi
installed=$(grep -c '^Setting up ' "$log" || true)
echo "Installed ${installed} package(s); apt-get's output is in $log"
