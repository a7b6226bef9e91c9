"""The desktop-launch guard, end to end: the program started by a parent named explorer.exe.
Each refusal waits five seconds, so these are few, and they wait side by side."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest
from concurrent.futures import ThreadPoolExecutor

from harness import HELPERS, ON_WINDOWS, RUNNER, TreeTestCase, make_tree, run, snapshot
from test_console import run_on_terminal

NOTICE = b"This is a command line tool.\n\nYou need to open cmd.exe and run it from there.\n"
PROGRAM = os.environ["TARNSWEEP_PROGRAM"]
ALL_STREAMS = ["stdin", "stdout", "stderr"]


class DesktopGuard(TreeTestCase):
    def start_from(self, parent_name, words):
        # A folder of its own for each start, so that starts can run at the same time.
        own = tempfile.mkdtemp(dir=self.tmp)
        parent = os.path.join(own, "shell", parent_name)
        os.makedirs(os.path.dirname(parent))
        shutil.copy(HELPERS["launcher"], parent)
        game = os.path.join(own, "game")
        os.makedirs(game)
        make_tree(game, ["a.log", "keep.exe"])
        before = snapshot(game)
        started = time.monotonic()
        result = run([PROGRAM] + list(words), cwd=game, program=parent)
        return result, time.monotonic() - started, game, before

    def test_started_by_the_desktop_shell_it_explains_waits_and_touches_nothing(self):
        starts = ([], ["-h"], ["__complete", "-"])
        with ThreadPoolExecutor(len(starts)) as pool:
            outcomes = list(pool.map(lambda words: self.start_from("explorer.exe", words), starts))
        for words, (result, elapsed, game, before) in zip(starts, outcomes):
            with self.subTest(words=words):
                self.assertEqual((result.status, result.stdout, result.stderr), (1, b"", NOTICE))
                self.assertGreaterEqual(elapsed, 5.0)
                self.assertEqual(snapshot(game), before)

    def test_another_parent_changes_nothing(self):
        result, elapsed, game, _ = self.start_from("Explorer.exe", [])
        self.assertSilentSuccess(result)
        self.assertEqual(sorted(snapshot(game)), ["keep.exe"])
        self.assertLess(elapsed, 5.0 if not RUNNER else 30.0)


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def linux_processes_running(windows_program):
    """The Linux processes in which Wine runs the program at that Windows path."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                words = f.read().split(b"\0")
        except OSError:
            continue  # gone meanwhile
        if words and words[0] == windows_program.encode():
            found.append(int(pid))
    return found


def wait_until_gone(pids, hang_guard=120):
    end = time.monotonic() + hang_guard
    while any(os.path.exists("/proc/%d" % pid) for pid in pids):
        if time.monotonic() > end:
            raise AssertionError("the program is still running")
        time.sleep(0.1)


@unittest.skipUnless(ON_WINDOWS, "Wine's start command is how a Linux desktop opens a Windows program")
class LinuxDesktopUnderWine(TreeTestCase):
    """A file manager opens a Windows program with "wine start /unix FILE.exe" from a folder of
    its own; Wine's start sets the working directory to the folder that holds the program and
    returns without waiting for it."""

    PERSONAL = ["notes", "bank-statement.csv", "photos/IMG_0001"]

    def downloaded(self):
        downloads = self.folder("Downloads")
        make_tree(downloads, self.PERSONAL)
        program = shutil.copy(PROGRAM, os.path.join(downloads, "tarnSweep.exe"))
        return downloads, program, snapshot(downloads)

    def wine(self, words, cwd):
        # No pipes: what Wine starts may hold them, and reading them would wait for it.
        return subprocess.run([RUNNER] + words, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=120)

    def test_a_double_click_is_refused_and_touches_nothing(self):
        downloads, program, before = self.downloaded()
        self.assertEqual(self.wine(["start", "/unix", program], cwd=self.folder("desktop")).returncode, 0)
        running = linux_processes_running(windows_path(program))
        self.assertTrue(running, "the program was not found running after Wine's start returned")
        wait_until_gone(running)
        self.assertEqual(snapshot(downloads), before)

    def test_waited_for_it_ends_with_status_1_after_the_notice(self):
        downloads, program, before = self.downloaded()
        started = time.monotonic()
        self.assertEqual(self.wine(["start", "/wait", "/unix", program], cwd=self.folder("desktop")).returncode, 1)
        self.assertGreaterEqual(time.monotonic() - started, 5.0)
        self.assertEqual(snapshot(downloads), before)

    def test_typed_in_a_console_it_sweeps(self):
        # "wine tarnSweep" has Wine's start.exe look the name up, in the same console; a
        # terminal gives the program a real console.
        starts = [
            ("a name without .exe, streams redirected", lambda game: self.wine(["tarnSweep"], game).returncode),
            ("a name without .exe, on a terminal",
             lambda game: run_on_terminal([], game, ALL_STREAMS, command_line=[RUNNER, "tarnSweep"])[0]),
            ("the program's path, on a terminal",
             lambda game: run_on_terminal([], game, ALL_STREAMS)[0]),
            ("Wine's cmd", lambda game: self.wine(["cmd", "/c", "tarnSweep.exe"], game).returncode),
            # cmd's start gives the program a console of its own and waits in cmd's: cmd, a
            # console program, started it, as an uninstaller's script does.
            ("cmd's start /wait /d, elsewhere", lambda game: self.wine(
                ["cmd", "/c", "start", "/wait", "/d", windows_path(game), windows_path(os.path.join(game, "tarnSweep.exe"))],
                self.folder("elsewhere")).returncode),
            ("cmd's start /wait /unix", lambda game: self.wine(
                ["cmd", "/c", "start", "/wait", "/unix", os.path.join(game, "tarnSweep.exe")], self.folder("elsewhere")).returncode),
        ]
        for what, start in starts:
            with self.subTest(what):
                game = self.folder("game-" + what.replace(" ", "-").replace(",", "").replace(".", ""))
                make_tree(game, ["a.log", "README", "keep.exe"])
                shutil.copy(PROGRAM, os.path.join(game, "tarnSweep.exe"))
                self.assertEqual(start(game), 0)
                self.assertEqual(sorted(snapshot(game)), ["keep.exe", "tarnSweep.exe"])


if __name__ == "__main__":
    unittest.main()
