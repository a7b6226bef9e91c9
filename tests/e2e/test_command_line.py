"""Help, usage and refusals, end to end: exact bytes on both streams, and the file system
touched only when the command line says run."""

import os
import struct
import subprocess
import unittest

from harness import ON_WINDOWS, PROGRAM, SANITIZED, TreeTestCase, make_tree, run, snapshot
from test_completion import ENDED

USAGE = b"Usage:\n  tarnSweep [flags]\n\nFlags:\n  -h, --help   help for tarnSweep\n"
HELP = b"CLI utility for Vantor Steam\n\n" + USAGE


def error_report(message):
    return b"Error: " + message.encode() + b"\n" + USAGE + b"\n"


INVALID_YES = 'invalid argument "yes" for "-h, --help" flag: parseBoolean: parsing "yes": invalid syntax'
INVALID_EMPTY = 'invalid argument "" for "-h, --help" flag: parseBoolean: parsing "": invalid syntax'

HELP_LINES = [["-h"], ["--help"], ["-hh"], ["-h", "-h"], ["--help=true"], ["-h=1"], ["--help=T"],
              ["D:\\Games", "-h"], ["-h", "x", "y"], ["--help", "false"], ["-h", "--"], ["-htest.v"]]
RUN_LINES = [[], ["--help=false"], ["-h=0"], ["--help", "--help=false"], ["-hh=false"], ["help"], ["completion"],
             ["/?"], ["-"], [""], ["--", "-h"], ["-test.v"], ["C:\\Other Folder", "x y"]]
REFUSALS = [
    (["-h", "--verbose"], "unknown flag: --verbose"),
    (["--verbose", "-h"], "unknown flag: --verbose"),
    (["--help=yes"], INVALID_YES),
    (["--help="], INVALID_EMPTY),
    (["--version"], "unknown flag: --version"),
    (["--Help"], "unknown flag: --Help"),
    (["-v"], "unknown shorthand flag: 'v' in -v"),
    (["-H"], "unknown shorthand flag: 'H' in -H"),
    (["-help"], "unknown shorthand flag: 'e' in -elp"),
    (["-hx"], "unknown shorthand flag: 'x' in -x"),
    (["-xh"], "unknown shorthand flag: 'x' in -xh"),
    (["-h="], "unknown shorthand flag: '=' in -="),
    (["---"], "bad flag syntax: ---"),
    (["--=1"], "bad flag syntax: --=1"),
    (["-é"], "unknown shorthand flag: '\u00c3' in -é"),
    (["--help=\t"], 'invalid argument "\\t" for "-h, --help" flag: parseBoolean: parsing "\\t": invalid syntax'),
]


class CommandLine(TreeTestCase):
    def fixture(self):
        game = self.folder("game")
        make_tree(game, ["a.log", "keep.exe", "sub/b.dat"])
        return game, snapshot(game)

    def test_help_is_printed_and_nothing_is_touched(self):
        game, before = self.fixture()
        for words in HELP_LINES:
            with self.subTest(words=words):
                result = run(words, cwd=game)
                self.assertEqual((result.status, result.stdout, result.stderr), (0, HELP, b""))
                self.assertEqual(snapshot(game), before)

    def test_every_other_word_is_accepted_and_the_sweep_runs(self):
        for words in RUN_LINES:
            with self.subTest(words=words):
                game, _ = self.fixture()
                self.assertSilentSuccess(run(words, cwd=game))
                self.assertEqual(sorted(snapshot(game)), ["keep.exe"])

    def test_refusals_report_the_first_bad_flag_and_touch_nothing(self):
        game, before = self.fixture()
        for words, message in REFUSALS:
            with self.subTest(words=words):
                result = run(words, cwd=game)
                self.assertEqual((result.status, result.stdout, result.stderr), (1, b"", error_report(message)))
                self.assertEqual(snapshot(game), before)

    @unittest.skipIf(ON_WINDOWS, "only Linux passes bytes that are not UTF-8")
    def test_bytes_that_are_not_utf8_are_quoted_as_bytes(self):
        result = run([b"--help=\xff".decode("utf-8", "surrogateescape")], cwd=self.tmp)
        expected = 'invalid argument "\\xff" for "-h, --help" flag: parseBoolean: parsing "\\xff": invalid syntax'
        self.assertEqual((result.status, result.stderr), (1, error_report(expected)))

    def test_help_that_cannot_be_written_is_told_on_standard_error(self):
        with open("/dev/full", "wb") as full:
            result = run(["-h"], cwd=self.tmp, stdout=full)
        self.assertEqual((result.status, result.stderr),
                         (0, b"Error: the help text could not be written to standard output\n"))


