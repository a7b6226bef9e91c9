"""Completion requests, end to end: the directive, the diagnostics, the debug file."""

import os
import stat
import threading
import tty
import unittest

from harness import ON_WINDOWS, TreeTestCase, make_tree, run, snapshot

ENDED = {0: b"Completion ended with directive: fall-back-to-files\n",
         4: b"Completion ended with directive: offer-nothing\n"}
NO_FLAG_HELP = "Subcommand 'tarnSweep' does not support flag 'help'"
NO_FLAG_X = "Subcommand 'tarnSweep' does not support flag 'x'"
PARSE_VERBOSE = "Error while parsing flags from args [--verbose]: unknown flag: --verbose"
PARSE_H = "Error while parsing flags from args [-h]: help requested"
PARSE_X = "Error while parsing flags from args [--x=1]: unknown flag: --x"

REQUESTS = [
    (["__complete", ""], 0, None),
    (["__complete", "-"], 4, None),
    (["__complete", "--he"], 4, None),
    (["__complete", "--help"], 4, None),
    (["__completeNoDesc", "-"], 4, None),
    (["__complete", "abc", "-"], 4, None),
    (["__complete", "abc", "def"], 0, None),
    (["__complete", "--", "-"], 0, None),
    (["__complete", "--help="], 0, NO_FLAG_HELP),
    (["__complete", "-x=1"], 0, NO_FLAG_X),
    (["__complete", "--verbose", ""], 0, PARSE_VERBOSE),
    (["__complete", "-h", ""], 0, PARSE_H),
    (["--x=1", "__complete", "a"], 0, PARSE_X),
]

NO_WORDS_REPORT = (b"Error: requires at least 1 arg(s), only received 0\n"
                   b"Usage:\n  tarnSweep __complete [command-line]\n\n"
                   b"Aliases:\n  __complete, __completeNoDesc\n\n"
                   b"Flags:\n  -h, --help   help for __complete\n\n")


def diagnostic(message):
    return b"[Debug] [Error] " + message.encode() + b"\n"


class Requests(TreeTestCase):
    def setUp(self):
        super().setUp()
        self.game = self.folder("game")
        make_tree(self.game, ["a.log", "keep.exe"])
        self.before = snapshot(self.game)

    def test_each_request_gets_its_directive_and_never_sweeps(self):
        for words, directive, failure in REQUESTS:
            with self.subTest(words=words):
                result = run(words, cwd=self.game)
                expected_stderr = (diagnostic(failure) if failure else b"") + ENDED[directive]
                self.assertEqual((result.status, result.stdout, result.stderr),
                                 (0, b":%d\n" % directive, expected_stderr))
        self.assertEqual(snapshot(self.game), self.before)

    def test_a_request_without_words_is_refused(self):
        result = run(["__complete"], cwd=self.game)
        self.assertEqual((result.status, result.stdout, result.stderr), (1, b"", NO_WORDS_REPORT))
        self.assertEqual(snapshot(self.game), self.before)

    def test_command_lines_that_are_no_request(self):
        usage = b"Usage:\n  tarnSweep [flags]\n\nFlags:\n  -h, --help   help for tarnSweep\n"
        result = run(["-x", "__complete", "a"], cwd=self.game)
        self.assertEqual((result.status, result.stdout, result.stderr),
                         (1, b"", b"Error: unknown shorthand flag: 'x' in -x\n" + usage + b"\n"))
        result = run(["-h", "__complete", "a"], cwd=self.game)
        self.assertEqual((result.status, result.stdout[:29]), (0, b"CLI utility for Vantor Steam\n"))
        self.assertEqual(snapshot(self.game), self.before)
        for words in (["a", "__complete", "b"], ["__Complete", "a"], ["__comp", "a"]):
            with self.subTest(words=words):
                make_tree(self.game, ["a.log"])
                self.assertSilentSuccess(run(words, cwd=self.game))
                self.assertEqual(sorted(snapshot(self.game)), ["keep.exe"])


class DebugFileCase(TreeTestCase):
    def request(self, debug_file, words=("__complete", "--help=")):
        # A request that blocks fails the test through the timeout instead of hanging it.
        return run(list(words), cwd=self.tmp, env={"BASH_COMP_DEBUG_FILE": debug_file}, timeout=60)


