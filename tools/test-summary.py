#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
#
# The last lines of `make test`: how many tests passed, failed and were skipped, and why each
# skipped one was, from the JUnit file CTest wrote. Under CI (CI=true) a skipped test fails the
# run, so a machine that lacks a tool can never pass.
#   python3 tools/test-summary.py build/ctest-results.xml
import os
import re
import sys
import xml.etree.ElementTree as ElementTree


def skip_reason(output):
    """The reason a test gave for its skip: GoogleTest's message, or a script's SKIP: lines."""
    lines = output.splitlines()
    reasons = [line[len("SKIP:"):].strip() for line in lines if line.startswith("SKIP:")]
    for i, line in enumerate(lines):
        if re.search(r": Skipped$", line) and i + 1 < len(lines):
            reasons.append(lines[i + 1].strip())
    return "; ".join(reasons) or "no reason given"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: test-summary.py CTEST_JUNIT.xml")
    try:
        cases = ElementTree.parse(sys.argv[1]).getroot().iter("testcase")
    except (OSError, ElementTree.ParseError) as error:
        sys.exit(f"no test results to sum up: {error}")
    passed, failed, skipped = 0, [], []
    for case in cases:
        name = case.get("name", "?").split("  # GetParam()")[0]
        status = case.get("status", "")
        if case.find("skipped") is not None or status in ("notrun", "disabled"):
            skipped.append((name, skip_reason(case.findtext("system-out") or "")))
        elif case.find("failure") is not None or status == "fail":
            failed.append(name)
        else:
            passed += 1
    for name, reason in skipped:
        print(f"skipped: {name}: {reason}")
    print(f"{passed} passed, {len(failed)} failed, {len(skipped)} skipped")
    if skipped and os.environ.get("CI") == "true":
        print("CI: every test must run; install what the skipped tests name "
              "(sh tools/install-deps.sh test)", file=sys.stderr)
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
