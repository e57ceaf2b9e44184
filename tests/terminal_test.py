"""The drill on a pseudo-terminal: what a learner sees, with colours, echo and prompts, and what
the terminal is left with at every end."""

import os
import re
import signal
import tempfile
import unittest

from schet_e2e import (ANSWER_WAS, MENU, MENU_ERROR, REPORT, REPORT_PIECES, RIGHT, SECONDS_END,
                       WRONG, Terminal, colours_after, full_run_input)

# The drill's colours: bold in the terminal's own colour, a green, a red and a grey of the
# 256-colour palette, and the terminal's own colours given back.
BOLD, GREEN, RED, GREY, OWN = (b"\x1b[0;1m", b"\x1b[0;38;5;34m", b"\x1b[0;38;5;196m",
                               b"\x1b[0;38;5;244m", b"\x1b[0m")
QUESTION = rb"(\d+) ([-+*/]) (\d+) = "


def on_screen(text):
    """`text` as the terminal shows it: each line feed the program writes becomes CR LF."""
    return text.replace("\n", "\r\n").encode()


MENU_ON_SCREEN = on_screen(MENU)
ERROR_ON_SCREEN = on_screen(MENU_ERROR)


def right_answer(question):
    first, sign, second = int(question.group(1)), question.group(2), int(question.group(3))
    return {b"+": first + second, b"-": first - second, b"*": first * second,
            b"/": first // second if second else 0}[sign]


def answer_questions(term, count, right=lambda number: True):
    """Answers the next `count` questions, right where `right(number)` holds (number from 1),
    else off by one, and waits for the question after them."""
    for number in range(1, count + 1):
        question = term.read_until(QUESTION + b"$")
        mark = len(term.screen)
        term.type(f"{right_answer(question) + (0 if right(number) else 1)}\r")
        term.read_until(QUESTION + b"$", start=mark)


class Colours(unittest.TestCase):
    def test_prompt_and_question_show_before_any_input_with_each_text_in_its_colour(self):
        term = Terminal()
        self.addCleanup(term.kill)
        term.read_until(re.escape(MENU_ON_SCREEN) + b"$")
        term.type("99\r")
        # The typed line is echoed, then the error line and the whole menu again.
        term.read_until(re.escape(b"99\r\n" + ERROR_ON_SCREEN + MENU_ON_SCREEN) + b"$")
        term.type("16\r")
        question = term.read_until(re.escape(BOLD) + QUESTION + b"$")
        term.type(f"{right_answer(question)}\r")
        term.read_until(re.escape(GREEN + on_screen(RIGHT) + GREY) + rb" \(\d+" +
                        re.escape(on_screen(SECONDS_END) + BOLD) + QUESTION + b"$")
        question = re.search(QUESTION + b"$", term.screen)
        expected = right_answer(question)
        term.type(f"{expected + 1}\r")
        term.read_until(re.escape(RED + on_screen(WRONG) + GREY + on_screen(ANSWER_WAS)) +
                        str(expected).encode() + re.escape(b")" + GREY) + rb" \(\d+" +
                        re.escape(on_screen(SECONDS_END) + BOLD) + QUESTION + b"$")
        term.type(b"\x04")  # Ctrl+D: the end of input
        self.assertEqual(term.finish(), 0)
        # The waiting question's line is ended in grey, the two answers that no report has
        # covered yet are reported, and the terminal gets its own colours back.
        self.assertRegex(term.screen, b"(?s)" + re.escape(GREY + b"\r\n" + on_screen(
            REPORT_PIECES[0] + "1" + REPORT_PIECES[1] + "1" + REPORT_PIECES[2])) + rb".*" +
            re.escape(OWN) + b"$")
        # The menu comes in the terminal's own colours: nothing precedes it.
        self.assertTrue(term.screen.startswith(MENU_ON_SCREEN))

    def test_no_colour_for_a_dumb_terminal_without_term_or_with_no_color(self):
        for env, coloured in (({"TERM": "dumb"}, False), ({"TERM": None}, False),
                              ({"NO_COLOR": "1"}, False), ({"NO_COLOR": ""}, True)):
            with self.subTest(env=env):
                term = Terminal(**env)
                self.addCleanup(term.kill)
                term.read_until(re.escape(MENU_ON_SCREEN) + b"$")
                term.type("1\r")
                answer_questions(term, 1)
                term.type(b"\x04")
                self.assertEqual(term.finish(), 0)
                self.assertEqual(b"\x1b" in term.screen, coloured)

    def test_input_ending_in_the_menu_ends_the_prompt_line(self):
        term = Terminal()
        self.addCleanup(term.kill)
        term.read_until(re.escape(MENU_ON_SCREEN) + b"$")
        term.type(b"\x04")
        self.assertEqual(term.finish(), 0)
        self.assertEqual(term.screen, MENU_ON_SCREEN + b"\r\n")


def report_on(screen):
    """The figures of the last report on `screen`, or None."""
    reports = list(REPORT.finditer(screen.decode(errors="replace").replace("\r\n", "\n")))
    return [int(figure) for figure in reports[-1].groups()[:3]] if reports else None


class Endings(unittest.TestCase):
    """Every way a drill ends leaves the terminal in its own colours, and no background is ever
    set."""

    def check_colours(self, screen):
        in_force, backgrounds = colours_after(screen)
        self.assertEqual(in_force, [], "colours left in force")
        self.assertEqual(backgrounds, [], "a background was set")

    def start(self, answers, **kwargs):
        """Starts a drill of all categories and answers `answers` questions, every third wrong."""
        term = Terminal(**kwargs)
        self.addCleanup(term.kill)
        term.read_until(re.escape(MENU_ON_SCREEN) + b"$")
        term.type("63\r")
        answer_questions(term, answers, right=lambda number: number % 3 != 0)
        return term

    def test_each_end_gives_the_colours_back_after_reporting_what_no_report_covered(self):
        # How the drill is ended once 13 answers are given, the exit status, and whether the
        # answers since the report of answer 10 are reported.
        endings = {
            "end of input": (lambda term: term.type(b"\x04"), 0),
            "Ctrl+C": (lambda term: term.type(b"\x03"), -signal.SIGINT),
            "SIGTERM": (lambda term: os.kill(term.pid, signal.SIGTERM), -signal.SIGTERM),
            "SIGHUP": (lambda term: os.kill(term.pid, signal.SIGHUP), -signal.SIGHUP),
            "SIGQUIT": (lambda term: os.kill(term.pid, signal.SIGQUIT), -signal.SIGQUIT),
        }
        for name, (end, status) in endings.items():
            with self.subTest(name):
                term = self.start(13)
                end(term)
                self.assertEqual(term.finish(), status)
                # The waiting question's line is ended, then the report of all 13 answers.
                self.assertEqual(report_on(term.screen), [9, 4, 69])
                self.assertTrue(term.screen.endswith(OWN), term.screen[-200:])
                self.check_colours(term.screen)

    def test_the_end_in_the_menu_and_after_the_closing_line(self):
        # Ctrl+C in the menu: nothing was coloured, nothing is reported.
        term = Terminal()
        self.addCleanup(term.kill)
        term.read_until(re.escape(MENU_ON_SCREEN) + b"$")
        term.type(b"\x03")
        self.assertEqual(term.finish(), -signal.SIGINT)
        self.assertNotIn(b"\x1b", term.screen)

        # All 65535 answers, read from a file, the screen on the terminal.
        with tempfile.TemporaryFile() as answers:
            answers.write(full_run_input().encode())
            answers.seek(0)
            term = Terminal(stdin=answers.fileno())
            self.addCleanup(term.kill)
            self.assertEqual(term.finish(timeout=120), 0)
        self.assertTrue(term.screen.endswith(on_screen("Всё! Конец! Нажмите ENTER для выхода\n\n")
                                             + OWN), term.screen[-200:])
        self.check_colours(term.screen)

    def test_the_suspend_key_gives_the_colours_back_and_fg_shows_the_question_again(self):
        # A shell with job control runs the drill; Ctrl+Z stops it, fg brings it back.
        shell = Terminal(command=["bash", "--norc", "--noprofile", "-i"], PS1="$ ",
                         SCHET_COMMAND=os.environ.get("SCHET", ""))
        self.addCleanup(shell.kill)
        shell.read_until(rb"\$ $")
        shell.type('"$SCHET_COMMAND"\r')
        shell.read_until(re.escape(MENU_ON_SCREEN) + b"$")
        shell.type("16\r")
        answer_questions(shell, 2)
        question = re.search(QUESTION + b"$", shell.screen).group(0)
        shell.type(b"\x1a")
        stopped = shell.read_until(rb"\r\n\[1\]\+ +Stopped[^\n]*\n")
        # Before the shell's job line, the terminal has its own colours back.
        self.check_colours(shell.screen[:stopped.start()])
        mark = len(shell.screen)
        shell.type("fg\r")
        # The waiting question again, on a line of its own, in its colour.
        shell.read_until(rb"\n" + re.escape(BOLD + question) + b"$", start=mark)
        answer_questions(shell, 1)
        shell.type(b"\x04")
        shell.read_until(rb"\$ $", start=mark)
        self.assertEqual(report_on(shell.screen[mark:]), [3, 0, 100])
        self.check_colours(shell.screen)
        shell.type("exit\r")
        shell.finish()


if __name__ == "__main__":
    unittest.main()
