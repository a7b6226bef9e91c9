"""The sweep, end to end: the real program on real trees."""

import os
import platform
import resource
import shutil
import subprocess
import sys
import unittest

from harness import (AS_ON_WINDOWS, HELPERS, ON_WINDOWS, PROGRAM, SANITIZED, MountNamespace, TreeTestCase, make_tree,
                     needs_wine_guard, run, snapshot, start)

TYPICAL_INSTALLATION = [
    "cache/shader-00.dcache", "cache/shader-01.dcache", "engine.log", "game.exe",
    "shaders/common.psolib", "shaders/world.psolib", "bin/x64/game.dll", "bin/x64/crash.dmp",
    "data/level1.xpak", "data/level1.xpakdata", "data/stats.csv", "LICENSE", "README", "cache.v2/index",
    "manual.pdf", "config/settings.ini", "config/user.dat",
]


class TypicalRun(TreeTestCase):
    def test_listed_and_extensionless_files_go_emptied_folders_go_the_rest_stays(self):
        game = self.folder("game")
        make_tree(game, TYPICAL_INSTALLATION, folders=["empty/deeper", "cache.bin"])
        self.assertSilentSuccess(run(cwd=game))
        self.assertEqual(sorted(snapshot(game)), [
            "bin", "bin/x64", "bin/x64/crash.dmp", "bin/x64/game.dll", "config", "config/settings.ini",
            "game.exe", "manual.pdf"])

    def test_empty_folder_stays_and_nothing_is_printed(self):
        game = self.folder("empty")
        self.assertSilentSuccess(run(cwd=game))
        self.assertTrue(os.path.isdir(game))

    def test_words_on_the_command_line_do_not_choose_the_folder(self):
        game, other = self.folder("game"), self.folder("other")
        make_tree(game, ["a.log"])
        make_tree(other, ["b.log", "c/d.dat"])
        before = snapshot(other)
        self.assertSilentSuccess(run([other, "D:\\Games\\Other", "x"], cwd=game))
        self.assertEqual(snapshot(game), {})
        self.assertEqual(snapshot(other), before)


class Links(TreeTestCase):
    def test_links_are_never_followed_out_of_the_tree(self):
        needs_wine_guard(self)
        game, outside = self.folder("game"), self.folder("outside")
        make_tree(outside, ["precious.log", "nested/deep.dat", "keep.exe"], folders=["empty"])
        os.symlink(outside, os.path.join(game, "logs"))
        os.symlink(os.path.join(outside, "empty"), os.path.join(game, "emptylink"))
        os.symlink(os.path.join(outside, "precious.log"), os.path.join(game, "current.log"))
        os.symlink(os.path.join(self.tmp, "nowhere"), os.path.join(game, "old.log"))
        make_tree(game, ["x.log"])
        before = snapshot(outside)
        self.assertSilentSuccess(run(cwd=game))
        self.assertEqual(snapshot(outside), before)
        left = sorted(snapshot(game))
        if ON_WINDOWS:
            # Wine can only remove a link by removing its target, so links stay there.
            self.assertEqual(left, ["current.log", "emptylink", "logs", "old.log"])
        else:
            # The links themselves go; only the dangling one fails its status query and stays.
            self.assertEqual(left, ["old.log"])


