"""Checks the built Linux program as a download: it names no dynamic loader and no shared
library, so it starts on any x86-64 Linux whatever C library the system has, is still loaded
at a random address, and stays small.

Usage: check_linux_program.py PROGRAM"""

import re
import subprocess
import sys
import unittest

PROGRAM = sys.argv[1]
SIZE_LIMIT = 1_500_000


def tool_output(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


class LinuxProgram(unittest.TestCase):
    def test_names_no_dynamic_loader_and_no_shared_library(self):
        self.assertEqual(re.findall(r"^\s*INTERP\b.*", tool_output("readelf", "-lW", PROGRAM), re.M), [])
        self.assertEqual(re.findall(r"\(NEEDED\).*", tool_output("readelf", "-dW", PROGRAM)), [])

    def test_position_independent(self):
        self.assertRegex(tool_output("readelf", "-hW", PROGRAM), r"Type:\s+DYN ")

    def test_size(self):
        with open(PROGRAM, "rb") as f:
            self.assertLessEqual(len(f.read()), SIZE_LIMIT)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
