#!/usr/bin/env bash
# in_private_home.sh [--config DIR] COMMAND...
# Runs COMMAND with a home, runtime, configuration, cache, data and temporary
# folder of its own, all in one short private folder (mktemp -d under $TMPDIR or /tmp) that is
# removed when it ends; its status is COMMAND's. Nothing a test makes is then
# named after the clone's path, where a length limit applies (a Unix socket path
# holds at most 107 bytes; fontconfig leaks while loading a configuration from a
# folder of 93 bytes or more), and nothing reaches the user's real home.
# With --config, the contents of DIR are copied into the configuration folder.
set -euo pipefail
config=
if [[ ${1-} == --config ]]; then
  config=$2
  shift 2
fi
folder=$(mktemp -d "${TMPDIR:-/tmp}/lintaro.XXXXXX")
trap 'rm -rf -- "$folder"' EXIT
mkdir -m 700 -- "$folder/home" "$folder/runtime" "$folder/config" "$folder/cache" "$folder/data" "$folder/tmp"
[[ -z $config ]] || cp -R -- "$config/." "$folder/config/"
status=0
HOME=$folder/home XDG_RUNTIME_DIR=$folder/runtime XDG_CONFIG_HOME=$folder/config XDG_CACHE_HOME=$folder/cache \
  XDG_DATA_HOME=$folder/data TMPDIR=$folder/tmp "$@" || status=$?
exit "$status"
