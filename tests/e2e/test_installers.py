"""The program as a studio ships it: the installers of packaging/installer-examples, built with
Debian's makensis and wixl, install a small game and uninstall it silently under Wine, in a Wine
server of the test's own with a second drive letter mapped to a temporary folder. The uninstall
step sweeps the game's folder as the rule says and the uninstaller ends well; in a folder the
program refuses, everything is left and the uninstaller ends with a failure."""

import os
import shutil
import subprocess
import sys
import unittest

from harness import ON_WINDOWS, PROGRAM, OwnWineServer, TreeTestCase, make_tree, remove_tree, snapshot

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "installer-examples")
# Each tool the tests build with, and the Debian package that brings it (scripts/bootstrap).
TOOLS = {"makensis": "nsis", "wixl": "wixl", "msibuild": "msitools"}

# What both installers install (tarnSweep.exe besides), and what the game adds once played.
INSTALLED = ["Game.exe", "README", "data/level1.xpak"]
PLAYED = ["logs/session.log", "cache/shaders.dcache", "saves/slot1", "settings.ini", "screenshot.png"]
# What is left of the game's folder once uninstalled: the sweep removes what the rule selects
# and the folders it empties, and each uninstaller then removes the files it installed.
LEFT = ["screenshot.png", "settings.ini"]

# Where the game is installed, and why the program refuses to sweep it there (None: it sweeps).
INSTALL_FOLDERS = [
    ("C:\\Program Files\\Example Studio\\Example Game", None),
    ("C:\\Games\\Example Game", None),
    ("D:\\Games\\Example Game", None),
    ("D:\\SteamLibrary\\steamapps\\common", "the folder of every game in a Steam library"),
    ("D:\\", "the root of a drive"),
]


