"""Runs one end-to-end suite as `python -m unittest -v SUITE` does, and closes with a line that
counts its skipped cases by reason. The skips are also written to RECORDS/NAME.json (NAME is
SUITE unless given: a suite run twice, the second time as on Windows, records each run apart),
where skip_summary.py counts those of the whole run.

A case skipped by a decorator (skipIf, skipUnless) does not apply to this target or machine; one
that skips itself while it runs could not run here (mounting not permitted, say), and those are
the ones the summary calls out.

Usage: run_suite.py SUITE RECORDS [NAME]"""

import json
import os
import sys
import unittest

from skips import tell


def applies(test):
    case = getattr(test, "test_case", test)  # a subtest stands for the case it is part of
    method = getattr(case, case._testMethodName, None)
    return not (getattr(type(case), "__unittest_skip__", False) or getattr(method, "__unittest_skip__", False))


def main(suite, records, name=None):
    tests = unittest.defaultTestLoader.loadTestsFromName(suite)
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(tests)
    skipped = [{"case": test.id(), "reason": reason, "applies": applies(test)} for test, reason in result.skipped]
    os.makedirs(records, exist_ok=True)
    with open(os.path.join(records, (name or suite) + ".json"), "w") as f:
        json.dump(skipped, f)
    print("%s: %d run, %s" % (name or suite, result.testsRun, tell(skipped)))
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
