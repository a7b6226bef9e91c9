"""Another process changes the tree during a sweep: the sweep must never be carried outside it.

The sweep runs through the real platform layer (the helper sweep_pausing) and stands still
right after it has removed a chosen file; the test swaps an entry of the tree for a link in
that moment and lets it go on. No sleeps, no timing: the swap always lands between the same two
calls. Every outside tree is hashed before and after."""

import os
import shutil
import subprocess
import unittest

from harness import HELPERS, ON_WINDOWS, TreeTestCase, make_tree, snapshot, start


class SwappedDuringTheSweep(TreeTestCase):
    def setUp(self):
        super().setUp()
        self.game, self.outside = self.folder("game"), self.folder("outside")

    def sweep_swapping(self, trigger, swap):
        """Sweeps the game folder, calling swap() once the file named trigger has been removed;
        checks that the outside is exactly as it was, and returns what is left in the game."""
        before = snapshot(self.outside)
        sweep = start(HELPERS["sweep_pausing"], [trigger], cwd=self.game, stdin=subprocess.PIPE,
                      stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            self.assertEqual(sweep.stdout.readline().rstrip(b"\r\n"), b"paused")  # msvcrt may add a CR
            swap()
            out, err = sweep.communicate(b"\n", timeout=120)
        finally:
            if sweep.poll() is None:
                sweep.kill()
                sweep.wait()
        self.assertEqual((sweep.returncode, out, err), (0, b"", b""))
        self.assertEqual(snapshot(self.outside), before)
        return snapshot(self.game)

    def replace_with_link(self, path, target):
        moved = os.path.join(self.tmp, "moved-" + os.path.basename(path))
        os.rename(path, moved)
        os.symlink(target, path)
        return moved

    def test_a_folder_swapped_for_a_link_before_it_is_entered(self):
        make_tree(self.outside, ["precious.log", "nested/deep.dat", "nested/more/x.bin"], folders=["empty"])
        make_tree(self.game, ["a.log", "b/x.log", "b/sub/y.dat"])
        left = self.sweep_swapping("a.log", lambda: self.replace_with_link(os.path.join(self.game, "b"), self.outside))
        # The link has no extension: it goes, or under Wine, which cannot remove a link alone, it stays.
        self.assertEqual(sorted(left), ["b"] if ON_WINDOWS else [])

    def test_a_file_swapped_for_a_link_before_it_is_removed(self):
        make_tree(self.outside, ["precious.log", "LICENSE"])
        make_tree(self.game, ["a.log", "b.log", "c"])

        def swap():
            self.replace_with_link(os.path.join(self.game, "b.log"), os.path.join(self.outside, "precious.log"))
            self.replace_with_link(os.path.join(self.game, "c"), os.path.join(self.outside, "LICENSE"))

        left = self.sweep_swapping("a.log", swap)
        self.assertEqual(sorted(left), ["b.log", "c"] if ON_WINDOWS else [])

    def test_an_emptied_folder_swapped_for_a_link_to_an_empty_folder(self):
        make_tree(self.outside, [], folders=["empty", "also-empty"])
        make_tree(self.game, ["a/x.log", "b/y.log"])
        swap_a = lambda: self.replace_with_link(os.path.join(self.game, "a"), os.path.join(self.outside, "empty"))
        self.sweep_swapping("x.log", swap_a)

    def test_an_ancestor_swapped_for_a_link_to_a_copy_of_its_structure(self):
        structure = ["d/e/1.log", "d/e/2.log", "d/e/f/3.dat", "d/z.log", "d/LICENSE"]
        make_tree(self.outside, structure, folders=["d/e/empty"])
        make_tree(self.game, structure, folders=["d/e/empty"])
        moved = {}
        swap = lambda: moved.setdefault("d", self.replace_with_link(os.path.join(self.game, "d"),
                                                                      os.path.join(self.outside, "d")))
        self.sweep_swapping("1.log", swap)
        # The folders already opened are the original ones, wherever they now are: nothing the
        # sweep still does there can reach the outside copy.
        self.assertTrue(os.path.isdir(moved["d"]))


if __name__ == "__main__":
    unittest.main()