def missing_tools():
    return ["%s (Debian package %s)" % (tool, package) for tool, package in TOOLS.items() if not shutil.which(tool)]


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def built(words, cwd):
    done = subprocess.run(words, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    if done.returncode != 0:
        raise AssertionError("%s failed: %s" % (words[0], (done.stdout + done.stderr).decode(errors="replace")))


class Installer:
    """One example installer built in folder: how to install into a Windows folder, how to
    uninstall from a working folder of its own (as the system starts it), the status an
    uninstall ends with when the program refused, and whether the program's line then shows on
    the uninstaller's standard error."""

    def __init__(self, name, refused_status, shows_the_line):
        self.name, self.refused_status, self.shows_the_line = name, refused_status, shows_the_line


class Nsis(Installer):
    def __init__(self, folder, payload):
        super().__init__("NSIS", 1, False)  # nsExec writes the line to the uninstaller's log
        shutil.copy(os.path.join(EXAMPLES, "game.nsi"), folder)
        # NSIS keeps an install out of a drive's root by itself; here it may, so that the
        # uninstall meets the program's refusal there.
        built(["makensis", "-V2", "-DGAME_FILES=" + payload, "game.nsi", "-XAllowRootDirInstall true"], folder)
        self.setup = windows_path(os.path.join(folder, "ExampleGameSetup.exe"))

    def install(self, target):
        # /D takes the rest of the line as it is, spaces and all.
        return [self.setup, "/S", "/D=" + target]

    def uninstall(self, target, installed, working):
        # As the system runs an NSIS uninstaller: a copy in a temporary folder, started there,
        # told where the game lies.
        shutil.copy(os.path.join(installed, "uninstall.exe"), os.path.join(working, "Au_.exe"))
        return [windows_path(os.path.join(working, "Au_.exe")), "/S", "_?=" + target]


class Msi(Installer):
    def __init__(self, folder, payload):
        # A custom action's failure fails the whole uninstall (Wine's msiexec says 1627, where
        # Windows says 1603); the program writes its line to msiexec's standard error.
        super().__init__("MSI", 1627, True)
        for name in ("game.wxs", "CustomAction.idt"):
            shutil.copy(os.path.join(EXAMPLES, name), folder)
        built(["wixl", "-a", "x64", "-D", "GameFiles=" + payload, "-o", "game.msi", "game.wxs"], folder)
        built(["msibuild", "game.msi", "-i", "CustomAction.idt"], folder)
        self.package = windows_path(os.path.join(folder, "game.msi"))

    def install(self, target):
        return ["msiexec", "/i", self.package, "/qn", "INSTALLDIR=" + ('"%s"' % target if " " in target else target)]

    def uninstall(self, target, installed, working):
        # Given nothing but the package: it remembers where it was installed.
        return ["msiexec", "/x", self.package, "/qn"]


@unittest.skipUnless(ON_WINDOWS, "the installers are Windows programs")
class InstallersRunTheSweep(TreeTestCase):
    def setUp(self):
        super().setUp()
        missing = missing_tools()
        if missing:
            self.fail("cannot build the example installers, missing: %s; scripts/bootstrap installs them"
                      % ", ".join(missing))
        self.home = self.folder("home")
        self.drive_c = os.path.join(os.environ["WINEPREFIX"], "drive_c")
        payload = self.folder("build/files")
        make_tree(payload, INSTALLED)
        shutil.copy(PROGRAM, payload)
        build = os.path.dirname(payload)
        self.installers = [Nsis(build, "files"), Msi(build, "files")]
        # The installs on C: land in the prefix the other suites share: nothing is left there.
        for folder in ("Games", "Program Files/Example Studio"):
            self.addCleanup(shutil.rmtree, os.path.join(self.drive_c, folder), ignore_errors=True)
        # msiexec caches each package in the Windows folder, which a prefix has only once one ran.
        cached = os.path.join(self.drive_c, "windows", "Installer")
        kept = set(os.listdir(cached)) if os.path.isdir(cached) else set()
        self.addCleanup(lambda: [os.remove(os.path.join(cached, name))
                                 for name in set(os.listdir(cached) if os.path.isdir(cached) else ()) - kept])

    def test_the_uninstall_sweeps_the_games_folder_or_leaves_a_refused_one(self):
        for row, (target, refused) in enumerate(INSTALL_FOLDERS):
            # A Wine server, registry and drive D: of its own for each folder: a package an
            # uninstall refused stays installed there.
            self.server = OwnWineServer(self, env={"HOME": self.home})
            self.drive_d = self.folder("drive-d-%d" % row)
            os.symlink(self.drive_d, os.path.join(self.server.prefix, "dosdevices", "d:"))
            for installer in self.installers:
                with self.subTest(installer=installer.name, folder=target):
                    try:
                        self.install_play_uninstall(installer, target, refused)
                    finally:
                        self.clear(target)
            self.server.stop()

    def linux_path(self, windows):
        rest = [name for name in windows[3:].split("\\") if name]
        return os.path.join(self.drive_c if windows[0] == "C" else self.drive_d, *rest)

    def run_line(self, words, cwd):
        """Runs words as one command line, written as it is (an NSIS installer reads its folder
        from the rest of the line, unquoted), through a batch file; returns its status, as the
        batch file tells it (the Linux status keeps its low byte only), and standard error."""
        script = os.path.join(self.tmp, "run.bat")
        with open(script, "w", newline="\r\n") as f:
            f.write("@echo off\n%s\necho status %%errorlevel%%\nexit /b %%errorlevel%%\n" % " ".join(words))
        for attempt in range(2):
            result = self.server.run(["cmd", "/c", windows_path(script)], cwd=cwd, env={"HOME": self.home})
            told = result.stdout.removeprefix(b"status ").removesuffix(b"\r\n")
            self.assertTrue(told.isdigit() and int(told) % 256 == result.status, result)
            # Under heavy load Wine now and then fails to start a program; cmd then says it
            # cannot recognise the command, before anything ran.
            if not (int(told) == 9009 and result.stderr.startswith(b"Can't recognize")):
                break
            print("test_installers: Wine did not start %s; starting it once more" % words[0], file=sys.stderr)
        return int(told), result.stderr

    def install_play_uninstall(self, installer, target, refused):
        game = self.linux_path(target)
        # The uninstaller's own folder holds a file the rule selects: it stays.
        working = self.folder("working-" + installer.name)
        make_tree(working, ["scratch.log"])
        self.assertEqual(self.run_line(installer.install(target), working), (0, b""))
        own = ["data", "tarnSweep.exe"] + (["uninstall.exe"] if isinstance(installer, Nsis) else [])
        self.assertEqual(sorted(snapshot(game)), sorted(INSTALLED + own))
        make_tree(game, PLAYED)
        # The folder that holds the game, or the game's own if it is a drive's root.
        watched = game if target.endswith("\\") else os.path.dirname(game)
        uninstaller = installer.uninstall(target, game, working)
        before, working_before = snapshot(watched), snapshot(working)
        status, stderr = self.run_line(uninstaller, working)
        self.assertEqual(snapshot(working), working_before)
        if not refused:
            self.assertEqual((status, stderr), (0, b""))
            name = os.path.basename(game)
            elsewhere = {path: what for path, what in before.items() if path != name and not path.startswith(name + "/")}
            left = {name + "/" + path: before[name + "/" + path] for path in LEFT}
            self.assertEqual(snapshot(watched), dict(elsewhere, **left, **{name: "dir"}))
        else:
            line = ("Error: refusing to sweep %s: it is %s\n" % (target, refused)).encode()
            self.assertEqual((status, stderr), (installer.refused_status, line if installer.shows_the_line else b""))
            self.assertEqual(snapshot(watched), before)

    def clear(self, target):
        """Removes the game's folder (what a drive's root holds) and the uninstaller's, so that
        the next installer starts from nothing."""
        game = self.linux_path(target)
        for path in [os.path.join(game, name) for name in os.listdir(game)] if game == self.drive_d else [game]:
            remove_tree(path)
        for installer in self.installers:
            remove_tree(os.path.join(self.tmp, "working-" + installer.name))


if __name__ == "__main__":
    unittest.main()
