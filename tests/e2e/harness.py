"""Runs the real program, native or under Wine, on real trees in temporary folders.

The build tells it what to run through the environment: TARNSWEEP_PROGRAM (the program),
TARNSWEEP_RUNNER (empty, or the Wine wrapper), TARNSWEEP_HELPERS (the helper programs, ':'
between them), TARNSWEEP_TARGET ("posix" or "win32") and TARNSWEEP_SANITIZED ("1" when the
program carries the sanitizers' runtime)."""

import hashlib
import os
import stat
import subprocess
import tempfile
import unittest
from dataclasses import dataclass

PROGRAM = os.environ["TARNSWEEP_PROGRAM"]
RUNNER = os.environ.get("TARNSWEEP_RUNNER", "")
TARGET = os.environ.get("TARNSWEEP_TARGET", "posix")
HELPERS = {os.path.splitext(os.path.basename(p))[0]: p for p in os.environ.get("TARNSWEEP_HELPERS", "").split(":") if p}
ON_WINDOWS = TARGET == "win32"
SANITIZED = os.environ.get("TARNSWEEP_SANITIZED") == "1"


@dataclass
class Result:
    status: int
    stdout: bytes
    stderr: bytes


def command(program, words):
    return ([RUNNER] if RUNNER else []) + [program] + list(words)


def run(words=(), cwd=None, env=None, program=PROGRAM, timeout=120, stdout=subprocess.PIPE, stderr=subprocess.PIPE):
    """Runs the program with the given words in cwd; returns status and both streams (either
    may go elsewhere instead, then it reads as empty)."""
    environment = dict(os.environ)
    environment.pop("BASH_COMP_DEBUG_FILE", None)
    environment.update(env or {})
    done = subprocess.run(command(program, words), cwd=cwd or tempfile.gettempdir(), env=environment,
                          stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr, timeout=timeout)
    return Result(done.returncode, done.stdout or b"", done.stderr or b"")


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


def snapshot(root):
    """Every path below root (relative, '/'-separated) with what it is: a link's target, a
    file's content hash and mode, or 'dir'. Links are recorded, never followed."""
    entries = {}
    for folder, dirs, files in os.walk(root, followlinks=False):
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


def remove_tree(path):
    # The tools handle any depth and never follow links; the tests may have taken rights away.
    subprocess.run(["chmod", "-R", "u+rwx", path], stderr=subprocess.DEVNULL)
    subprocess.run(["rm", "-rf", path], check=True)
