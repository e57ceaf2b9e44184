"""The drill through pipes: what a script or a redirected run sees, byte for byte."""

import random
import re
import unittest

from schet_e2e import (MENU, MENU_ERROR, answer, check_end_of_input_cases, check_full_run,
                       SCHET, full_run_input, read_answers, run_pipe)

# The forms and ranges of each category: sign, leading blank, first and second number, answer.
CATEGORIES = {
    1: ("+", " ", (1, 9), (1, 9), (2, 18)),
    2: ("-", " ", (2, 18), (1, 9), (1, 9)),
    4: ("+", " ", (10, 98), (10, 98), (20, 196)),
    8: ("-", " ", (2, 198), (1, 99), (1, 99)),
    16: ("*", "", (1, 9), (1, 9), (1, 81)),
    32: ("/", " ", (1, 81), (1, 9), (1, 9)),
}


class Menu(unittest.TestCase):
    def test_menu_is_shown_byte_for_byte_in_each_charset(self):
        for lang, codeset in (("C", "utf-8"), ("ru_RU.UTF-8", "utf-8"),
                              ("ru_RU.KOI8-R", "koi8-r"), ("ru_RU.CP1251", "cp1251")):
            with self.subTest(lang=lang):
                out, _, status = run_pipe("", LANG=lang)
                self.assertEqual(out, (MENU + "\n").encode(codeset))
                self.assertEqual(status, 0)

    def test_every_value_outside_1_to_63_shows_the_error_and_the_whole_menu_again(self):
        bad = ["0", "64", "-5", "abc", "", "4294967300", "4294967359", "99999999999999999999",
               "--5", "+-5", " \t", "Шесть"]
        out, _, status = run_pipe("\n".join(bad) + "\n")
        self.assertEqual(out.decode(), MENU + (MENU_ERROR + MENU) * len(bad) + "\n")
        self.assertEqual(status, 0)

    def test_a_valid_mask_is_read_from_the_start_of_the_line_or_as_codes_joined_by_plus(self):
        # What each line selects shows in the questions: the signs asked, and for sums whether
        # their numbers are small (1..9) or two-digit (10..98). Codes joined by "+" select them
        # all, as the menu's own example "4+8" says; a line of any other form is read as atol
        # reads it.
        cases = {"4+8": {"+10", "-"}, "16+32": {"*", "/"}, " 1 + 32": {"+1", "/"},
                 "4+4": {"+10"}, "4+8 and more": {"+10"}, "12": {"+10", "-"},
                 "   63": {"+1", "+10", "-", "*", "/"}, "63abc": {"+1", "+10", "-", "*", "/"},
                 "+7": {"+1", "+10", "-"}, "1": {"+1"}, "32\r": {"/"}}
        for line, wanted in cases.items():
            with self.subTest(line=line):
                out, _, status = run_pipe(line + "\n" + "0\n" * 400)
                self.assertEqual(status, 0)
                text = out.decode()
                self.assertTrue(text.startswith(MENU))
                answers, _ = read_answers(text[len(MENU):])
                self.assertEqual(len(answers), 400)
                kinds = {sign + ("1" if first < 10 else "10") if sign == "+" else sign
                         for _, first, sign, _, _, _ in answers}
                self.assertEqual(kinds, wanted)

    def test_a_menu_line_of_any_length_is_one_attempt(self):
        out, _, status = run_pipe("16" + "x" * 1_000_000 + "\n" + "0" * 2000 + "5\n")
        text = out.decode()
        self.assertEqual(status, 0)
        self.assertTrue(text.startswith(MENU))
        answers, _ = read_answers(text[len(MENU):])
        self.assertEqual(len(answers), 1)
        self.assertEqual(answers[0][2], "*")


