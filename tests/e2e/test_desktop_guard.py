"""The desktop-launch guard, end to end: the program started by a parent named explorer.exe.
Each refusal waits five seconds, so these are few."""

import os
import shutil
import time
import unittest

from harness import HELPERS, RUNNER, TreeTestCase, make_tree, run, snapshot

NOTICE = b"This is a command line tool.\n\nYou need to open cmd.exe and run it from there.\n"
PROGRAM = os.environ["TARNSWEEP_PROGRAM"]


class DesktopGuard(TreeTestCase):
    def start_from(self, parent_name, words):
        parent = os.path.join(self.folder("shell"), parent_name)
        shutil.copy(HELPERS["launcher"], parent)
        game = self.folder("game")
        make_tree(game, ["a.log", "keep.exe"])
        before = snapshot(game)
        started = time.monotonic()
        result = run([PROGRAM] + list(words), cwd=game, program=parent)
        return result, time.monotonic() - started, game, before

    def test_started_by_the_desktop_shell_it_explains_waits_and_touches_nothing(self):
        for words in ([], ["-h"], ["__complete", "-"]):
            with self.subTest(words=words):
                result, elapsed, game, before = self.start_from("explorer.exe", words)
                self.assertEqual((result.status, result.stdout, result.stderr), (1, b"", NOTICE))
                self.assertGreaterEqual(elapsed, 5.0)
                self.assertEqual(snapshot(game), before)

    def test_another_parent_changes_nothing(self):
        result, elapsed, game, _ = self.start_from("Explorer.exe", [])
        self.assertSilentSuccess(result)
        self.assertEqual(sorted(snapshot(game)), ["keep.exe"])
        self.assertLess(elapsed, 5.0 if not RUNNER else 30.0)


if __name__ == "__main__":
    unittest.main()
