"""The program writing to a terminal, end to end. Under Wine a standard stream that is a
terminal gets a real console (GetConsoleMode succeeds on it), so the text goes out through the
console's own output path and Wine's console draws it on the terminal. Beside that, the same
texts written to files while a console is there: plain bytes, nothing translated."""

import os
import pty
import re
import select
import subprocess
import tty

from harness import PROGRAM, TreeTestCase, command
from test_command_line import HELP, REFUSALS, error_report

# Refusals that quote words beyond ASCII. None goes beyond the Basic Multilingual Plane: Wine 8's
# console draws each half of a surrogate pair as a replacement character.
NON_ASCII_REFUSALS = [(["--é"], "unknown flag: --é"), (["--日本語"], "unknown flag: --日本語")] + [
    (words, message) for words, message in REFUSALS if not "".join(words).isascii()]

# Words, the stream they write to, the exit status, and the exact text.
TEXTS = [(["-h"], "stdout", 0, HELP)] + [(words, "stderr", 1, error_report(message))
                                         for words, message in NON_ASCII_REFUSALS]

# Wine's console hides the cursor while it draws (ESC [?25l ... ESC [?25h), may set modes and
# colours, and ends each line it shows with CR LF. Those bytes are the terminal's, not the
# program's; anything else the console sends is left in and fails the comparison.
CONSOLE_MODES = re.compile(rb"\x1b\[\??[0-9;]*[hlm]")
HANG_GUARD_SECONDS = 120


def shown_text(terminal_bytes):
    """The text a terminal shows for what was written to it, with each line ended by LF."""
    return CONSOLE_MODES.sub(b"", terminal_bytes).replace(b"\r\n", b"\n").decode("utf-8", "replace")


def run_on_terminal(words, cwd, on_terminal, to_files=None, command_line=None):
    """Runs the program with the standard streams named in on_terminal ("stdin", "stdout",
    "stderr") on a fresh terminal, the streams named in to_files going to those files, and the
    rest on pipes (standard input: empty). Returns the status, what reached the terminal, and
    what came through each output pipe. command_line, when given, is run in the program's place."""
    to_files = to_files or {}
    master, slave = pty.openpty()
    # Raw, so the terminal itself adds nothing (no LF to CR LF of its own).
    tty.setraw(slave)
    opened = {name: open(path, "wb") for name, path in to_files.items()}
    streams = {name: slave if name in on_terminal else opened.get(name, subprocess.PIPE)
               for name in ("stdin", "stdout", "stderr")}
    if streams["stdin"] is subprocess.PIPE:
        streams["stdin"] = subprocess.DEVNULL
    environment = dict(os.environ)
    environment.pop("BASH_COMP_DEBUG_FILE", None)
    try:
        process = subprocess.Popen(command_line or command(PROGRAM, words), cwd=cwd, env=environment, **streams)
    finally:
        os.close(slave)
        for file in opened.values():
            file.close()
    try:
        terminal = read_until_closed(master, process)
        stdout, stderr = process.communicate(timeout=HANG_GUARD_SECONDS)
    finally:
        os.close(master)
        if process.poll() is None:
            process.kill()
            process.wait()
    piped = {name: data for name, data in (("stdout", stdout), ("stderr", stderr)) if data is not None}
    return process.returncode, terminal, piped


def read_until_closed(master, process):
    """Everything written to the terminal until its last writer (the program, and under Wine
    the console drawing it) has closed it."""
    received = b""
    while True:
        ready, _, _ = select.select([master], [], [], HANG_GUARD_SECONDS)
        if not ready:
            process.kill()
            raise AssertionError("the terminal was still open after %d seconds" % HANG_GUARD_SECONDS)
        try:
            chunk = os.read(master, 65536)
        except OSError:  # EIO: every slave end is closed
            return received
        if not chunk:
            return received
        received += chunk


class Console(TreeTestCase):
    def test_help_and_refusals_show_as_the_right_characters_on_a_console(self):
        for words, stream, status, text in TEXTS:
            # All three streams on the terminal, as in a console window; then only the stream
            # written to, with the other on a pipe that must stay empty.
            for on_terminal in (["stdin", "stdout", "stderr"], [stream]):
                with self.subTest(words=words, on_terminal=on_terminal):
                    code, terminal, piped = run_on_terminal(words, self.tmp, on_terminal)
                    silent_pipes = {name: b"" for name in ("stdout", "stderr") if name not in on_terminal}
                    self.assertEqual((code, shown_text(terminal), piped), (status, text.decode(), silent_pipes))

    def test_output_to_a_file_is_plain_bytes_while_a_console_is_there(self):
        for words, stream, status, text in TEXTS:
            with self.subTest(words=words):
                path = os.path.join(self.tmp, "written.txt")
                other = "stderr" if stream == "stdout" else "stdout"
                code, terminal, _ = run_on_terminal(words, self.tmp, ["stdin", other], {stream: path})
                with open(path, "rb") as written:
                    self.assertEqual((code, written.read(), shown_text(terminal)), (status, text, ""))
