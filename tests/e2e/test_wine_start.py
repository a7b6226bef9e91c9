"""Under Wine the program sweeps the folder its Linux process stands in, or nothing. Wine turns
the Linux working directory into Windows text and looks that text up again; where the text names
another folder, or the folder is swapped while the program starts, the program refuses with one
line and status 1 and touches nothing. Folders are made on the Linux side."""

import os
import shutil
import subprocess
import unittest

from harness import (HELPERS, ON_WINDOWS, PROGRAM, MountNamespace, OwnWineServer, Result, TreeTestCase, go_on_after_pause,
                     make_tree, run, snapshot)

NOT_THE_START = "not the folder the program was started in (Wine names another folder)"
LOOKALIKE = ("a folder Wine cannot tell apart from another one (a folder on its path has a sibling whose name ends in "
             "one more dot)")
HERE = os.path.dirname(os.path.abspath(__file__))


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def refusal(path, reason):
    return ("Error: refusing to sweep %s: it is %s\n" % (path, reason)).encode()


def without_locale(environment):
    """The environment of a bare launcher: no locale variable at all, so the POSIX locale."""
    return {name: value for name, value in environment.items() if name != "LANG" and not name.startswith("LC_")}


def run_bare(cwd):
    """Runs the program under Wine as a bare launcher would start it: in the POSIX locale."""
    wine = shutil.which("wine64") or shutil.which("wine") or "/usr/lib/wine/wine64"
    environment = without_locale(dict(os.environ, WINEDEBUG="-all",
                                      WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"))
    done = subprocess.run([wine, PROGRAM], cwd=cwd, env=environment, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=120)
    return Result(done.returncode, done.stdout, done.stderr)


@unittest.skipUnless(ON_WINDOWS, "only Wine looks the working directory up by a text of its own")
class WineNamesAnotherFolder(TreeTestCase):
    # Where the program is started, and the folder Wine's text names instead ("" the top).
    CASES = [
        ("game.", "game"),
        ("game ", "game"),
        ("game./sub", "game/sub"),
        ("x\\..", ""),
        ("a/x\\..\\..", ""),
    ]
    FOLDERS = ["game", "game.", "game ", "game/sub", "game./sub", "x\\..", "a/x\\..\\.."]

    def setUp(self):
        super().setUp()
        self.top = self.folder("top")
        make_tree(self.top, ["top.log"] + [folder + "/a.log" for folder in self.FOLDERS])

    def assertRefusedUntouched(self, start, named, runner=run):
        before = snapshot(self.top)
        result = runner(cwd=os.path.join(self.top, start))
        shown = windows_path(os.path.join(self.top, named) if named else self.top)
        self.assertEqual((result.status, result.stdout, result.stderr), (1, b"", refusal(shown, NOT_THE_START)))
        self.assertEqual(snapshot(self.top), before)

    def test_a_start_whose_text_names_another_folder_is_refused(self):
        for start, named in self.CASES:
            with self.subTest(start=start):
                self.assertRefusedUntouched(start, named)

    def test_in_the_posix_locale_a_name_beyond_ascii_names_another_folder(self):
        # Wine reads each byte beyond ASCII without its top bit: "café" is read as "cafC)".
        make_tree(self.top, ["café/a.log", "cafC)/a.log"])
        self.assertRefusedUntouched("café", "cafC)", runner=run_bare)

    def test_a_start_beside_or_below_a_folder_wine_names_alike_is_refused(self):
        # Wine writes "top/game./a.log" as it writes "top/game/a.log": a link in the tree to the
        # one outside would pass for the tree's own file. So "game" beside "game." is refused,
        # and so is every folder below it, and a folder below "lib" beside "lib.".
        make_tree(self.top, ["lib/game/a.log", "lib./game/a.log"])
        os.symlink("../game./a.log", os.path.join(self.top, "game", "b.log"))
        for start in ("game", "game/sub", "lib/game"):
            with self.subTest(start=start):
                before = snapshot(self.top)
                result = run(cwd=os.path.join(self.top, start))
                self.assertEqual(result, Result(1, b"", refusal(windows_path(os.path.join(self.top, start)), LOOKALIKE)))
                self.assertEqual(snapshot(self.top), before)

    def test_a_start_wine_names_rightly_is_swept(self):
        # Siblings that differ otherwise ("solo" beside "solo x", "solo.." and "solo .") read
        # apart in every path.
        make_tree(self.top, ["café/a.log", "café/keep.exe", "cafC)/a.log", "solo/a.log", "solo/sub/a.log", "solo x/a.log",
                             "solo../a.log", "solo ./a.log"])
        for start, removed in (("solo", ["solo/a.log", "solo/sub/a.log", "solo/sub"]), ("café", ["café/a.log"])):
            with self.subTest(start=start):
                before = snapshot(self.top)
                self.assertEqual(run(cwd=os.path.join(self.top, start)).status, 0)
                self.assertEqual(snapshot(self.top), {path: what for path, what in before.items() if path not in removed})


@unittest.skipUnless(ON_WINDOWS, "the start's handle under Wine")
class StartSwappedWhileItStarts(TreeTestCase):
    """Wine's server opens the start by its path text when the program opens it; an interposed
    library in a Wine server of this test's own swaps the start for a link to another folder
    just before the Nth such open, so the race always lands at the same point."""

    def setUp(self):
        super().setUp()
        compiler = shutil.which("g++")
        if not compiler:
            self.skipTest("no host compiler for the interposed library")
        self.library = os.path.join(self.tmp, "wine_server_swap.so")
        source = os.path.join(HERE, "..", "helpers", "wine_server_swap-linux.cpp")
        subprocess.run([compiler, "-std=c++20", "-shared", "-fPIC", "-O1", "-o", self.library, source, "-ldl"], check=True)
        self.game, self.outside, self.home = self.folder("game"), self.folder("outside"), self.folder("home/player")
        self.log = os.path.join(self.tmp, "opens.log")

    def sweep_swapping_at(self, at, target, env=None):
        make_tree(self.game, ["a.log", "README", "keep.exe", "sub/b.dat"])
        make_tree(self.outside, ["precious.log", "LICENSE", "deep/x.dat"])
        make_tree(self.home, [".ssh/id_rsa", "notes", "bank-statement.csv"])
        swap = {"LD_PRELOAD": self.library, "TARNSWEEP_SWAP_PATH": self.game, "TARNSWEEP_SWAP_AT": str(at),
                "TARNSWEEP_SWAP_TO": target, "TARNSWEEP_SWAP_LOG": self.log}
        server = OwnWineServer(self, env=swap)
        # The session starts before the sweep: its own programs open nothing the swap counts.
        server.run(["cmd", "/c", "exit"], cwd=self.home, env=env)
        outside, home, game = snapshot(self.outside), snapshot(self.home), snapshot(self.game)
        result = server.run([PROGRAM], cwd=self.game, env=env)
        server.stop()
        with open(self.log) as f:
            opens = [int(line.split()[0]) for line in f]
        self.assertIn(at, opens, "the start was not opened that often: nothing was swapped")
        self.assertEqual(snapshot(self.outside), outside)
        self.assertEqual(snapshot(self.home), home)
        return result, game

    def test_swapped_before_it_is_opened_it_is_refused(self):
        cases = [(self.outside, {}, NOT_THE_START), (self.home, {"HOME": self.home}, "your home folder")]
        for target, env, reason in cases:
            with self.subTest(target=os.path.basename(target)):
                result, game = self.sweep_swapping_at(1, target, env=env)
                self.assertEqual((result.status, result.stdout, result.stderr),
                                 (1, b"", refusal(windows_path(self.game), reason)))
                self.assertEqual(snapshot(self.game + ".moved"), game)  # the start itself, moved aside
                os.remove(self.game)
                os.rename(self.game + ".moved", self.game)
                os.remove(self.log)

    def test_swapped_for_an_outside_folder_once_it_is_held(self):
        # Every later use of the start's text names another folder than the one held: the check
        # of the Linux host cannot be made of the folder held, so nothing is swept.
        result, game = self.sweep_swapping_at(2, self.outside)
        self.assertEqual((result.status, result.stdout, result.stderr),
                         (1, b"", ("Error: refusing to sweep %s: cannot tell whether it is a folder of the operating "
                                   "system: Wine does not name its Linux path\n" % windows_path(self.game)).encode()))
        self.assertEqual(snapshot(self.game + ".moved"), game)


@unittest.skipUnless(ON_WINDOWS, "the Linux program's mount checks have tests of their own")
class MountsInTheTreeUnderWine(TreeTestCase):
    """In a private mount namespace, with a Wine server of its own there: Wine enters a bind
    mount as a plain folder, while it reports a tmpfs as a mount point."""

    def test_a_mounted_folder_is_never_entered(self):
        namespace = MountNamespace(self, for_wine=True)
        game, outside = self.folder("game"), self.folder("outside")
        make_tree(outside, ["precious.log", "profile.dat", "deep/x.dat"])
        # The mount table writes a space in a mount point as an escape.
        bound = ["bound", "deeper/bound here"]
        make_tree(game, ["a.log", "keep.exe", "deeper/b.log"], folders=bound + ["memory"])
        for folder in bound:
            namespace.mount("--bind", outside, os.path.join(game, folder))
        namespace.mount("-t", "tmpfs", "tarnsweep-test", os.path.join(game, "memory"))
        self.assertEqual(namespace.run(["touch", os.path.join(game, "memory", "scratch.log")]).status, 0)
        before = namespace.snapshot(game)
        server = OwnWineServer(self, within=namespace)
        self.assertEqual(server.run([PROGRAM], cwd=game), Result(0, b"", b""))
        # Each mount point is judged like a file without an extension, and its removal fails.
        self.assertEqual(namespace.snapshot(game),
                         {path: what for path, what in before.items() if path not in ("a.log", "deeper/b.log")})
        self.assertEqual(sorted(snapshot(outside)), ["deep", "deep/x.dat", "precious.log", "profile.dat"])

    def test_a_folder_mounted_only_where_wines_server_stands_is_never_entered(self):
        # The server runs in a mount namespace of its own, the program in the test's: the server
        # opens every file, by its path, among its own mounts, which the program's table lacks.
        namespace = MountNamespace(self, for_wine=True)
        game, outside = self.folder("game"), self.folder("outside")
        make_tree(outside, ["a.log", "LICENSE", "sub/c.dat"])
        make_tree(game, ["a.log", "keep.exe"], folders=["bound", "memory"])
        namespace.mount("--bind", outside, os.path.join(game, "bound"))
        namespace.mount("-t", "tmpfs", "tarnsweep-test", os.path.join(game, "memory"))
        server = OwnWineServer(self, within=namespace)
        server.run(["cmd", "/c", "exit"], cwd=self.tmp)  # the server, started in its namespace, waits
        self.assertEqual(server.run([PROGRAM], cwd=game, within=False), Result(0, b"", b""))
        self.assertEqual(sorted(snapshot(outside)), ["LICENSE", "a.log", "sub", "sub/c.dat"])
        # Each mount point is judged like a file without an extension, and its removal fails.
        self.assertEqual(sorted(namespace.snapshot(game)), ["bound", "bound/LICENSE", "bound/a.log", "bound/sub",
                                                            "bound/sub/c.dat", "keep.exe", "memory"])

    # A bind mount made onto "mnt" while the sweep stands still once the "a.log" named has gone:
    # the tree, and what the tree's own side of the namespace keeps (the folder under the mount).
    MOUNTED_DURING_THE_SWEEP = [
        ("before it is entered", ["a.log", "keep.exe", "z.log"], ["mnt"], ["keep.exe", "mnt"]),
        # The folder held is the one under the mount: its listing and its opens stay in it, and
        # Wine's removals, made by path text, find another file there and do not go through.
        ("once it is entered", ["keep.exe", "mnt/a.log", "mnt/b.log", "mnt/sub/c.log"], [],
         ["keep.exe", "mnt", "mnt/b.log", "mnt/sub", "mnt/sub/c.log"]),
    ]

    def test_a_folder_mounted_on_while_the_sweep_runs_loses_nothing_mounted(self):
        for when, files, folders, kept in self.MOUNTED_DURING_THE_SWEEP:
            with self.subTest(when=when):
                namespace = MountNamespace(self, for_wine=True)
                case = when.replace(" ", "-")
                game, outside = self.folder(case + "/game"), self.folder(case + "/outside")
                make_tree(outside, ["b.log", "precious.log", "sub/c.log", "deep/x.dat"])
                make_tree(game, files, folders=folders)
                sweep = OwnWineServer(self, within=namespace).start([HELPERS["sweep_pausing"], "a.log"], cwd=game)
                go_on_after_pause(self, sweep, lambda: namespace.mount("--bind", outside, os.path.join(game, "mnt")))
                listed = ["b.log", "deep", "deep/x.dat", "precious.log", "sub", "sub/c.log"]
                self.assertEqual(sorted(snapshot(outside)), listed)
                # The mount point is judged like a file without an extension, and its removal fails.
                self.assertEqual(sorted(namespace.snapshot(game)), ["keep.exe", "mnt"] + ["mnt/" + p for p in listed])
                self.assertEqual(sorted(snapshot(game)), kept)

    def test_a_mounted_folder_is_never_entered_past_a_long_mount_table(self):
        # Hundreds of mounts before it: the table is read in many parts, and the bind mount is
        # written last, once before the sweep and once made while it runs.
        for when in ("before it starts", "while it runs"):
            with self.subTest(when=when):
                namespace = MountNamespace(self, for_wine=True)
                case = when.replace(" ", "-")
                game, outside, many = self.folder(case + "/game"), self.folder(case + "/outside"), self.folder(case + "/many")
                make_tree(outside, ["b.log", "precious.log"])
                make_tree(game, ["a.log", "keep.exe", "z.log"], folders=["mnt"])
                for at in range(600):
                    os.makedirs(os.path.join(many, "m%03d" % at))
                    namespace.mount("-t", "tmpfs", "tarnsweep-many", os.path.join(many, "m%03d" % at))
                self.assertGreater(len(namespace.run(["cat", "/proc/self/mountinfo"]).stdout), 3 * 16 * 1024)
                bind = lambda: namespace.mount("--bind", outside, os.path.join(game, "mnt"))
                server = OwnWineServer(self, within=namespace)
                if when == "before it starts":
                    bind()
                    self.assertEqual(server.run([PROGRAM], cwd=game), Result(0, b"", b""))
                else:
                    go_on_after_pause(self, server.start([HELPERS["sweep_pausing"], "a.log"], cwd=game), bind)
                self.assertEqual(sorted(snapshot(outside)), ["b.log", "precious.log"])
                self.assertEqual(sorted(snapshot(game)), ["keep.exe", "mnt"])

if __name__ == "__main__":
    unittest.main()
