"""The drill on a pseudo-terminal: what a learner sees, with colours, echo and prompts."""

import re
import unittest

from schet_e2e import (ANSWER_WAS, MENU, MENU_ERROR, REPORT_PIECES, RIGHT, SECONDS_END, WRONG,
                       Terminal)

WHITE, GREEN, RED, GREY = (b"\x1b[0;97;40m", b"\x1b[0;92;40m", b"\x1b[0;91;40m",
                           b"\x1b[0;90;40m")
QUESTION = rb"(\d+) \* (\d+) = "


def on_screen(text):
    """`text` as the terminal shows it: each line feed the program writes becomes CR LF."""
    return text.replace("\n", "\r\n").encode()


MENU_ON_SCREEN = on_screen(MENU)
ERROR_ON_SCREEN = on_screen(MENU_ERROR)


class Terminal_(unittest.TestCase):
    def test_prompt_and_question_show_before_any_input_with_each_text_in_its_colour(self):
        term = Terminal()
        term.read_until(re.escape(MENU_ON_SCREEN) + b"$")
        term.type("99\r")
        # The typed line is echoed, then the error line and the whole menu again.
        term.read_until(re.escape(b"99\r\n" + ERROR_ON_SCREEN + MENU_ON_SCREEN) + b"$")
        term.type("16\r")
        question = term.read_until(re.escape(WHITE) + QUESTION + b"$")
        right = int(question.group(1)) * int(question.group(2))
        term.type(f"{right}\r")
        term.read_until(re.escape(GREEN + on_screen(RIGHT) + GREY) + rb" \(\d+" +
                        re.escape(on_screen(SECONDS_END) + WHITE) + QUESTION + b"$")
        question = re.search(QUESTION + b"$", term.screen)
        expected = int(question.group(1)) * int(question.group(2))
        term.type(f"{expected + 1}\r")
        term.read_until(re.escape(RED + on_screen(WRONG) + GREY + on_screen(ANSWER_WAS)) +
                        str(expected).encode() + re.escape(b")" + GREY) + rb" \(\d+" +
                        re.escape(on_screen(SECONDS_END) + WHITE) + QUESTION + b"$")
        term.type(b"\x04")  # Ctrl+D: the end of input
        self.assertEqual(term.finish(), 0)
        # The waiting question's line is ended in grey, and the two answers that no report has
        # covered yet are reported.
        self.assertRegex(term.screen, re.escape(GREY + b"\r\n" + on_screen(
            REPORT_PIECES[0] + "1" + REPORT_PIECES[1] + "1" + REPORT_PIECES[2])))
        # The menu comes in the terminal's own colours: nothing precedes it.
        self.assertTrue(term.screen.startswith(MENU_ON_SCREEN))

    def test_no_colour_for_a_dumb_terminal_without_term_or_with_no_color(self):
        for env in ({"TERM": "dumb"}, {"TERM": None}, {"NO_COLOR": "1"}, {"NO_COLOR": ""}):
            with self.subTest(env=env):
                term = Terminal(**env)
                term.read_until(re.escape(MENU_ON_SCREEN) + b"$")
                term.type("1\r")
                question = term.read_until(rb" (\d+) \+ (\d+) = $")
                term.type(f"{int(question.group(1)) + int(question.group(2))}\r")
                term.read_until(re.escape(on_screen(RIGHT)) + rb" \(\d+" +
                                re.escape(on_screen(SECONDS_END)) + rb" \d+ \+ \d+ = $")
                term.type(b"\x04")
                self.assertEqual(term.finish(), 0)
                self.assertNotIn(b"\x1b", term.screen)

    def test_input_ending_in_the_menu_ends_the_prompt_line(self):
        term = Terminal()
        term.read_until(re.escape(MENU_ON_SCREEN) + b"$")
        term.type(b"\x04")
        self.assertEqual(term.finish(), 0)
        self.assertEqual(term.screen, MENU_ON_SCREEN + b"\r\n")


if __name__ == "__main__":
    unittest.main()
