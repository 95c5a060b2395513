#!/usr/bin/env python3
"""Names the tests of a ctest JUnit report (ctest --output-junit FILE) that did
not run, one line each: "skipped: NAME: REASON" for a test that skipped itself
(SKIP_RETURN_CODE, SKIP_REGULAR_EXPRESSION, GoogleTest's GTEST_SKIP), "not run:
NAME: REASON" for one ctest could not start (a required file missing, a failed
fixture), "disabled: NAME" for one the build disabled. The reason is the
message a GoogleTest skip gave, else the last line the test printed, else
ctest's own. Status 1 when the report cannot be read.
  tests_not_run.py FILE
"""

import sys
import xml.etree.ElementTree as ElementTree

LONGEST_REASON = 200


def gtest_skip_message(lines):
    """The text after GoogleTest's "FILE:LINE: Skipped" line, up to the blank line that ends it."""
    for i, line in enumerate(lines):
        if line.endswith(": Skipped"):
            message = []
            for following in lines[i + 1:]:
                if not following.strip() or following.startswith("[  SKIPPED ]"):
                    break
                message.append(following.strip())
            return " ".join(message)
    return ""


def reason(case, ctest_reason):
    lines = (case.findtext("system-out") or "").splitlines()
    printed = [line.strip() for line in lines if line.strip()]
    text = gtest_skip_message(lines) or (printed[-1] if printed else "") or ctest_reason or "no reason given"
    return text if len(text) <= LONGEST_REASON else text[:LONGEST_REASON - 1] + "…"


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        cases = ElementTree.parse(argv[1]).getroot().iter("testcase")
    except (OSError, ElementTree.ParseError) as error:
        print("cannot read the test report %s: %s" % (argv[1], error), file=sys.stderr)
        return 1
    for case in cases:
        name, status = case.get("name"), case.get("status")
        if status == "disabled":
            print("disabled: %s" % name)
        elif status == "notrun":
            message = case.find("skipped").get("message", "") if case.find("skipped") is not None else ""
            kind = "skipped" if message.startswith("SKIP_") else "not run"
            print("%s: %s: %s" % (kind, name, reason(case, message)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
