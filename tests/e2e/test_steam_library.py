"""A Steam library, end to end: every folder of a library that holds more than one game's
files (the library itself, steamapps, its common folder, saves under compatdata, mods under
workshop) is refused with one line and status 1 and left untouched; a game's own folder in
common, and everything below it, is swept."""

import os
import unittest

from harness import ON_WINDOWS, PROGRAM, OwnWineServer, Result, TreeTestCase, make_tree, run, snapshot

# What each folder holds: files every sweep would remove, and one it keeps.
CONTENTS = ["a.log", "README", "keep.exe"]
LIBRARY_FOLDERS = [
    "steamapps/common/Game", "steamapps/common/Other Game/bin", "steamapps/compatdata/440/pfx",
    "steamapps/workshop/content/440/123", "steamapps/shadercache/440", "steamapps/downloading",
]


def shown(path):
    """The working directory as the program reports it: path, links resolved (under Wine, as
    Wine names it)."""
    return "Z:" + path.replace("/", "\\") if ON_WINDOWS else path


def windows_program():
    """The program's Windows path, as cmd starts it."""
    return "Z:" + os.path.abspath(PROGRAM).replace("/", "\\")


def refusal(path, reason):
    return ("Error: refusing to sweep %s: it is %s\n" % (shown(path), reason)).encode()


