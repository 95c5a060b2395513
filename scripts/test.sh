#!/usr/bin/env bash
# Builds everything and runs the whole test suite three times, with the presets
# of CMakePresets.json: plain (test), with AddressSanitizer and
# UndefinedBehaviorSanitizer (sanitize), and the RTF reader's fuzz runs (fuzz).
# Every step runs even after one fails, except those of a pass whose configure
# or build failed; the run ends with one verdict line per step, one for the
# whole and a count, and its status is 1 when any step failed. In a git clone
# it also checks that the run left nothing new in the work tree outside build/.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" || exit 1
jobs=$(nproc)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs} CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$jobs}

verdicts=() failed=() skipped=()
record() {  # record STEP VERDICT
  verdicts+=("$(printf '%-20s %s' "$1" "$2")")
  case $2 in failed*) failed+=("$1") ;; skipped*) skipped+=("$1") ;; esac
}
# step NAME COMMAND...: runs it under a header line and records its verdict.
step() {
  local name=$1 started=$SECONDS; shift
  printf '\n=== %s: %s\n' "$name" "$*"
  if "$@"; then record "$name" "passed ($((SECONDS - started)) s)"; return 0; fi
  record "$name" "failed ($((SECONDS - started)) s)"
  return 1
}

# What the work tree holds outside build/, ignored files included, one path a line;
# fails outside a git clone (a source tarball), where git is missing, and in a
# clone git refuses to read (another user's).
tree_entries() {
  [[ $(git rev-parse --show-toplevel 2>/dev/null) == "$(pwd -P)" ]] || return 1
  git -c core.quotePath=false status --porcelain --ignored --untracked-files=all | { grep -v -E '^.. "?build/' || true; } | sort
}
tree_before=$(tree_entries) && in_git=1 || in_git=0

for preset in test sanitize fuzz; do
  if ! step "$preset configure" cmake --preset "$preset"; then
    record "$preset build" "skipped (configure failed)"
    record "$preset tests" "skipped (configure failed)"
    continue
  fi
  if ! step "$preset build" cmake --build --preset "$preset"; then
    record "$preset tests" "skipped (build failed)"
    continue
  fi
  step "$preset tests" ctest --preset "$preset"
done

if ((in_git)); then
  new_entries=$(comm -13 <(printf '%s\n' "$tree_before") <(tree_entries))
  if [[ -n $new_entries ]]; then
    printf '\n=== the run left files in the work tree outside build/:\n%s\n' "$new_entries"
    record "clean work tree" "failed (new: $(cut -c4- <<<"$new_entries" | xargs))"
  else
    record "clean work tree" "passed"
  fi
else
  record "clean work tree" "skipped (no git clone that git can read here)"
fi

printf '\n=== verdicts\n'
printf '%s\n' "${verdicts[@]}"
joined() { local IFS=,; local list="$*"; echo "${list//,/, }"; }
skipped_note=${skipped[*]:+; skipped: $(joined "${skipped[@]}")}
if ((${#failed[@]})); then
  echo "FAILED: $(joined "${failed[@]}")$skipped_note"
else
  echo "PASSED: every step$skipped_note"
fi
passed=$((${#verdicts[@]} - ${#failed[@]} - ${#skipped[@]}))
echo "steps: $passed passed, ${#failed[@]} failed, ${#skipped[@]} skipped"
((${#failed[@]} == 0))
