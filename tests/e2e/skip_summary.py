"""Counts the end-to-end cases this run skipped, by reason, from what run_suite.py recorded in
RECORDS. Ends with status 77 when a case that applies to this target could not run here, which
ctest reports as this test being skipped, so its own summary shows it; 0 otherwise.

Usage: skip_summary.py RECORDS"""

import glob
import json
import os
import sys

from skips import skipped_here, tell

SOME_SKIPPED_HERE = 77


def main(records):
    skipped = []
    for record in sorted(glob.glob(os.path.join(records, "*.json"))):
        with open(record) as f:
            skipped += json.load(f)
    print("end-to-end: " + tell(skipped))
    return SOME_SKIPPED_HERE if skipped_here(skipped) else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