class Drill(unittest.TestCase):
    def test_each_category_alone_keeps_its_form_and_ranges_and_is_judged_right(self):
        rng = random.Random(5)
        for code, (sign, blank, first_range, second_range, answer_range) in CATEGORIES.items():
            with self.subTest(category=code):
                lines = [str(rng.randint(answer_range[0], answer_range[1])) for _ in range(600)]
                out, _, status = run_pipe(f"{code}\n" + "\n".join(lines) + "\n")
                self.assertEqual(status, 0)
                text = out.decode()
                answers, end = read_answers(text[len(MENU):])
                rest = text[len(MENU):][end:]
                self.assertEqual(len(answers), 600)
                for (b, first, s, second, verdict, _), line in zip(answers, lines):
                    self.assertEqual((b, s), (blank, sign))
                    self.assertTrue(first_range[0] <= first <= first_range[1], first)
                    self.assertTrue(second_range[0] <= second <= second_range[1], second)
                    right = answer(first, sign, second)
                    self.assertTrue(answer_range[0] <= right <= answer_range[1], right)
                    if sign == "/":
                        self.assertEqual(first % second, 0)
                    if int(line) == right:
                        self.assertEqual(verdict.group(1), "правельно")
                    else:
                        self.assertEqual(int(verdict.group(2)), right)
                    self.assertEqual(verdict.group(3), "0")
                self.assertRegex(rest, r"^ ?\d+ [-+*/] \d+ = \n$")
                self.assertNotIn(b"\x1b", out)

    def test_answers_are_read_as_numbers_whatever_surrounds_them(self):
        # Small subtraction alone, every answer 5 in some dress: right exactly where the question's
        # answer is 5 and the line reads as 5.
        variants = [("5", True), (" 5", True), ("\t\v5", True), ("5abc", True), ("+5", True),
                    ("5 5", True), ("5\r", True), ("05", True), ("5" + " " * 300_000, True),
                    ("-5", False), ("", False), ("x5", False), ("--5", False), ("+-5", False),
                    ("5" * 30, False), ("\u04355", False)]
        rng = random.Random(9)
        lines = [rng.choice(variants) for _ in range(900)]
        out, _, status = run_pipe("2\n" + "\n".join(line for line, _ in lines) + "\n")
        self.assertEqual(status, 0)
        answers, _ = read_answers(out.decode()[len(MENU):])
        self.assertEqual(len(answers), len(lines))
        rights = 0
        for (_, first, _, second, verdict, _), (line, reads_as_5) in zip(answers, lines):
            right = first - second == 5 and reads_as_5
            rights += right
            self.assertEqual(verdict.group(1) == "правельно", right, (line[:10], first, second))
        self.assertGreater(rights, 20)

    def test_end_of_input_ends_the_waiting_question_and_reports_what_is_not_covered(self):
        def run(data):
            out, _, status = run_pipe(data)
            return out.decode(), status

        check_end_of_input_cases(self, run)

    def test_a_full_run_reports_every_tenth_answer_and_closes(self):
        out, _, status = run_pipe(full_run_input(), timeout=120)
        self.assertEqual(status, 0)
        check_full_run(self, out.decode())



# The seconds' noun after each number, as Russian has it: after 1, 21...; after 2 to 4, 22 to
# 24...; after the rest.
def seconds_agreeing(number):
    if 11 <= number % 100 <= 14 or number % 10 not in (1, 2, 3, 4):
        return "секунд"
    return "секунда" if number % 10 == 1 else "секунды"


class CorrectSpelling(unittest.TestCase):
    def test_the_drills_words_in_correct_russian_in_each_charset(self):
        # Right and wrong answers alike, a report after the tenth, and the closing report.
        answers = [str(n) for n in range(1, 13)]
        for lang, codeset in (("C", "utf-8"), ("ru_RU.UTF-8", "utf-8"),
                              ("ru_RU.KOI8-R", "koi8-r"), ("ru_RU.CP1251", "cp1251")):
            with self.subTest(lang=lang):
                out, err, status = run_pipe("63\n" + "\n".join(answers) + "\n",
                                            command=[SCHET, "--spelling=correct",
                                                     "--questions=12"], LANG=lang)
                self.assertEqual((status, err), (0, b""))
                text = out.decode(codeset)
                # The menu as ever but for its first letter, a Cyrillic С.
                self.assertEqual(text[:len(MENU)], "С" + MENU[1:])
                verdicts = re.findall(r" (правильно|неправильно \(ответ -?\d+\)) \((\d+) (\w+)\)\n",
                                      text)
                self.assertEqual(len(verdicts), 12, text)
                for _, seconds, noun in verdicts:
                    self.assertEqual(noun, seconds_agreeing(int(seconds)))
                reports = re.findall(r"Правильных : (\d+)\. Неправильных : (\d+)\.\n"
                                     r"Процент правильных : \d+%\.\n"
                                     r"Времени ушло : (\d+) (\w+)\. На один ответ : (\d+) (\w+)\.\n\n",
                                     text)
                self.assertEqual(len(reports), 2, text)
                for _, _, total, total_noun, average, average_noun in reports:
                    self.assertEqual(total_noun, seconds_agreeing(int(total)))
                    self.assertEqual(average_noun, seconds_agreeing(int(average)))
                for slip in ("правельно", "Правельных", "праельных", "Cложность"):
                    self.assertNotIn(slip, text)


if __name__ == "__main__":
    unittest.main()
