#!/usr/bin/env bash
# Builds everything and runs the whole test suite three times, with the presets
# of CMakePresets.json: plain (test), with AddressSanitizer and
# UndefinedBehaviorSanitizer (sanitize), and the RTF reader's fuzz runs (fuzz).
# Every step runs even after one fails, except those of a pass whose configure
# or build failed; the run ends with one verdict line per step, one for the
# whole and a count, and its status is 1 when any step failed. A test that did
# not run (one that skipped itself, say) is named with its reason under its
# tests step and in the last line; with CI=true it fails its step. In a git
# clone the run also checks that it left nothing new in the work tree outside
# build/; and, in any case, nothing in /tmp or $TMPDIR and nothing new or
# changed in the home folder (scripts/leftovers.py says how an entry of
# another test run alongside is told from this run's).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" || exit 1
jobs=$(nproc)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs} CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$jobs}

verdicts=() steps=0 failed=() skipped=() tests_not_run=()
record() {  # record STEP VERDICT [DETAIL_LINE...]
  verdicts+=("$(printf '%-20s %s' "$1" "$2")")
  steps=$((steps + 1))
  local detail
  for detail in "${@:3}"; do verdicts+=("  $detail"); done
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
# tests PRESET: runs the preset's tests like step, with ctest's JUnit report,
# and names under the verdict each test that did not run, with its reason; with
# CI=true one such test fails the step.
tests() {
  local name="$1 tests" started=$SECONDS status=0 report=$PWD/build/$1/tests.junit.xml not_run verdict
  printf '\n=== %s: %s\n' "$name" "ctest --preset $1"
  rm -f -- "$report"
  ctest --preset "$1" --output-junit "$report" || status=$?
  if ! not_run=$(python3 scripts/tests_not_run.py "$report"); then
    ((status)) || status=1 not_run="not run: every test: ctest wrote no readable report"
  fi
  local -a lines=()
  [[ -z $not_run ]] || mapfile -t lines <<<"$not_run"
  verdict="passed ($((SECONDS - started)) s)"
  ((status)) && verdict="failed ($((SECONDS - started)) s)"
  if ((${#lines[@]})); then
    verdict+=", ${#lines[@]} test(s) did not run"
    if ((status == 0)) && [[ ${CI-} == true ]]; then
      verdict="failed ($((SECONDS - started)) s), ${#lines[@]} test(s) did not run, and with CI=true every test must run"
    fi
    local line
    for line in "${lines[@]}"; do
      line=${line#*: }
      tests_not_run+=("${line%%: *} ($1)")
    done
  fi
  record "$name" "$verdict" "${lines[@]}"
}

# What the work tree holds outside build/, ignored files included, one path a line;
# fails outside a git clone (a source tarball), where git is missing, and in a
# clone git refuses to read (another user's).
tree_entries() {
  [[ $(git rev-parse --show-toplevel 2>/dev/null) == "$(pwd -P)" ]] || return 1
  git -c core.quotePath=false status --porcelain --ignored --untracked-files=all | { grep -v -E '^.. "?build/' || true; } | sort
}
tree_before=$(tree_entries) && in_git=1 || in_git=0

# /tmp, $TMPDIR and the home folder as they are; a watcher notes which
# processes are this run's (they inherit LINTARO_TEST_RUN) and what they use.
run_state=$PWD/build/run-state
rm -rf -- "$run_state" && mkdir -p -- "$run_state"
LINTARO_TEST_RUN=$(date +%s.%N).$$.$RANDOM
export LINTARO_TEST_RUN
python3 scripts/leftovers.py start "$run_state" "$PWD" && watching=1 || watching=0
if ((watching)); then
  python3 scripts/leftovers.py watch "$run_state" $$ &
  watcher=$!
fi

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
  tests "$preset"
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

if ((watching)); then
  touch -- "$run_state/stop" && wait "$watcher"
fi
if ((watching)) && python3 scripts/leftovers.py report "$run_state"; then
  while IFS=$'\t' read -r name verdict; do record "$name" "$verdict"; done <"$run_state/verdicts"
else
  record "clean temp and home" "failed (they could not be listed)"
fi

printf '\n=== verdicts\n'
printf '%s\n' "${verdicts[@]}"
joined() { local IFS=,; local list="$*"; echo "${list//,/, }"; }
skipped_note=${skipped[*]:+; skipped: $(joined "${skipped[@]}")}
skipped_note+=${tests_not_run[*]:+; tests not run: $(joined "${tests_not_run[@]}")}
if ((${#failed[@]})); then
  echo "FAILED: $(joined "${failed[@]}")$skipped_note"
else
  echo "PASSED: every step$skipped_note"
fi
passed=$((steps - ${#failed[@]} - ${#skipped[@]}))
echo "steps: $passed passed, ${#failed[@]} failed, ${#skipped[@]} skipped"
((${#failed[@]} == 0))
