"""Help, usage and refusals, end to end: exact bytes on both streams, and the file system
touched only when the command line says run."""

import unittest

from harness import ON_WINDOWS, TreeTestCase, make_tree, run, snapshot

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


if __name__ == "__main__":
    unittest.main()
