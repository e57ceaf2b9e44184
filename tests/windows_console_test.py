"""The Windows build in a console: Wine's console on a pseudo-terminal, as a learner sees it.

Wine draws its console on the terminal with escape sequences: each change of the text attribute
becomes the colour sequence of the new foreground, every update is wrapped in hiding and showing
the cursor, a line end is drawn as CR CR LF, and a space at the end of a line in the console's
first attribute as "erase to the end of the line, one column on". The words reach the terminal in
its own character set, UTF-8, converted from the console's code page 866.
"""

import os
import re
import select
import termios
import time
import unittest

from schet_e2e import MENU, MENU_ERROR, Terminal
from windows_e2e import COMMAND, WINE_ENV

# The sequences that Wine's console writes for the four attributes 0x0F, 0x0A, 0x0C and 0x08.
WHITE, GREEN, RED, GREY = b"\x1b[97m", b"\x1b[92m", b"\x1b[91m", b"\x1b[90m"
NL = b"\r\r\n"
QUESTION = rb"(\d) \* (\d) = "


def screen(raw):
    """What the terminal shows of `raw`, without the cursor's hiding and showing."""
    raw = re.sub(rb"\x1b\[\?25[lh]", b"", raw)
    return re.sub(rb"\x1b\[K\x1b\[(\d+)C", lambda m: b" " * int(m.group(1)), raw)


def drawn(text):
    """`text` as the console draws it on the terminal."""
    return text.encode().replace(b"\n", NL)


class Console(unittest.TestCase):
    def setUp(self):
        self.stderr = open(os.devnull, "wb")
        self.addCleanup(self.stderr.close)
        self.term = Terminal(command=COMMAND, stderr=self.stderr.fileno(), **WINE_ENV)
        self.addCleanup(self.end_drill)

    def end_drill(self):
        """Ends a drill that a failed test left running."""
        try:
            pid, _ = os.waitpid(self.term.pid, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            os.kill(self.term.pid, 9)
            os.waitpid(self.term.pid, 0)
            os.close(self.term.fd)

    def wait_for(self, pattern, start=0, timeout=20):
        """Reads until the screen from `start` on matches `pattern` at its end; returns the match."""
        deadline = time.monotonic() + timeout
        regex = re.compile(pattern + b"$", re.S)
        while True:
            found = regex.search(screen(self.term.screen), start)
            if found:
                return found
            left = deadline - time.monotonic()
            self.assertGreater(left, 0, f"no {pattern!r} on the screen: "
                                        f"{screen(self.term.screen)[start:]!r}")
            ready, _, _ = select.select([self.term.fd], [], [], left)
            if ready:
                chunk = os.read(self.term.fd, 65536)
                self.assertTrue(chunk, "the output ended")
                self.term.screen += chunk

    def type_line(self, text):
        """Types `text` and Enter, once the console reads the keyboard (it puts the terminal in raw
        mode then; keys typed before that would reach it as cooked lines)."""
        deadline = time.monotonic() + 10
        while termios.tcgetattr(self.term.fd)[3] & termios.ECHO:
            self.assertLess(time.monotonic(), deadline, "the console never reads")
            time.sleep(0.01)
        self.term.type(text + "\r")

    def test_question_verdicts_and_the_rest_in_their_colours(self):
        menu = drawn(MENU)
        self.wait_for(re.escape(menu))
        # The menu and its error line come in the console's own attribute: no colour at all.
        self.assertEqual(screen(self.term.screen), menu)
        self.type_line("99")
        self.wait_for(re.escape(menu + b"99" + NL + drawn(MENU_ERROR) + menu))
        self.assertNotIn(b"\x1b", screen(self.term.screen))

        self.type_line("16")
        question = self.wait_for(re.escape(b"16" + NL + WHITE) + QUESTION)
        # Ten answers, right and wrong in turn: each verdict in its colour, the seconds in grey,
        # after the tenth the report in grey too, and each next question in white.
        for number in range(1, 11):
            expected = int(question.group(1)) * int(question.group(2))
            right = number % 2 == 1
            typed = str(expected if right else expected + 1)
            mark = len(screen(self.term.screen))
            self.type_line(typed)
            if right:
                verdict = GREEN + " правельно".encode() + GREY
            else:
                verdict = RED + " неправельно".encode() + GREY + f" (ответ {expected})".encode()
            report = b""
            if number == 10:
                report = re.escape(drawn("Правельных : 5. Неправельных : 5.\n"
                                         "Процент праельных : 50%.\nВремени ушло : ")) + \
                    rb"\d+" + re.escape(drawn(" секунд. На один ответ : ")) + rb"\d+" + \
                    re.escape(drawn(" секунды.\n\n"))
            question = self.wait_for(
                re.escape(typed.encode() + NL + verdict) + rb" \(\d+" +
                re.escape(drawn(" секунд)\n")) + report + re.escape(WHITE) + QUESTION, mark)

        # Ctrl+C ends the drill at once.
        self.term.type(b"\x03")
        self.term.finish(timeout=20)


if __name__ == "__main__":
    unittest.main()
