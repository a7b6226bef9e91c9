"""Another process changes the tree during a sweep: the sweep must never be carried outside it.

The sweep runs through the real platform layer (the helper sweep_pausing) and stands still
right after it has removed a chosen file; the test swaps an entry of the tree for a link in
that moment and lets it go on. No sleeps, no timing: the swap always lands between the same two
calls. Every outside tree is hashed before and after."""

import os
import platform
import resource
import shutil
import subprocess
import unittest

from harness import (HELPERS, ON_WINDOWS, PROGRAM, MountNamespace, TreeTestCase, go_on_after_pause, make_tree, snapshot,
                     start, write)


class PausedSweep(TreeTestCase):
    def setUp(self):
        super().setUp()
        self.game, self.outside = self.folder("game"), self.folder("outside")

    def sweep_swapping(self, trigger, swap, within=None, preexec_fn=None, wrapper=()):
        """Sweeps the game folder, calling swap() once the file named trigger has been removed;
        checks that the outside is exactly as it was, and returns what is left in the game.
        within, a MountNamespace, runs the sweep inside it; wrapper, a command line, runs it."""
        before = snapshot(self.outside)
        words = list(wrapper) + [HELPERS["sweep_pausing"], trigger]
        if within is not None:
            words = within.command(words, wd=self.game)
        # Inside a namespace the game is looked up there: it may not be on the machine's side at all.
        sweep = start(words[0], words[1:], cwd=self.game if within is None else self.tmp, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                      preexec_fn=preexec_fn)
        go_on_after_pause(self, sweep, swap)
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

    LEVELS = ["a%02d" % i for i in range(1, 13)]

    def chain_on_fresh_ext4(self, name):
        """A namespace with a fresh ext4 file system mounted at name, holding game/a01/.../a12/x.log,
        game/a01/y.log, game/a01/a02/a03/z.log and an empty folder elsewhere; the folders made
        first, so that a03's inode is the lowest one set free once it and the files are gone."""
        namespace = MountNamespace(self)
        mounted = os.path.join(self.tmp, name)
        namespace.mount_fresh_ext4(mounted)
        self.game, elsewhere = os.path.join(mounted, "game"), os.path.join(mounted, "elsewhere")
        build = 'mkdir -p "$1/$2" "$3" && touch "$1/$2/x.log" "$1/a01/y.log" "$1/a01/a02/a03/z.log"'
        self.assertEqual(namespace.run(["sh", "-c", build, "sh", self.game, "/".join(self.LEVELS), elsewhere]).status, 0)
        return namespace, elsewhere

    def test_a_new_folder_given_its_inode_number_is_not_taken_for_it(self):
        # 12 levels on a fresh ext4 file system under 6 descriptors: a03 is closed long before the
        # sweep reaches a12. Meanwhile a03 is emptied and deleted, a new folder outside takes its
        # inode number (ext4 hands it out again at once) and a04 is moved into it. ".." from a04
        # then leads to a folder with a03's device and inode: the z.log made there, named like the
        # entry a03 still had to see to, must stay.
        replace = ('cd "$1/a01/a02" && old=$(stat -c %i a03) && mv a03/a04 "$2/../aside" && rm a03/z.log && rmdir a03 && '
                   'mkdir "$2/new" && mv "$2/../aside" "$2/new/a04" && echo precious > "$2/new/z.log" && '
                   'echo "$old $(stat -c %i "$2/new")"')
        limit = lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (6, 6))
        cases = [  # the calls refused, and so what tells the folders apart
            ("", "its handle and its birth"),
            ("name_to_handle_at", "its birth alone"),
            ("openat2,statx", "its handle alone"),
        ]
        for refused, told_by in cases:
            with self.subTest(told_by):
                if refused and platform.machine() != "x86_64":
                    self.skipTest("the filter that refuses calls is written for x86-64")
                namespace, elsewhere = self.chain_on_fresh_ext4("image-" + refused)
                swapped = {}

                def swap():
                    done = namespace.run(["sh", "-c", replace, "sh", self.game, elsewhere])
                    self.assertEqual(done.status, 0, done.stderr)
                    old, new = done.stdout.split()
                    self.assertEqual(old, new, "the new folder must get the deleted folder's inode number")
                    swapped.update(namespace.snapshot(elsewhere))

                wrapper = [HELPERS["refusing_calls"], refused] if refused else []
                self.sweep_swapping("x.log", swap, within=namespace, preexec_fn=limit, wrapper=wrapper)
                # a04 was the folder it had been, so the sweep went on in it wherever it was;
                # nothing more was done in its new parent.
                untouched = {path: what for path, what in swapped.items() if not path.startswith("new/a04/")}
                self.assertEqual(namespace.snapshot(elsewhere), untouched)
                self.assertIn("new/z.log", untouched)
                # Nor above: what a01 still held after a02 is out of reach too.
                self.assertEqual(sorted(namespace.snapshot(self.game)), ["a01", "a01/a02", "a01/y.log"])
                namespace.close()

    @unittest.skipUnless(platform.machine() == "x86_64", "the filter that refuses calls is written for x86-64")
    def test_a_folder_that_could_not_be_told_again_is_never_closed(self):
        # Without file handles and birth times a closed folder could not be told from a new one
        # given its inode number, so none is closed: with 6 descriptors the sweep goes only as
        # deep as it can hold folders open (here a01, beside what reads the mounts), and what
        # lies deeper stays.
        namespace, _ = self.chain_on_fresh_ext4("image")
        before = namespace.snapshot(self.game)
        limit = lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (6, 6))
        words = namespace.command([HELPERS["refusing_calls"], "name_to_handle_at,statx", PROGRAM], wd=self.game)
        done = subprocess.run(words, capture_output=True, timeout=120, preexec_fn=limit)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"", b""))
        del before["a01/y.log"]
        self.assertEqual(namespace.snapshot(self.game), before)


if __name__ == "__main__":
    unittest.main()
