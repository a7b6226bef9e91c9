"""Runs the real program, native or under Wine, on real trees in temporary folders.

The build tells it what to run through the environment: TARNSWEEP_PROGRAM (the program),
TARNSWEEP_RUNNER (empty, or the Wine wrapper), TARNSWEEP_HELPERS (the helper programs, ':'
between them), TARNSWEEP_TARGET ("posix" or "win32") and TARNSWEEP_SANITIZED ("1" when the
program carries the sanitizers' runtime). TARNSWEEP_AS_ON_WINDOWS is "1" when the program is the
test-only build of the Windows program whose folder stack takes the paths it takes on Windows
itself, without Wine's guard: then a case that needs the guard is left out, saying why."""

import hashlib
import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest
from dataclasses import dataclass

from skips import NOT_AS_ON_WINDOWS

PROGRAM = os.environ["TARNSWEEP_PROGRAM"]
RUNNER = os.environ.get("TARNSWEEP_RUNNER", "")
TARGET = os.environ.get("TARNSWEEP_TARGET", "posix")
HELPERS = {os.path.splitext(os.path.basename(p))[0]: p for p in os.environ.get("TARNSWEEP_HELPERS", "").split(":") if p}
ON_WINDOWS = TARGET == "win32"
SANITIZED = os.environ.get("TARNSWEEP_SANITIZED") == "1"
AS_ON_WINDOWS = ON_WINDOWS and os.environ.get("TARNSWEEP_AS_ON_WINDOWS") == "1"
# Why a tree with links cannot be swept as on Windows under Wine.
LINKS_NEED_THE_GUARD = "Wine follows links whatever it is asked, and only its guard keeps the sweep in the tree"


@dataclass
class Result:
    status: int
    stdout: bytes
    stderr: bytes


def command(program, words):
    return ([RUNNER] if RUNNER else []) + [program] + list(words)


def run(words=(), cwd=None, env=None, program=PROGRAM, timeout=120, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        preexec_fn=None):
    """Runs the program with the given words in cwd; returns status and both streams (either
    may go elsewhere instead, then it reads as empty)."""
    environment = dict(os.environ)
    environment.pop("BASH_COMP_DEBUG_FILE", None)
    environment.update(env or {})

    def run_once():
        done = subprocess.run(command(program, words), cwd=cwd or tempfile.gettempdir(), env=environment,
                              stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr, timeout=timeout,
                              preexec_fn=preexec_fn)
        return Result(done.returncode, done.stdout or b"", done.stderr or b"")

    # Only both streams read tell a start that said nothing.
    if stdout != subprocess.PIPE or stderr != subprocess.PIPE:
        return run_once()
    return once_more_if_wine_failed_to_start(run_once)


def wine_failed_to_start(status, stdout, stderr):
    """Wine, now and then under heavy load, fails a start before the program has run: it ends
    with status 1 and no word, or cmd says it could not start the program. None of the programs
    the tests start ends with 1 without a word, nor writes that line."""
    said_nothing = (stdout, stderr) == (b"", b"")
    return ON_WINDOWS and status == 1 and (said_nothing or stdout.startswith(b"Application could not be started"))


def once_more_if_wine_failed_to_start(run_once):
    """What run_once gives (a Result, or status, standard output and error), started once more
    when Wine failed the first start; the harness says so on standard error."""
    result = run_once()
    outcome = (result.status, result.stdout, result.stderr) if isinstance(result, Result) else result
    if not wine_failed_to_start(*outcome):
        return result
    print("harness: Wine did not start the program; starting it once more", file=sys.stderr)
    return run_once()


def start(program, words, **kwargs):
    return subprocess.Popen(command(program, words), **kwargs)


def write(path, content=b""):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(content)


def make_tree(root, files=(), folders=()):
    for folder in folders:
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    for name in files:
        write(os.path.join(root, name), name.encode("utf-8", "surrogateescape"))


def snapshot(root, leave_out=()):
    """Every path below root (relative, '/'-separated) with what it is: a link's target, a
    file's content hash and mode, or 'dir'. Links are recorded, never followed. The folders
    named in leave_out (directly in root: a /proc mounted there) are not looked into."""
    entries = {}
    for folder, dirs, files in os.walk(root, followlinks=False):
        if folder == root:
            dirs[:] = [name for name in dirs if name not in leave_out]
        for name in dirs + files:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            info = os.lstat(path)
            if stat.S_ISLNK(info.st_mode):
                entries[rel] = "link -> " + os.readlink(path)
            elif stat.S_ISDIR(info.st_mode):
                entries[rel] = "dir"
            else:
                with open(path, "rb") as f:
                    entries[rel] = "file %o %s" % (stat.S_IMODE(info.st_mode), hashlib.sha256(f.read()).hexdigest())
    return entries