def dynamic_loader(program):
    """The interpreter a 64-bit little-endian ELF program names, or None."""
    with open(program, "rb") as f:
        image = f.read()
    if image[:6] != b"\x7fELF\x02\x01":
        return None
    (table,) = struct.unpack_from("<Q", image, 0x20)
    entry_size, count = struct.unpack_from("<HH", image, 0x36)
    for i in range(count):
        kind, _, offset, _, _, size = struct.unpack_from("<IIQQQQ", image, table + i * entry_size)
        if kind == 3:  # the interpreter's path
            return image[offset:offset + size].rstrip(b"\0").decode()
    return None


# Words, status, standard output, standard error.
OWN_WORDS = [
    (["--help"], 0, HELP, b""),
    (["-h"], 0, HELP, b""),
    (["--bogus"], 1, b"", error_report("unknown flag: --bogus")),
    (["__complete", "-"], 0, b":4\n", ENDED[4]),
]

# A mount namespace of its own with an empty file system over /proc, then the program.
WITHOUT_PROC = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                'mount -t tmpfs none /proc && test ! -e /proc/self && exec "$@"', "sh"]


@unittest.skipIf(ON_WINDOWS, "how a Linux process is started")
class OwnWords(TreeTestCase):
    """The program reads the words it was started with, however it was started."""

    def check_own_words(self, prefix):
        game = self.folder("game")
        make_tree(game, ["a.log", "keep.exe"])
        before = snapshot(game)
        for words, status, stdout, stderr in OWN_WORDS:
            with self.subTest(words=words):
                result = run(prefix[1:] + [PROGRAM] + words, cwd=game, program=prefix[0])
                self.assertEqual((result.status, result.stdout, result.stderr), (status, stdout, stderr))
                self.assertEqual(snapshot(game), before)

    # The release build is linked statically and names none; the sanitizers' build does.
    @unittest.skipIf(ON_WINDOWS, "a Linux program's loader")
    @unittest.skipIf(not ON_WINDOWS and not dynamic_loader(PROGRAM), "a static program names no dynamic loader")
    def test_started_through_the_dynamic_loader(self):
        self.check_own_words([dynamic_loader(PROGRAM)])

    def test_started_where_proc_is_not_mounted(self):
        if SANITIZED:
            self.skipTest("the sanitizers' runtime needs /proc")
        probe = subprocess.run(WITHOUT_PROC + ["true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if probe.returncode != 0:
            self.skipTest("cannot hide /proc here: that needs a mount namespace of its own (root)")
        self.check_own_words(WITHOUT_PROC)


# Words, the stream whose reader has gone, status, what the other stream gets.
BROKEN_PIPES = [
    (["-h"], "stdout", 0, b"Error: the help text could not be written to standard output\n"),
    (["__complete", "-"], "stdout", 0, ENDED[4]),
    (["__complete", "--help="], "stderr", 0, b":0\n"),
    (["--bogus"], "stderr", 1, b""),
    (["__complete"], "stderr", 1, b""),
]


class BrokenPipe(TreeTestCase):
    def test_a_pipe_whose_reader_has_gone_is_a_failed_write(self):
        game = self.folder("game")
        make_tree(game, ["a.log", "keep.exe"])
        before = snapshot(game)
        for words, broken, status, other in BROKEN_PIPES:
            with self.subTest(words=words, broken=broken):
                reader, writer = os.pipe()
                os.close(reader)
                try:
                    result = run(words, cwd=game, **{broken: writer})
                finally:
                    os.close(writer)
                self.assertEqual((result.status, result.stdout + result.stderr), (status, other))
                self.assertEqual(snapshot(game), before)


if __name__ == "__main__":
    unittest.main()