class DebugFile(DebugFileCase):
    def test_the_diagnostic_is_appended_to_an_existing_file(self):
        path = os.path.join(self.tmp, "debug.txt")
        with open(path, "wb") as f:
            f.write(b"earlier\n")
        result = self.request(path)
        self.assertEqual((result.status, result.stdout), (0, b":0\n"))
        self.assertEqual(result.stderr, diagnostic(NO_FLAG_HELP) + ENDED[0])
        with open(path, "rb") as f:
            self.assertEqual(f.read(), b"earlier\n" + diagnostic(NO_FLAG_HELP))

    def test_a_missing_file_is_created_as_an_ordinary_writable_file(self):
        path = os.path.join(self.tmp, "new-debug.txt")
        self.assertEqual(self.request(path).status, 0)
        info = os.stat(path)
        self.assertTrue(stat.S_ISREG(info.st_mode))
        self.assertTrue(info.st_mode & stat.S_IWUSR)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), diagnostic(NO_FLAG_HELP))

    def test_the_file_is_left_alone_without_a_diagnostic(self):
        path = os.path.join(self.tmp, "untouched.txt")
        result = self.request(path, words=("__complete", "-"))
        self.assertEqual((result.status, result.stdout, result.stderr), (0, b":4\n", ENDED[4]))
        self.assertFalse(os.path.exists(path))

    def test_a_file_that_cannot_be_opened_is_passed_over(self):
        result = self.request(self.folder("a-folder"))
        self.assertEqual((result.status, result.stdout, result.stderr),
                         (0, b":0\n", diagnostic(NO_FLAG_HELP) + ENDED[0]))

    def test_a_line_that_cannot_be_written_ends_the_request(self):
        # Wine reaches the Linux full device too; the words for the failure are the system's own.
        result = self.request("/dev/full")
        described = b"Error: Disk full.\n" if ON_WINDOWS else b"Error: No space left on device\n"
        self.assertEqual((result.status, result.stdout, result.stderr), (1, b"", described))


@unittest.skipIf(ON_WINDOWS, "FIFOs and terminals as Linux has them")
class SpecialDebugFile(DebugFileCase):
    def setUp(self):
        super().setUp()
        self.fifo = os.path.join(self.tmp, "debug.fifo")
        os.mkfifo(self.fifo)

    def test_a_fifo_without_a_reader_is_passed_over_at_once(self):
        result = self.request(self.fifo)
        self.assertEqual((result.status, result.stdout, result.stderr),
                         (0, b":0\n", diagnostic(NO_FLAG_HELP) + ENDED[0]))

    def test_a_fifo_with_a_reader_gets_a_line_longer_than_its_buffer(self):
        name = "x" * 120_000  # beyond a pipe's buffer, so the writer has to wait for the reader
        line = diagnostic("Subcommand 'tarnSweep' does not support flag '%s'" % name)
        reader = os.open(self.fifo, os.O_RDONLY | os.O_NONBLOCK)
        keeper = os.open(self.fifo, os.O_WRONLY)  # so that the reader waits instead of seeing an end
        os.set_blocking(reader, True)
        received = bytearray()

        def read_line():
            while len(received) < len(line):
                chunk = os.read(reader, 65536)
                if not chunk:
                    return
                received.extend(chunk)

        thread = threading.Thread(target=read_line)
        thread.start()
        try:
            result = self.request(self.fifo, words=("__complete", "--%s=" % name))
        finally:
            os.close(keeper)
            thread.join()
            os.close(reader)
        self.assertEqual((result.status, result.stdout, result.stderr), (0, b":0\n", line + ENDED[0]))
        self.assertEqual(bytes(received), line)

    def test_a_terminal_gets_the_line(self):
        controller, terminal = os.openpty()
        self.addCleanup(os.close, controller)
        self.addCleanup(os.close, terminal)
        tty.setraw(terminal)  # the bytes as written, line ends untranslated
        result = self.request(os.ttyname(terminal))
        self.assertEqual((result.status, result.stdout), (0, b":0\n"))
        self.assertEqual(os.read(controller, 4096), diagnostic(NO_FLAG_HELP))


if __name__ == "__main__":
    unittest.main()