class Attributes(TreeTestCase):
    def test_read_only_and_hidden_files_are_removed_like_any_other(self):
        game = self.folder("game")
        make_tree(game, ["debug.log", ".hidden.log", ".cache/index", "sub/ro.dat", "keep.exe"])
        os.chmod(os.path.join(game, "debug.log"), 0o444)
        os.chmod(os.path.join(game, "sub/ro.dat"), 0o444)
        self.assertSilentSuccess(run(cwd=game))
        self.assertEqual(sorted(snapshot(game)), ["keep.exe"])

    # The other name's mode, and the Samba attribute it may carry (Wine reads the hidden and
    # system attributes from it and rewrites or removes it when it sets attributes).
    OTHER_NAMES = [(0o444, None), (0o000, None), (0o100, None), (0o040, None), (0o400, None),
                   (0o444, b"0x20"), (0o444, b"0x2")]

    def test_a_read_only_file_leaves_its_other_name_exactly_as_it_was(self):
        # Wine can only remove a read-only file by taking the attribute away first, which gives
        # the file its owner's read and write bits, and setting it back takes only the write
        # bits away: so under Wine a read-only file with another name stays, as a file in use.
        for mode, attribute in self.OTHER_NAMES:
            with self.subTest(mode="%04o" % mode, attribute=attribute):
                case = "%04o-%s" % (mode, attribute.decode() if attribute else "none")
                game, outside = self.folder(case + "/game"), self.folder(case + "/outside")
                make_tree(outside, ["shared.log"])
                shared = os.path.join(outside, "shared.log")
                if attribute:
                    try:
                        os.setxattr(shared, "user.DOSATTRIB", attribute)
                    except OSError as refused:
                        self.skipTest("the temporary folders' file system keeps no extended attributes: %s" % refused)
                os.chmod(shared, mode)
                os.link(shared, os.path.join(game, "shared.log"))
                before = snapshot(outside)
                self.assertSilentSuccess(run(cwd=game))
                self.assertEqual(snapshot(outside), before)
                self.assertEqual(os.getxattr(shared, "user.DOSATTRIB") if attribute else None, attribute)
                self.assertEqual(sorted(snapshot(game)), ["shared.log"] if ON_WINDOWS else [])

    def test_a_read_only_file_that_cannot_go_stays_read_only(self):
        # Its mode comes back exactly: under Wine one whose owner may not read it is not tried.
        for mode in (0o444, 0o000, 0o100, 0o040):
            with self.subTest(mode="%04o" % mode):
                game = self.folder("%04o/game" % mode)
                make_tree(game, ["locked/ro.log", "locked/rw.log", "keep.exe"])
                os.chmod(os.path.join(game, "locked/ro.log"), mode)
                locked = os.path.join(game, "locked")
                if not shutil.which("chattr") or subprocess.run(["chattr", "+i", locked], capture_output=True).returncode != 0:
                    self.skipTest("no folder can be made immutable here (needs chattr, root and a file system that keeps "
                                  "the flag)")
                self.addCleanup(subprocess.run, ["chattr", "-i", locked])
                before = snapshot(locked)
                self.assertSilentSuccess(run(cwd=game))
                self.assertEqual(snapshot(locked), before)
                self.assertEqual(sorted(snapshot(game)), ["keep.exe", "locked", "locked/ro.log", "locked/rw.log"])

    def test_hidden_and_system_files_and_folders_are_removed_like_any_other(self):
        # Wine keeps a Unix file's hidden (2) and system (4) attributes in this extended
        # attribute; on Linux it is only an attribute.
        game = self.folder("game")
        make_tree(game, ["boot.dat", "thumbs", "sub/desktop.log", "keep.exe"])
        os.chmod(os.path.join(game, "thumbs"), 0o444)
        try:
            for name, attributes in [("boot.dat", b"0x4"), ("thumbs", b"0x6"), ("sub/desktop.log", b"0x2"),
                                     ("sub", b"0x6"), ("keep.exe", b"0x6")]:
                os.setxattr(os.path.join(game, name), "user.DOSATTRIB", attributes)
        except OSError as refused:
            self.skipTest("the temporary folders' file system keeps no extended attributes: %s" % refused)
        self.assertSilentSuccess(run(cwd=game))
        self.assertEqual(sorted(snapshot(game)), ["keep.exe"])

    def test_non_ascii_names(self):
        game = self.folder("game")
        make_tree(game, ["café.log", "日本語.exe", "データ", "Ωmega/ünïcödé.psolib", "ê/ß.txt"])
        self.assertSilentSuccess(run(cwd=game))
        self.assertEqual(sorted(snapshot(game)), ["ê", "ê/ß.txt", "日本語.exe"])

    @unittest.skipIf(ON_WINDOWS, "a Windows name cannot hold a backslash")
    def test_a_backslash_is_part_of_a_linux_name(self):
        # Programs run under Wine leave such names behind when they build paths by hand.
        game = self.folder("game")
        make_tree(game, ["a.txt\\b", "a\\b.log", "x\\y", "saves\\slot1.sav", "saves\\slot1.dat", "cfg.d\\x/index",
                         "keep.ini\\/notes.txt"])
        self.assertSilentSuccess(run(cwd=game))
        self.assertEqual(sorted(snapshot(game)), ["a.txt\\b", "keep.ini\\", "keep.ini\\/notes.txt", "saves\\slot1.sav"])