class SteamLibrary(TreeTestCase):
    def setUp(self):
        super().setUp()
        self.library = self.folder("SteamLibrary")
        make_tree(self.library, CONTENTS)
        for folder in LIBRARY_FOLDERS:
            for depth in range(folder.count("/") + 1):
                make_tree(os.path.join(self.library, *folder.split("/")[:depth + 1]), CONTENTS)

    def assertRefusedUntouched(self, cwd, reason, env=None):
        before = snapshot(self.tmp)
        result = run(cwd=cwd, env=env)
        shown_as = cwd if ON_WINDOWS and env else os.path.realpath(cwd)
        self.assertEqual((result.status, result.stdout, result.stderr), (1, b"", refusal(shown_as, reason)))
        self.assertEqual(snapshot(self.tmp), before)

    def test_every_folder_of_the_library_outside_a_games_own_is_refused(self):
        cases = [
            ("", "a Steam library (it holds a steamapps folder)"),
            ("steamapps", "the steamapps folder of a Steam library"),
            ("steamapps/common", "the folder of every game in a Steam library"),
            ("steamapps/compatdata", "inside a Steam library but outside any game's folder"),
            ("steamapps/compatdata/440", "inside a Steam library but outside any game's folder"),
            ("steamapps/compatdata/440/pfx", "inside a Steam library but outside any game's folder"),
            ("steamapps/workshop/content/440/123", "inside a Steam library but outside any game's folder"),
            ("steamapps/shadercache", "inside a Steam library but outside any game's folder"),
            ("steamapps/downloading", "inside a Steam library but outside any game's folder"),
        ]
        for folder, reason in cases:
            with self.subTest(folder=folder):
                self.assertRefusedUntouched(os.path.join(self.library, *folder.split("/")), reason)

    def test_older_libraries_spell_the_names_in_capitals(self):
        old = self.folder("Steam")
        make_tree(old, CONTENTS)
        for folder in ("SteamApps", "SteamApps/Common"):
            make_tree(os.path.join(old, folder), CONTENTS)
        self.assertRefusedUntouched(old, "a Steam library (it holds a steamapps folder)")
        self.assertRefusedUntouched(os.path.join(old, "SteamApps"), "the steamapps folder of a Steam library")
        self.assertRefusedUntouched(os.path.join(old, "SteamApps", "Common"), "the folder of every game in a Steam library")

    def test_a_link_into_the_library_is_judged_by_where_it_leads(self):
        link = os.path.join(self.tmp, "games")
        os.symlink(os.path.join(self.library, "steamapps", "common"), link)
        self.assertRefusedUntouched(link, "the folder of every game in a Steam library")

    def test_a_link_named_steamapps_or_common_is_judged_by_the_path_the_shell_entered(self):
        # Players move a library's steamapps, or its common, to another drive and leave a link
        # of that name behind. The kernel gives the start with the link resolved; the shell's
        # PWD still says where it lies, as long as it leads to the start.
        moved = self.folder("other-drive/moved")
        os.rename(os.path.join(self.library, "steamapps"), moved)
        os.symlink(moved, os.path.join(self.library, "steamapps"))
        os.rename(os.path.join(moved, "common"), self.folder("other-drive/games"))
        os.symlink(self.folder("other-drive/games"), os.path.join(moved, "common"))
        inner = "inside a Steam library but outside any game's folder"
        cases = [
            ("steamapps", "the steamapps folder of a Steam library"),
            ("steamapps/common", "the folder of every game in a Steam library"),
            ("steamapps/compatdata/440", inner),
            ("steamapps/workshop/content/440/123", inner),
        ]
        for folder, reason in cases:
            with self.subTest(folder=folder):
                entered = os.path.join(self.library, *folder.split("/"))
                self.assertRefusedUntouched(entered, reason, env={"PWD": entered})
        game = os.path.join(self.library, "steamapps", "common", "Game")
        # A PWD that names another folder than the start says nothing about it.
        self.assertEqual(run(cwd=game, env={"PWD": os.path.join(self.library, "steamapps", "common")}).status, 0)
        self.assertEqual(sorted(snapshot(game)), ["keep.exe"])

    def test_a_game_entered_through_a_link_named_steamapps_into_common_is_swept(self):
        # PWD reads "~/steamapps/Game", where ~/steamapps leads to the library's common: the
        # folders on that path are known by identity, and so the start is judged where it is.
        link = os.path.join(self.tmp, "steamapps")
        os.symlink(os.path.join(self.library, "steamapps", "common"), link)
        entered = os.path.join(link, "Game")
        self.assertEqual(run(cwd=entered, env={"PWD": entered}).status, 0)
        self.assertEqual(sorted(snapshot(os.path.join(self.library, "steamapps", "common", "Game"))), ["keep.exe"])
        # Its common, entered through the link, is refused all the same.
        self.assertRefusedUntouched(link, "the folder of every game in a Steam library", env={"PWD": link})

    def test_a_folder_named_like_a_library_is_none(self):
        # A drive labelled SteamApps, a backup copy without common, a server in such a folder.
        for folder in ("SteamApps/steamapps/common/Game", "backup/SteamApps/Game", "steamapps/server"):
            with self.subTest(folder=folder):
                path = os.path.join(self.tmp, "elsewhere", *folder.split("/"))
                make_tree(path, CONTENTS)
                self.assertEqual(run(cwd=path).status, 0)
                self.assertEqual(sorted(snapshot(path)), ["keep.exe"])

    @unittest.skipUnless(ON_WINDOWS, "drive letters are Wine's")
    def test_under_wine_a_drive_letter_mapped_into_the_library_hides_nothing(self):
        # Wine then names the start by that drive ("S:\\common"); the shell's PWD still says
        # where it lies.
        server = OwnWineServer(self)
        os.symlink(os.path.join(self.library, "steamapps"), os.path.join(server.prefix, "dosdevices", "s:"))
        steamapps = os.path.join(self.library, "steamapps")
        inner = "inside a Steam library but outside any game's folder"
        elsewhere = self.folder("elsewhere")
        # How the program is started: from a shell standing in the folder, or from one standing
        # elsewhere through cmd's "cd /d" (as an uninstaller's own start goes), with PWD naming
        # the shell's folder or nothing.
        starts = [
            ("a shell standing there", lambda entered, named: server.run([PROGRAM], cwd=entered, env={"PWD": entered})),
            ("cmd's cd /d, the shell elsewhere", lambda entered, named: server.run(
                ["cmd", "/c", "cd /d %s && %s" % (named, windows_program())], cwd=elsewhere, env={"PWD": elsewhere})),
            ("cmd's cd /d, no PWD", lambda entered, named: server.run(
                ["cmd", "/c", "cd /d %s && %s" % (named, windows_program())], cwd=elsewhere, env={"PWD": ""})),
        ]
        for folder, named, reason in [
            ("common", "S:\\common", "the folder of every game in a Steam library"),
            ("compatdata", "S:\\compatdata", inner),
            ("compatdata/440", "S:\\compatdata\\440", inner),
            ("workshop/content/440/123", "S:\\workshop\\content\\440\\123", inner),
        ]:
            for how, start in starts:
                with self.subTest(folder=folder, start=how):
                    entered = os.path.join(steamapps, *folder.split("/"))
                    before = snapshot(self.tmp)
                    self.assertEqual(start(entered, named),
                                     Result(1, b"", ("Error: refusing to sweep %s: it is %s\n" % (named, reason)).encode()))
                    self.assertEqual(snapshot(self.tmp), before)
        # A drive linked by hand while Wine's session runs: its mount manager, which tells the
        # drive's target, knows nothing of it, so the start's Linux path cannot be told.
        other = self.folder("OtherLibrary")
        make_tree(other, ["steamapps/common/Game/a.log", "steamapps/common/LICENSE"])
        os.symlink(os.path.join(other, "steamapps"), os.path.join(server.prefix, "dosdevices", "t:"))
        before = snapshot(self.tmp)
        self.assertEqual(server.run(["cmd", "/c", "cd /d T:\\common && %s" % windows_program()], cwd=elsewhere),
                         Result(1, b"", b"Error: refusing to sweep T:\\common: cannot tell whether it is a folder of the "
                                        b"operating system: Wine does not name its Linux path\n"))
        self.assertEqual(snapshot(self.tmp), before)
        game = os.path.join(steamapps, "common", "Game")
        self.assertEqual(server.run([PROGRAM], cwd=game, env={"PWD": game}), Result(0, b"", b""))
        self.assertEqual(sorted(snapshot(game)), ["keep.exe"])

    def test_a_games_own_folder_and_the_folders_below_it_are_swept(self):
        for game, kept in (("Game", ["keep.exe"]), ("Other Game", ["bin", "bin/keep.exe", "keep.exe"])):
            with self.subTest(game=game):
                folder = os.path.join(self.library, "steamapps", "common", game)
                outside = {p: w for p, w in snapshot(self.tmp).items() if not p.startswith(os.path.relpath(folder, self.tmp))}
                self.assertEqual(run(cwd=folder).status, 0)
                self.assertEqual(sorted(snapshot(folder)), kept)
                after = {p: w for p, w in snapshot(self.tmp).items() if not p.startswith(os.path.relpath(folder, self.tmp))}
                self.assertEqual(after, outside)
        below = os.path.join(self.library, "steamapps", "common", "Other Game", "bin")
        make_tree(below, ["b.dat"])
        self.assertEqual(run(cwd=below).status, 0)
        self.assertEqual(sorted(snapshot(below)), ["keep.exe"])


if __name__ == "__main__":
    unittest.main()
