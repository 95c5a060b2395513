#!/usr/bin/env bash
# Runs ctest on a small project of its own whose tests skip themselves in each
# way ctest knows, or cannot run, and checks that scripts/tests_not_run.py,
# which test.sh runs on ctest's JUnit report, names each of those with the
# reason it gave, and no test that ran.
#   check_tests_not_run.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lintaro-not-run.XXXXXX")
trap 'rm -rf -- "$scratch"' EXIT

# Each test: its name, its shell command, its properties, and the line expected
# for it ("-" for none: it ran, passing or failing).
cases=(
  "passes|echo fine||-"
  "fails|echo broken; exit 1||-"
  "skips with a reason|echo starting; echo 'another Orca of this user runs (pid 7)'; exit 77|SKIP_RETURN_CODE 77|skipped: skips with a reason: another Orca of this user runs (pid 7)"
  "skips silently|exit 77|SKIP_RETURN_CODE 77|skipped: skips silently: SKIP_RETURN_CODE=77"
  "prints <&> to skip|echo 'no display: <none> & \"none\"'; exit 77|SKIP_RETURN_CODE 77|skipped: prints <&> to skip: no display: <none> & \"none\""
  "gtest skip|printf '%s\\\\n' '[ RUN      ] Suite.Case' 'x_test.cpp:12: Skipped' 'no font has Cyrillic letters' '' '[  SKIPPED ] Suite.Case (0 ms)' '[  PASSED  ] 0 tests.'|SKIP_REGULAR_EXPRESSION \"\\\\[  SKIPPED \\\\]\"|skipped: gtest skip: no font has Cyrillic letters"
  "needs a file|echo ran|REQUIRED_FILES /nonexistent/lintaro-file|not run: needs a file: Unable to find required file: /nonexistent/lintaro-file"
  "disabled|echo ran|DISABLED TRUE|disabled: disabled"
)
expected=()
{
  echo 'cmake_minimum_required(VERSION 3.25)'
  echo 'project(not_run NONE)'
  echo 'enable_testing()'
  for case in "${cases[@]}"; do
    IFS='|' read -r name command properties line <<<"$case"
    printf 'add_test(NAME "%s" COMMAND sh -c "%s")\n' "$name" "${command//\"/\\\"}"
    [[ -z $properties ]] || printf 'set_tests_properties("%s" PROPERTIES %s)\n' "$name" "$properties"
    [[ $line == - ]] || expected+=("$line")
  done
} >"$scratch/CMakeLists.txt"
cmake -S "$scratch" -B "$scratch/build" >/dev/null
(cd "$scratch/build" && ctest --output-junit "$scratch/report.xml" >"$scratch/ctest.out" 2>&1) || true

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
named=$(python3 "$source/scripts/tests_not_run.py" "$scratch/report.xml") || fail "the report could not be read"
want=$(printf '%s\n' "${expected[@]}")
if [[ $named != "$want" ]]; then
  fail "the tests that did not run are named as"
  diff <(echo "$want") <(echo "$named") | sed 's/^/  /'
  echo "  ctest printed:" && sed 's/^/    /' "$scratch/ctest.out"
fi
python3 "$source/scripts/tests_not_run.py" "$scratch/no-report.xml" >/dev/null 2>&1 &&
  fail "a missing report is read without a complaint"

if ((failures)); then echo "$failures check(s) failed"; exit 1; fi
echo "tests_not_run.py names every test that did not run, with its reason"