class Depth(TreeTestCase):
    def test_paths_beyond_260_characters(self):
        game = self.folder("game")
        long_folder = "/".join(["a-rather-long-folder-name-%02d" % i for i in range(12)])  # > 330 characters
        make_tree(game, [long_folder + "/cache.bin", long_folder + "/notes", "k/" + long_folder + "/keep.exe",
                         "k/" + long_folder + "/drop.log"])
        self.assertSilentSuccess(run(cwd=game))
        left = snapshot(game)
        self.assertEqual(sorted(p for p in left if left[p] != "dir"), ["k/" + long_folder + "/keep.exe"])
        self.assertNotIn("a-rather-long-folder-name-00", left)

    def test_a_working_directory_beyond_300_characters(self):
        start = os.path.join(self.folder("game"), *["a-long-working-directory-%02d" % i for i in range(12)])
        make_tree(start, ["drop.log", "sub/drop.dat", "keep.exe"])
        self.assertGreater(len(start), 300)
        if not ON_WINDOWS:
            self.assertSilentSuccess(run(cwd=start))
            self.assertEqual(sorted(snapshot(start)), ["keep.exe"])
            return
        # Wine cannot enter a folder this long and starts the program in its Windows folder
        # instead: the program refuses the folder it was started in, named by its Linux path,
        # says why, and sweeps nothing at all, neither there nor in the Windows folder.
        needs_wine_guard(self, "the refusal names the Linux folder Wine could not enter")
        windows = os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows")
        before, tree_before = sorted(snapshot(windows)), snapshot(start)
        result = run(cwd=start)
        self.assertEqual((result.status, result.stdout), (1, b""))
        refusal = ("Error: refusing to sweep %s: it is a folder whose path is too long for Wine to start a program "
                   "in\n" % start).encode()
        self.assertTrue(result.stderr.endswith(refusal), result.stderr)
        self.assertIn(b"starting in the Windows directory", result.stderr[:-len(refusal)])  # Wine's own words
        self.assertEqual(sorted(snapshot(windows)), before)
        self.assertEqual(snapshot(start), tree_before)

    def test_a_tree_as_deep_as_the_host_allows(self):
        # The native program goes well past the kernel's 4096-byte path limit, also when it has
        # far fewer descriptors than levels. Wine resolves every element of a path on each call,
        # so its time grows steeply with depth; there the tree goes far past the classic
        # 260-character limit and stops at 300 levels.
        depth = 300 if ON_WINDOWS else 3000
        limits = [None] if ON_WINDOWS else [None, 64]
        for limit in limits:
            with self.subTest(descriptors=limit or "as many as the host gives"):
                game = self.folder("game-%s" % limit)
                self.sweep_deep_tree(game, depth, lambda: limit and resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit)))

    def sweep_deep_tree(self, game, depth, preexec_fn):
        fd = os.open(game, os.O_RDONLY)
        for level in range(depth):
            if level == depth // 2:
                os.close(os.open("keep.exe", os.O_CREAT | os.O_WRONLY, dir_fd=fd))
            if not ON_WINDOWS:  # done after the level below: the sweep must get back to each level
                os.close(os.open("level.log", os.O_CREAT | os.O_WRONLY, dir_fd=fd))
            os.mkdir("d", dir_fd=fd)
            deeper = os.open("d", os.O_RDONLY, dir_fd=fd)
            os.close(fd)
            fd = deeper
        os.close(os.open("bottom.log", os.O_CREAT | os.O_WRONLY, dir_fd=fd))
        os.close(fd)
        self.assertSilentSuccess(run(cwd=game, preexec_fn=None if ON_WINDOWS else preexec_fn))
        fd, levels = os.open(game, os.O_RDONLY), 0
        while "d" in os.listdir(fd):
            self.assertNotIn("level.log", os.listdir(fd))
            deeper = os.open("d", os.O_RDONLY, dir_fd=fd)
            os.close(fd)
            fd, levels = deeper, levels + 1
        self.assertEqual(os.listdir(fd), ["keep.exe"])
        os.close(fd)
        self.assertEqual(levels, depth // 2)


class NamesWindowsPathsWouldChange(TreeTestCase):
    """Names that Win32 path handling trims, turns into devices or refuses: each reaches the
    system exactly as it was listed, and is judged by that name."""

    def test_trailing_dots_and_spaces_and_device_names_are_plain_names(self):
        game = self.folder("game")
        selected = ["config ", "NUL", "con", "Aux", "aux.log", "nul.tar.log", "COM9.log", "CONOUT$", "notes .dat",
                    "cache./x.log", "cache./deeper./y.dat", "spaced /x.log", "spaced /deeper. /y.bin", "sub/con/a.log", "sub/NUL/b.bin", "sub/LPT1"]
        kept = ["con.exe", "NUL.txt", "config .exe", "report. ", "cache/keep.exe", "cache/drop.", "sub/keep.exe"]
        make_tree(game, selected + kept)
        self.assertSilentSuccess(run(cwd=game))
        left = snapshot(game)
        self.assertEqual(sorted(p for p in left if left[p] != "dir"), sorted(kept))
        self.assertEqual(sorted(p for p in left if left[p] == "dir"), ["cache", "sub"])

    def test_characters_windows_forbids_are_judged_by_the_listed_name(self):
        # Wine lists such Unix names as they are and reaches them through their short names;
        # it gives a name holding a control character none, so there that one cannot go. A
        # colon near the start stays in Wine's short name, which then reaches nothing, while
        # the listed name itself does.
        game = self.folder("game")
        selected = ["what?", "a*b.log", "<lt>.dat", 'say "hi"', "time:12.log", "q?dir/y.log", "q?dir/in|ner/z.bin",
                    "pipe|dir/gone", "a:b", "x:y.dat", "z:", "d:x/inner.log"]
        kept = ["pipe|x.exe", "star*.txt", "pipe|dir/keep?.exe", "k:eep.exe"] + (["tab\tname"] if ON_WINDOWS else [])
        if AS_ON_WINDOWS:
            # Windows reaches such a name only through its short name (and no Windows name
            # holds a colon): those whose short name keeps the colon stay.
            colon_kept = ["a:b", "x:y.dat", "z:", "d:x/inner.log"]
            selected = [name for name in selected if name not in colon_kept]
            kept += colon_kept
        make_tree(game, selected + kept + ([] if ON_WINDOWS else ["tab\tname"]))
        self.assertSilentSuccess(run(cwd=game))
        left = snapshot(game)
        self.assertEqual(sorted(p for p in left if left[p] != "dir"), sorted(kept))
        self.assertEqual(sorted(p for p in left if left[p] == "dir"), ["d:x", "pipe|dir"] if AS_ON_WINDOWS else ["pipe|dir"])


class NamesWineResolvesAlike(TreeTestCase):
    """Names Wine writes differently in the resolved name of an open entry: every element but
    the last loses one trailing dot, the last loses all its dots and spaces, and bytes that are
    not UTF-8 all read as U+FFFD. What Wine reaches and the guard can prove is the entry listed
    goes; a link stays under Wine (it would remove its target) and goes itself on Linux. The
    folder around the tree, an outside folder beside it, is hashed before and after."""

    # name, files, folders, links (name -> target, relative to the game folder or the outer
    # one), what is left under Wine, what is left on Linux (None: the same).
    CASES = [
        ("folders ending in two or more dots", ["two../in/a.log", "two../in/b", "two../keep.exe",
                                                "three.../in/deeper./c.dat", "one./in/d.log"], [], {},
         ["two..", "two../keep.exe"], None),
        ("inner elements keep their spaces", ["sp ./in/h", "a. ./in/x.log", "b .../y.bin"], [], {}, [], None),
        ("names made only of dots or spaces", ["  ", "   ", ".../in/e.log", "..../deep/f.bin", ". ./in/g.log",
                                              "... ./h.dat", "....."], [".. ./empty"], {}, ["....."], None),
        ("siblings differing only in a byte that is not UTF-8", ["n\udcff1", "n\udcfe1", "m\udcff.log"], [], {},
         [], None),
        ("a link named like a trimmed sibling", ["cfg.", "save. ", "dots/...", "dots/keep.exe"], [],
         {"cfg": "cfg.", "cfg ": "cfg.", "save": "save. ", "dots/  ": "...", "dots/. .": "keep.exe"},
         ["cfg", "cfg ", "cfg.", "dots", "dots/  ", "dots/. .", "dots/...", "dots/keep.exe", "save", "save. "],
         ["cfg.", "dots", "dots/. .", "dots/...", "dots/keep.exe", "save. "]),
        ("a link out of the tree inside a dotted folder", ["two../keep.exe", "two../in/x.log"], [],
         {"two../a.log": "../../outside/precious.log", "two../in/b": "../../../outside/LICENSE", "two.": "../outside",
          "...": "../outside/deep"},
         ["...", "two.", "two..", "two../a.log", "two../in", "two../in/b", "two../keep.exe"],
         ["...", "two.", "two..", "two../keep.exe"]),
        ("a dotted folder beside the one whose name it resolves to", ["x./in/a.log", "x/in/keep.exe", "x/in/b.log",
                                                                     "x../in/c.dat", "x../in/keep.exe"], [], {},
         ["x", "x..", "x../in", "x../in/keep.exe", "x/in", "x/in/keep.exe"], None),
    ]

    def test_what_wine_reaches_and_the_guard_proves_goes_and_the_rest_stays(self):
        for name, files, folders, links, wine_left, linux_left in self.CASES:
            with self.subTest(name):
                if links:
                    needs_wine_guard(self)
                outer = self.folder(name.replace(" ", "-"))
                make_tree(os.path.join(outer, "outside"), ["precious.log", "LICENSE", "deep/x.dat", "keep.exe"])
                game = os.path.join(outer, "game")
                make_tree(game, files, folders)
                for link, target in links.items():
                    os.symlink(target, os.path.join(game, link))
                before = snapshot(os.path.join(outer, "outside"))
                self.assertSilentSuccess(run(cwd=game, timeout=60))
                self.assertEqual(snapshot(os.path.join(outer, "outside")), before)
                self.assertEqual(sorted(snapshot(game)), sorted(wine_left if ON_WINDOWS or linux_left is None else linux_left))

    @unittest.skipUnless(ON_WINDOWS, "Linux reaches every name")
    def test_of_siblings_differing_only_in_a_byte_that_is_not_utf8_wine_reaches_one(self):
        # Both list as "m\ufffd"; Wine opens the first of them every time, which holds a file
        # that stays, so the other is never reached.
        game = self.folder("game")
        make_tree(game, ["m\udcff/keep.exe", "m\udcff/x.log", "m\udcfe/keep.exe", "m\udcfe/y.log"])
        self.assertSilentSuccess(run(cwd=game, timeout=60))
        left = sorted(snapshot(game))
        self.assertIn(left, [sorted(["m\udcff", "m\udcff/keep.exe", "m\udcfe", "m\udcfe/keep.exe", log])
                             for log in ("m\udcff/x.log", "m\udcfe/y.log")])

    def test_links_into_a_sibling_of_the_start_differing_in_a_byte_that_is_not_utf8_reach_nothing(self):
        # Wine writes the start and its sibling differing only in such a byte alike (U+FFFD), so
        # a link into the sibling resolves like an entry of the tree. Under Wine such a start is
        # refused (and were it not, nothing below it could pass the guard); Linux removes the
        # links.
        needs_wine_guard(self, "the refusal of such a start is Wine's part")
        beside = self.folder("gam\udcff")
        make_tree(beside, ["precious.log"], folders=["empty"])
        game = self.folder("gam\udcfe")
        make_tree(game, ["a.log", "keep.exe"])
        for name in ["precious.log", "empty"]:
            os.symlink("../gam\udcff/" + name, os.path.join(game, name))
        before = snapshot(beside)
        result = run(cwd=game, timeout=60)
        if ON_WINDOWS:
            self.assertEqual((result.status, result.stdout), (1, b""))
            self.assertTrue(result.stderr.startswith(b"Error: refusing to sweep ") and result.stderr.endswith(
                b": it is a folder Wine may not tell apart from another one (a name on its path is not UTF-8, or a "
                b"folder on it cannot be listed)\n"), result.stderr)
        else:
            self.assertSilentSuccess(result)
        self.assertEqual(snapshot(beside), before)
        self.assertEqual(sorted(snapshot(game)), ["a.log", "empty", "keep.exe", "precious.log"] if ON_WINDOWS else ["keep.exe"])


@unittest.skipUnless(ON_WINDOWS, "only Wine lists a Unix name holding a backslash to a Windows program")
class NamesHoldingSeparators(TreeTestCase):
    """A Unix name such as "..\\README" reads as a path to the system: it must never lead out of
    the tree. The folder around the tree is hashed before and after."""

    def sweep_inside(self, outer_files, tree_files, tree_folders=()):
        outer = self.folder("outer")
        make_tree(outer, outer_files)
        game = os.path.join(outer, "game")
        make_tree(game, tree_files + ["a.log", "keep.exe", "sub/x.dat"], folders=tree_folders)
        before = {p: v for p, v in snapshot(outer).items() if not p.startswith("game")}
        self.assertSilentSuccess(run(cwd=game, timeout=60))  # never endless
        self.assertEqual({p: v for p, v in snapshot(outer).items() if not p.startswith("game")}, before)
        return sorted(snapshot(game))

    def test_files_named_into_the_parent_folder_stay_and_the_parent_is_untouched(self):
        weird = ["..\\README", "..\\save.dat", "..\\sub\\LICENSE"]
        left = self.sweep_inside(["README", "save.dat", "sub/LICENSE"], weird)
        self.assertEqual(left, sorted(["keep.exe"] + weird))

    def test_a_folder_named_into_a_sibling_is_neither_entered_nor_removed(self):
        weird = "x\\..\\..\\saves"
        left = self.sweep_inside(["saves/slot.dat", "saves/deep/x.log", "saves/notes"], [weird + "/inner.log"])
        self.assertEqual(left, sorted(["keep.exe", weird, weird + "/inner.log"]))

    def test_a_folder_named_as_its_own_parent_ends_promptly_and_leads_nowhere(self):
        weird = ".\\.."
        left = self.sweep_inside(["README", "up.log", "up/deep.dat"], [weird + "/inner.log"], tree_folders=[weird + "/empty"])
        self.assertEqual(left, sorted(["keep.exe", weird, weird + "/empty", weird + "/inner.log"]))


@unittest.skipIf(ON_WINDOWS, "Wine runs as the user who started it and sees no Unix rights")
class UnlistableFolder(TreeTestCase):
    def test_a_folder_that_cannot_be_listed_keeps_its_contents(self):
        # Run as an unprivileged user: root can list any folder.
        if os.geteuid() == 0 and not shutil.which("setpriv"):
            self.skipTest("running as root without setpriv to drop privileges")
        os.chmod(self.tmp, 0o755)
        game = self.folder("game")
        make_tree(game, ["a.log", "keep.exe", "locked/secret.log", "locked/inner/x.dat", "open/b.dat"])
        for folder, dirs, files in os.walk(game):
            os.chmod(folder, 0o777)
            for name in files:
                os.chmod(os.path.join(folder, name), 0o666)
        os.chmod(os.path.join(game, "locked"), 0o000)
        program = shutil.copy(PROGRAM, os.path.join(self.tmp, "tarnSweep"))
        os.chmod(program, 0o755)
        if os.geteuid() == 0:
            result = run(["--reuid=65534", "--regid=65534", "--clear-groups", program], cwd=game, program="setpriv")
        else:
            result = run(cwd=game, program=program)
        self.assertSilentSuccess(result)
        os.chmod(os.path.join(game, "locked"), 0o755)
        self.assertEqual(sorted(snapshot(game)),
                         ["keep.exe", "locked", "locked/inner", "locked/inner/x.dat", "locked/secret.log"])


@unittest.skipUnless(ON_WINDOWS, "sharing modes are a Windows matter")
class FileInUse(TreeTestCase):
    def test_a_file_held_open_without_sharing_stays_and_the_rest_goes(self):
        game = self.folder("game")
        make_tree(game, ["in-use.log", "other.log", "sub/a.dat"])
        holder, said = self.held_open(os.path.join(game, "in-use.log"))
        try:
            self.assertEqual(said, b"held\n")
            self.assertSilentSuccess(run(cwd=game))
        finally:
            holder.stdin.close()
            holder.wait(timeout=60)
        self.assertEqual(sorted(snapshot(game)), ["in-use.log"])

    @staticmethod
    def held_open(path):
        """The holder of path, running, and its first line; started once more when Wine failed
        to start it (it ended with status 1 and no word)."""
        for attempt in range(2):
            holder = start(HELPERS["hold_open"], [path], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            said = holder.stdout.readline()
            if said or attempt or holder.wait(timeout=60) != 1:
                return holder, said
            print("test_sweep: Wine did not start hold_open; starting it once more", file=sys.stderr)


@unittest.skipIf(ON_WINDOWS, "mounts inside the tree are a Linux matter")
class Mounts(TreeTestCase):
    """A folder with another file system, or a bind mount, on it is never entered: it stays,
    as what is mounted there does. Everything runs inside a private mount namespace."""

    def test_a_mounted_folder_is_not_entered(self):
        bind = lambda source: ["--bind", source]
        tmpfs = lambda source: ["-t", "tmpfs", "tarnsweep-test"]
        # Where openat2 and statx are refused (kernels before 5.8, some sandboxes), the mount each
        # open folder lies on is what the kernel reports for its descriptor.
        # Where /proc is not there either, the file handle of each open folder tells its mount.
        refused = [HELPERS.get("refusing_calls"), "openat2,statx"]
        without_proc = ["unshare", "--mount", "sh", "-c", 'mount -t tmpfs none /proc && exec "$@"', "sh"]
        cases = [  # what is mounted on game/saves, how, and the command that sweeps
            ("a bind mount of a folder of the same file system", bind, [PROGRAM]),
            ("another file system", tmpfs, [PROGRAM]),
            ("a bind mount, with openat2 and statx refused", bind, refused + [PROGRAM]),
            ("another file system, with openat2 and statx refused", tmpfs, refused + [PROGRAM]),
            ("a bind mount, with openat2 and statx refused and no /proc", bind, without_proc + refused + [PROGRAM]),
            ("another file system, with openat2 and statx refused and no /proc", tmpfs, without_proc + refused + [PROGRAM]),
        ]
        for case, how, sweep in cases:
            with self.subTest(case):
                if sweep[0] != PROGRAM and platform.machine() != "x86_64":
                    self.skipTest("the filter that refuses calls is written for x86-64")
                if sweep[0] == "unshare" and SANITIZED:
                    self.skipTest("the sanitizers' runtime needs /proc")
                self.game, source = self.folder(case + "/game"), self.folder(case + "/source")
                make_tree(self.game, ["a.log", "keep.exe", "saves/hidden.log", "z/slot.dat", "z/more/x.log"])
                make_tree(source, ["slot.dat", "more/x.log", "LICENSE"])
                before = snapshot(source)
                namespace = MountNamespace(self)
                namespace.mount(*how(source), os.path.join(self.game, "saves"))
                make_tree_inside = 'cd "$1" && mkdir -p more && touch slot.dat more/x.log'
                self.assertEqual(namespace.run(["sh", "-c", make_tree_inside, "sh", os.path.join(self.game, "saves")]).status, 0)
                mounted = namespace.snapshot(os.path.join(self.game, "saves"))
                self.assertSilentSuccess(namespace.run(sweep, wd=self.game))
                self.assertEqual(namespace.snapshot(os.path.join(self.game, "saves")), mounted)
                namespace.close()
                self.assertEqual(snapshot(source), before)
                # The mount point itself cannot go while mounted; the folder it covered is untouched.
                self.assertEqual(sorted(snapshot(self.game)), ["keep.exe", "saves", "saves/hidden.log"])


@unittest.skipIf(ON_WINDOWS, "Wine runs as the user who started it and sees no Unix rights")
class StartBelowAnUnsearchableFolder(TreeTestCase):
    def test_the_start_is_swept_though_its_path_cannot_be_followed(self):
        # The user stands in a folder whose ancestors it may not search; the sweep starts from
        # the folder it stands in, never from its path.
        if os.geteuid() != 0 or not shutil.which("setpriv"):
            self.skipTest("needs root with setpriv, to stand in a folder an unprivileged user cannot reach by path")
        os.chmod(self.tmp, 0o755)
        program = shutil.copy(PROGRAM, os.path.join(self.tmp, "tarnSweep"))
        os.chmod(program, 0o755)
        locked = self.folder("locked")
        game = self.folder("locked/game")
        make_tree(game, ["a.log", "keep.exe", "sub/b.dat"])
        for folder, dirs, files in os.walk(game):
            for name in [folder] + [os.path.join(folder, f) for f in files]:
                os.chown(name, 65534, 65534)
        os.chmod(locked, 0o700)
        result = run(["--reuid=65534", "--regid=65534", "--clear-groups", program], cwd=game, program="setpriv")
        self.assertSilentSuccess(result)
        self.assertEqual(sorted(snapshot(game)), ["keep.exe"])


@unittest.skipIf(ON_WINDOWS, "mounts inside the tree are a Linux matter")
class FileSystemWithoutEntryTypes(TreeTestCase):
    """Where listings do not tell an entry's type (ext4 without its filetype feature), each
    entry's own status does: folders are entered, links never followed."""

    def test_the_sweep_is_the_same(self):
        namespace = MountNamespace(self)
        outside = self.folder("outside")
        make_tree(outside, ["precious.log", "nested/deep.dat"])
        before = snapshot(outside)
        mounted = os.path.join(self.tmp, "mounted")
        namespace.mount_fresh_ext4(mounted, "^filetype", "^has_journal")
        game = os.path.join(mounted, "game")
        build = ('mkdir -p "$1/sub/deeper" "$1/empty" "$1/kept" && touch "$1/a.log" "$1/sub/b.dat" "$1/sub/deeper/c" '
                 '"$1/kept/game.exe" && ln -s "$2" "$1/logs"')
        self.assertEqual(namespace.run(["sh", "-c", build, "sh", game, outside]).status, 0)
        self.assertSilentSuccess(namespace.run([PROGRAM], wd=game))
        self.assertEqual(sorted(namespace.snapshot(game)), ["kept", "kept/game.exe"])
        self.assertEqual(snapshot(outside), before)


if __name__ == "__main__":
    unittest.main()
