"""Another process changes the tree during a sweep: the sweep must never be carried outside it.

The sweep runs through the real platform layer (the helper sweep_pausing) and stands still
right after it has removed a chosen file; the test swaps an entry of the tree for a link in
that moment and lets it go on. No sleeps, no timing: the swap always lands between the same two
calls. Every outside tree is hashed before and after."""

import os
import resource
import shutil
import subprocess
import unittest

from harness import HELPERS, ON_WINDOWS, MountNamespace, TreeTestCase, make_tree, snapshot, start, write


class PausedSweep(TreeTestCase):
    def setUp(self):
        super().setUp()
        self.game, self.outside = self.folder("game"), self.folder("outside")

    def sweep_swapping(self, trigger, swap, within=None, preexec_fn=None):
        """Sweeps the game folder, calling swap() once the file named trigger has been removed;
        checks that the outside is exactly as it was, and returns what is left in the game.
        within, a MountNamespace, runs the sweep inside it."""
        before = snapshot(self.outside)
        words = [HELPERS["sweep_pausing"], trigger]
        if within is not None:
            words = within.command(words, wd=self.game)
        sweep = start(words[0], words[1:], cwd=self.game, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                      preexec_fn=preexec_fn)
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


class SwappedDuringTheSweep(PausedSweep):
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


class FinishedFolderSwappedBeforeItIsRemoved(PausedSweep):
    def test_what_takes_its_place_was_never_judged_and_stays(self):
        # The folder was judged a folder when its parent was listed: only a folder may go by that
        # judgement, never a file the rule keeps (.txt) nor one it was never asked about.
        for name in ["saves.txt", "cache"]:
            with self.subTest(name=name):
                folder = os.path.join(self.game, name)
                make_tree(self.game, [name + "/x.log"])
                swapped = {}

                def swap():
                    os.rmdir(folder)
                    write(folder, b"the user's own notes")
                    swapped.update(snapshot(self.game))

                self.assertEqual(self.sweep_swapping("x.log", swap), swapped)
                self.assertEqual(sorted(swapped), [name])
                os.remove(folder)


@unittest.skipIf(ON_WINDOWS, "the starting folder of the Windows program has its own tests")
class StartingFolderChangedDuringTheSweep(PausedSweep):
    """The sweep works in the folder it was started in, wherever that folder goes meanwhile;
    whatever takes its path is left alone. The game's folder c is entered and left before the
    files after it, so the start is needed again after the change."""

    TREE = ["a.log", "c/x.log", "d.log", "e/y.log"]
    LOOKALIKE = ["d.log", "e/y.log", "keep.exe"]

    def test_a_file_system_mounted_over_its_path(self):
        namespace = MountNamespace(self)
        make_tree(self.game, self.TREE)
        lookalike = {}

        def mount_over():
            namespace.mount("-t", "tmpfs", "tarnsweep-test", self.game)
            self.assertEqual(namespace.run(["sh", "-c", 'cd "$1" && mkdir e && touch d.log e/y.log keep.exe', "sh",
                                            self.game]).status, 0)
            lookalike.update(namespace.snapshot(self.game))

        self.assertEqual(self.sweep_swapping("a.log", mount_over, within=namespace), {})
        self.assertEqual(sorted(lookalike), ["d.log", "e", "e/y.log", "keep.exe"])
        self.assertEqual(namespace.snapshot(self.game), lookalike)

    def test_renamed_and_another_folder_put_in_its_place(self):
        make_tree(self.game, self.TREE)
        renamed = os.path.join(self.tmp, "renamed")
        lookalike = {}

        def rename():
            os.rename(self.game, renamed)
            make_tree(self.game, self.LOOKALIKE)
            lookalike.update(snapshot(self.game))

        self.assertEqual(self.sweep_swapping("a.log", rename), lookalike)
        self.assertEqual(snapshot(renamed), {})  # swept, and kept: it is still the working directory


@unittest.skipIf(ON_WINDOWS, "descriptor limits are a Linux matter")
class FarAncestorMovedWhileClosed(PausedSweep):
    def test_it_is_never_sought_by_its_old_path_or_through_its_new_place(self):
        # With 64 descriptors the sweep cannot hold 200 levels open: the far ancestors are
        # closed, and reopened through ".." on the way back. Level 10 is moved into another
        # folder holding a z.log meanwhile: what ".." now leads to is not the folder that was
        # closed, so nothing more is done there nor above, by any name.
        levels = ["a%03d" % i for i in range(200)]
        make_tree(self.game, ["/".join(levels) + "/x.log"] + ["/".join(levels[:i + 1]) + "/z.log" for i in range(200)])
        elsewhere = self.folder("elsewhere")
        make_tree(elsewhere, ["z.log"])
        trap = snapshot(elsewhere)
        limit = lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (64, 64))
        left = self.sweep_swapping("x.log", lambda: os.rename(os.path.join(self.game, *levels[:11]),
                                                              os.path.join(elsewhere, levels[10])), preexec_fn=limit)
        self.assertEqual(sorted(left), sorted(["/".join(levels[:i + 1]) for i in range(10)] +
                                              ["/".join(levels[:i + 1]) + "/z.log" for i in range(10)]))
        # Below the moved folder the sweep went on in the folders it held, as anywhere else.
        self.assertEqual(snapshot(elsewhere), {**trap, levels[10]: "dir"})


if __name__ == "__main__":
    unittest.main()
