"""The README's picture of a session, doc/session.svg, and the converter that draws it: the picture
must show the drill's menu, right and wrong answers and a report in the drill's colours, laid out
on the terminal's grid."""

import os
import sys
import unittest
import xml.etree.ElementTree as ElementTree

from schet_e2e import MENU, REPORT, VERDICT

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(ROOT, "doc"))
import ansi_to_svg  # noqa: E402

SVG = "{http://www.w3.org/2000/svg}"
PICTURE = os.path.join(ROOT, "doc", "session.svg")

# The drill's colours as the picture must draw them: the question bold in the terminal's own
# colour, and a green, a red and a grey of the 256-colour palette.
OWN = ansi_to_svg.DEFAULT_FOREGROUND
GREEN, RED, GREY = (ansi_to_svg.colour_256(n) for n in (28, 196, 243))


def screen_of(document):
    """Reads a picture back into rows of text and the colour of each word, with a "b" after it
    when it is bold: ({row: text}, [(row, column, word, colour)])."""
    root = ElementTree.fromstring(document)
    words = []
    for text in root.iter(SVG + "text"):
        if text.get("textLength") is None:
            continue  # the window's title
        column = round((float(text.get("x")) - ansi_to_svg.PADDING) / ansi_to_svg.CELL_WIDTH)
        baseline = ansi_to_svg.TITLE_BAR + ansi_to_svg.PADDING + ansi_to_svg.CELL_HEIGHT - 5
        row = round((float(text.get("y")) - baseline) / ansi_to_svg.CELL_HEIGHT)
        bold = "b" if text.get("font-weight") == "bold" else ""
        words.append((row, column, text.text, text.get("fill") + bold))
        length = float(text.get("textLength"))
        assert round(length / ansi_to_svg.CELL_WIDTH) == len(text.text), text.text
    rows = {}
    for row, column, word, _ in words:
        line = rows.get(row, "")
        line = line.ljust(column)
        rows[row] = line[:column] + word + line[column + len(word):]
    return rows, words


class Picture(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(PICTURE, encoding="utf-8") as picture:
            cls.rows, cls.words = screen_of(picture.read())
        last = max(cls.rows)
        cls.text = "\n".join(cls.rows.get(row, "") for row in range(last + 1)) + "\n"

    def test_shows_the_menu_and_a_choice(self):
        menu = MENU.rstrip(" ")
        self.assertTrue(self.text.startswith(menu), self.text)
        self.assertRegex(self.text[len(menu):], r"^ ([1-9]|[1-5][0-9]|6[0-3])\n")

    def test_shows_right_and_wrong_answers_and_a_report(self):
        verdicts = [m.group(1) for m in VERDICT.finditer(self.text + "\n")]
        self.assertIn("правельно", verdicts)
        self.assertTrue(any(v.startswith("неправельно") for v in verdicts), verdicts)
        report = REPORT.search(self.text + "\n")
        self.assertIsNotNone(report, self.text)
        right, wrong, percent, total, average = (int(n) for n in report.groups())
        self.assertEqual((right, wrong), (verdicts.count("правельно"), len(verdicts) - right))
        self.assertEqual(percent, right * 100 // (right + wrong))
        self.assertEqual(average, total // (right + wrong))

    def test_draws_the_drill_colours(self):
        colours = {}
        for _, _, word, colour in self.words:
            colours.setdefault(word, set()).add(colour)
        self.assertEqual(colours["правельно"], {GREEN})
        self.assertEqual(colours["неправельно"], {RED})
        self.assertEqual(colours["(ответ"], {GREY})
        self.assertEqual(colours["Правельных"], {GREY})
        # The menu's "=" in the terminal's own colour, the questions' in bold.
        self.assertEqual(colours["="], {OWN, OWN + "b"})


class Converter(unittest.TestCase):
    def test_keeps_columns_and_carries_colours_from_row_to_row(self):
        capture = (" 16  = Умножение\n"
                   "\x1b[0;1m 7 + 5 = 13\n"
                   "\x1b[0;38;5;196m неправельно\x1b[0;38;5;243m (ответ 12)\n"
                   "Правельных : 0.")
        rows, words = screen_of(ansi_to_svg.svg(ansi_to_svg.parse(capture), "t", None, 40))
        self.assertEqual(rows, {0: " 16  = Умножение", 1: " 7 + 5 = 13",
                                2: " неправельно (ответ 12)", 3: "Правельных : 0."})
        colour = {(row, word): fill for row, _, word, fill in words}
        self.assertEqual(colour[(0, "Умножение")], ansi_to_svg.DEFAULT_FOREGROUND)
        self.assertEqual(colour[(1, "13")], OWN + "b")
        self.assertEqual(colour[(2, "неправельно")], RED)
        self.assertEqual(colour[(2, "12)")], GREY)
        self.assertEqual(colour[(3, "Правельных")], GREY)

    def test_resets_and_escapes(self):
        capture = "\x1b[0;38;5;28mA<&>\x1b[0mB"
        document = ansi_to_svg.svg(ansi_to_svg.parse(capture), "<t>", (2, 0), 10)
        rows, words = screen_of(document)
        self.assertEqual(rows, {0: "A<&>B"})
        self.assertEqual([fill for _, _, _, fill in words], [GREEN, OWN])


if __name__ == "__main__":
    unittest.main()