def needs_wine_guard(test, why=LINKS_NEED_THE_GUARD):
    """Leaves the running case (or subtest) out of a run as on Windows, saying why."""
    if AS_ON_WINDOWS:
        test.skipTest(NOT_AS_ON_WINDOWS + why)


class TreeTestCase(unittest.TestCase):
    """Gives each test a fresh temporary folder, removed afterwards whatever was left in it."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="tarnsweep-e2e-")
        self.addCleanup(remove_tree, self.tmp)

    def folder(self, name):
        path = os.path.join(self.tmp, name)
        os.makedirs(path, exist_ok=True)
        return path

    def assertSilentSuccess(self, result):
        self.assertEqual((result.status, result.stdout, result.stderr), (0, b"", b""))


def go_on_after_pause(test, sweep, change):
    """For a running sweep_pausing: waits until it stands still, calls change() then and lets it
    go on; checks that it ended with status 0 and said nothing."""
    try:
        test.assertEqual(sweep.stdout.readline().rstrip(b"\r\n"), b"paused")  # msvcrt may add a CR
        change()
        out, err = sweep.communicate(b"\n", timeout=120)
    finally:
        if sweep.poll() is None:
            sweep.kill()
            sweep.wait()
    test.assertEqual((sweep.returncode, out, err), (0, b"", b""))


def remove_tree(path):
    # The tools handle any depth and never follow links; the tests may have taken rights away.
    subprocess.run(["chmod", "-R", "u+rwx", path], stderr=subprocess.DEVNULL)
    subprocess.run(["rm", "-rf", path], check=True)


class MountNamespace:
    """A private mount namespace held open by a small process, for tests that mount: what is
    mounted there is seen only by the processes started in it and goes away with it, so nothing
    leaks onto the machine. Skips the test where mounting is not permitted."""

    def __init__(self, test, for_wine=False):
        """for_wine: the namespace serves a Wine server of its own (OwnWineServer) and the Windows
        program, which otherwise have no use for one."""
        if ON_WINDOWS and not for_wine:
            test.skipTest("mounts inside the tree are a Linux matter")
        if os.geteuid() != 0:
            test.skipTest("mounting needs root")
        missing = [tool for tool in ("unshare", "nsenter", "mount") if not shutil.which(tool)]
        if missing:
            test.skipTest("no " + ", ".join(missing) + " on this machine")
        # The shell says ready only once it stands in the new namespace: nothing is ever
        # mounted in the machine's own.
        self.holder = subprocess.Popen(["unshare", "--mount", "--propagation", "private", "sh", "-c", "echo ready && exec cat"],
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        test.addCleanup(self.close)
        if self.holder.stdout.readline() != b"ready\n":
            test.skipTest("no private mount namespace here: " + self.holder.stderr.read().decode(errors="replace").strip())
        self.test = test

    def command(self, words, wd=None):
        """The command line that runs words inside the namespace, in the folder wd."""
        assert self.holder.poll() is None
        # The folder is looked up inside the namespace, so that it is seen with what is mounted
        # there: a folder opened outside would stand in the machine's own mounts.
        inside = ["sh", "-c", 'cd "$1" && shift && exec "$@"', "sh", wd] if wd else []
        return ["nsenter", "--target", str(self.holder.pid), "--mount", "--"] + inside + list(words)

    def run(self, words, wd=None):
        done = subprocess.run(self.command(words, wd), stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        return Result(done.returncode, done.stdout, done.stderr)

    def mount(self, *words):
        done = self.run(["mount", *words])
        if done.status != 0:
            self.test.skipTest("mount " + " ".join(words) + " is not permitted here: " + done.stderr.decode(errors="replace").strip())

    def mount_fresh_ext4(self, folder, *features, inode_size=None):
        """Makes a fresh 8 MiB ext4 image beside folder, with the mke2fs features given (as
        "^filetype" or "^has_journal") and inodes of inode_size bytes (128 keeps times to the
        second), and mounts it on folder inside the namespace."""
        if not shutil.which("mke2fs"):
            self.test.skipTest("no mke2fs on this machine")
        image = folder + ".img"
        with open(image, "wb") as f:
            f.truncate(8 << 20)
        made = subprocess.run(["mke2fs", "-q", "-t", "ext4"] + (["-O", ",".join(features)] if features else []) +
                              (["-I", str(inode_size)] if inode_size else []) + [image],
                              capture_output=True)
        self.test.assertEqual(made.returncode, 0, made.stderr)
        os.makedirs(folder, exist_ok=True)
        self.mount("-o", "loop", image, folder)

    def snapshot(self, root, leave_out=()):
        """What snapshot() tells of root, as seen inside the namespace."""
        script = "import json, sys; from harness import snapshot; print(json.dumps(snapshot(sys.argv[1], sys.argv[2:])))"
        here = os.path.dirname(os.path.abspath(__file__))
        done = self.run([sys.executable, "-c", script, root, *leave_out], wd=here)
        self.test.assertEqual(done.status, 0, done.stderr)
        return json.loads(done.stdout)

    def close(self):
        self.holder.stdin.close()
        self.holder.wait()
        self.holder.stdout.close()
        self.holder.stderr.close()


def wine_server_program():
    return shutil.which("wineserver") or "/usr/lib/wine/wineserver"


class OwnWineServer:
    """A Wine server of its own for one test, with env added to the server's environment only
    (an interposed library, say). It serves a prefix of its own that shares the test prefix's C:
    drive through a link and copies its registry, so it is ready at once; nothing the test does
    there reaches the server the other suites share. within, a MountNamespace, runs the server
    and the programs inside it."""

    def __init__(self, test, env=None, within=None):
        if not ON_WINDOWS:
            test.skipTest("a Wine server serves only the Windows program")
        shared = os.environ["WINEPREFIX"]
        self.prefix = tempfile.mkdtemp(prefix="tarnsweep-e2e-prefix-")
        test.addCleanup(remove_tree, self.prefix)
        for name in (".update-timestamp", "system.reg", "user.reg", "userdef.reg"):
            shutil.copy(os.path.join(shared, name), self.prefix)
        os.symlink(os.path.join(shared, "drive_c"), os.path.join(self.prefix, "drive_c"))
        os.makedirs(os.path.join(self.prefix, "dosdevices"))
        os.symlink("../drive_c", os.path.join(self.prefix, "dosdevices", "c:"))
        os.symlink("/", os.path.join(self.prefix, "dosdevices", "z:"))
        self.within = within
        environment = dict(os.environ, WINEPREFIX=self.prefix, **(env or {}))
        # Without -p the server ends with its last program; the first one still finds it waiting.
        server = self.command([wine_server_program(), "-p"])
        subprocess.run(server, env=environment, check=True, timeout=60, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)  # the server keeps what it is given
        test.addCleanup(self.stop)

    def command(self, words, wd=None, within=True):
        return self.within.command(words, wd) if self.within and within else list(words)

    def invocation(self, words, cwd, env=None, within=True):
        """The command line, folder and environment that start words in cwd under this server
        (inside its namespace, or, within False, in the test's own while the server stays there)."""
        environment = dict(os.environ, WINEPREFIX=self.prefix)
        environment.pop("BASH_COMP_DEBUG_FILE", None)
        environment.update(env or {})
        inside = self.within and within
        args = self.command(command(words[0], words[1:]), wd=cwd if inside else None, within=within)
        return args, None if inside else cwd, environment

    def run(self, words, cwd, env=None, within=True):
        """Runs words (the program and its words, or another Windows program) under this server."""
        args, folder, environment = self.invocation(words, cwd, env, within)

        def run_once():
            # Files, not pipes: the services Wine starts with a fresh server keep what they are
            # given until the server ends.
            with tempfile.TemporaryFile() as stdout, tempfile.TemporaryFile() as stderr:
                done = subprocess.run(args, cwd=folder, env=environment, stdin=subprocess.DEVNULL,
                                      stdout=stdout, stderr=stderr, timeout=120)
                stdout.seek(0)
                stderr.seek(0)
                return Result(done.returncode, stdout.read(), stderr.read())

        return once_more_if_wine_failed_to_start(run_once)

    def start(self, words, cwd):
        """Starts words under this server with pipes for its three streams, and returns it running."""
        # The services Wine starts with a fresh server would hold the pipes: they start first.
        self.run(["cmd", "/c", "exit"], cwd=tempfile.gettempdir())
        args, folder, environment = self.invocation(words, cwd)
        return subprocess.Popen(args, cwd=folder, env=environment, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)

    def stop(self):
        environment = dict(os.environ, WINEPREFIX=self.prefix)
        subprocess.run(self.command([wine_server_program(), "-k"]), env=environment, stderr=subprocess.DEVNULL, timeout=60)
        subprocess.run(self.command([wine_server_program(), "-w"]), env=environment, stderr=subprocess.DEVNULL, timeout=60)
