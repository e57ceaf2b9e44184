"""What a parent or a teacher sets for a child, through pipes: the categories on the command line
instead of the menu, the tables being taught, and a focused drill whose misses come back, spaced,
and whose end says what was missed and learnt."""

import collections
import os
import re
import shutil
import tempfile
import unittest

from schet_e2e import (CLOSING, HELP_HINT, MENU, QUESTION, REPORT, closing_word,
                       learnt_table_journal, run_pipe)

# How many questions after a slip (a miss of a fact known before) its fact comes back, as a
# focused drill has it.
RETURN_GAP = 10

# Products and quotients, the categories that the tables limit.
TIMES_TABLE = {"*", "/"}


# A question as a pipe shows it, its verdict after it: a fact in the word at the end is none.
ASKED = re.compile(QUESTION.pattern + r"(?= (?:не)?правельно)")


def questions_of(text):
    """The questions that a drill's transcript asks, in order, as (first, sign, second)."""
    return [(int(q.group(2)), q.group(3), int(q.group(4))) for q in ASKED.finditer(text)]


def operands(first, sign, second):
    """The two operands a and b of a product or a quotient, as the tables judge them."""
    return (first, second) if sign == "*" else (first // second, second)


class Folder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        self.journal = os.path.join(self.folder, "journal.tsv")

    def focused(self, stdin, *arguments):
        """Runs a focused drill of products on the journal; returns its output as text."""
        run = run_pipe(stdin, command=[os.environ["SCHET"], "--focus", f"--journal={self.journal}",
                                       "--categories=16", *arguments], TZ="UTC")
        self.assertEqual((run.status, run.err), (0, b""))
        return run.out.decode()


class Categories(Folder):
    def test_the_drill_starts_at_once_with_the_categories_given(self):
        schet = os.environ["SCHET"]
        for arguments, signs in ((["--categories=16"], {"*"}),
                                 (["--categories=4+8"], {"+", "-"}),
                                 (["--retry", "--categories=32"], {"/"}),
                                 (["--categories=63", f"--journal={self.journal}"],
                                  {"+", "-", "*", "/"}),
                                 (["--focus", f"--learner=Маша", "--categories=1+2"], {"+", "-"})):
            with self.subTest(arguments=arguments):
                run = run_pipe("0\n" * 200 + "\n", command=[schet, *arguments, "--questions=200"],
                               XDG_STATE_HOME=self.folder)
                self.assertEqual((run.status, run.err), (0, b""))
                text = run.out.decode()
                self.assertNotIn(MENU.splitlines()[0], text)
                self.assertRegex(text, r"\A ?\d+ [-+*/] \d+ = ")
                asked = questions_of(text)
                self.assertEqual(len(asked), 200)
                self.assertEqual({sign for _, sign, _ in asked}, signs)
                self.assertTrue(text.endswith(CLOSING))
        # Two-digit and one-digit sums alike are "+": the codes 4 and 1 ask different numbers.
        run = run_pipe("0\n" * 50, command=[schet, "--categories=4", "--questions=50"])
        self.assertTrue(all(a >= 10 and b >= 10 for a, _, b in questions_of(run.out.decode())))


class Tables(Folder):
    def test_products_and_quotients_of_the_tables_alone_and_each_category_keeps_its_share(self):
        schet = os.environ["SCHET"]
        # Every answer wrong: --retry asks its first four questions over and over.
        for arguments, tables, shares in (
                (["--tables=7", "--categories=63"], {7}, True),
                (["--tables=2-5,9", "--retry", "--categories=48"], {2, 3, 4, 5, 9}, False),
                (["--tables=6-9", "--focus", f"--journal={self.journal}", "--categories=63"],
                 {6, 7, 8, 9}, True)):
            with self.subTest(arguments=arguments):
                run = run_pipe("0\n" * 600, command=[schet, *arguments, "--questions=600"])
                self.assertEqual((run.status, run.err), (0, b""))
                asked = questions_of(run.out.decode())
                by_sign = collections.Counter(sign for _, sign, _ in asked)
                if shares:
                    # Each category as often as without tables: of 63, the quotients 21 % and
                    # the products 19 %, the others 12 to 17 % each.
                    self.assertGreater(by_sign["/"], 80)
                    self.assertGreater(by_sign["*"], 70)
                    self.assertGreater(by_sign["+"], 100)
                    self.assertGreater(by_sign["-"], 100)
                self.assertEqual(len(asked), 600)
                for first, sign, second in asked:
                    if sign in TIMES_TABLE:
                        self.assertTrue(tables & set(operands(first, sign, second)),
                                        f"{first} {sign} {second}")

    def test_the_map_of_progress_shows_the_tables_facts_alone(self):
        with open(self.journal, "w") as journal:
            journal.write(learnt_table_journal())
        run = run_pipe("", command=[os.environ["SCHET"], f"--progress={self.journal}",
                                    "--tables=6-9"], TZ="UTC")
        self.assertEqual((run.status, run.err), (0, b""))
        text = run.out.decode()
        self.assertIn("  пустая клетка: пример не из таблиц 6-9\n", text)
        self.assertIn("  1            █ █ █ █\n", text)
        self.assertIn("  выучено 56 из 56\n", text)
        # A class's view is of every table: a folder with the tables is refused.
        run = run_pipe("", command=[os.environ["SCHET"], f"--progress={self.folder}",
                                    "--tables=2-5"])
        self.assertEqual((run.status, run.out), (2, b""))
        self.assertEqual(run.err.decode(), f"schet: --progress={self.folder} and --tables=2-5 do "
                                           f"not go together\n{HELP_HINT}")


class SlipsComeBack(Folder):
    def test_a_slip_comes_back_once_after_the_gap_and_a_miss_of_a_new_fact_by_its_weight(self):
        # Every answer wrong. Every fact learnt: each miss is a slip, and comes back once,
        # RETURN_GAP questions later.
        with open(self.journal, "w") as journal:
            journal.write(learnt_table_journal())
        count = 2 * RETURN_GAP + 2
        asked = questions_of(self.focused("0\n" * count + "\n", f"--questions={count}"))
        self.assertEqual(len(set(asked[:RETURN_GAP])), RETURN_GAP)
        self.assertEqual(asked[RETURN_GAP:2 * RETURN_GAP], asked[:RETURN_GAP])
        self.assertTrue(set(asked[2 * RETURN_GAP:]).isdisjoint(asked[:RETURN_GAP]))
        # No journal: every fact new, and a miss comes back by its weight, never within the
        # last 20 questions.
        os.remove(self.journal)
        asked = questions_of(self.focused("0\n" * count + "\n", f"--questions={count}"))
        self.assertEqual(len(set(asked[:20])), 20)


class ClosingWord(Folder):
    def test_a_focused_drill_ends_with_its_word_in_every_character_set(self):
        # Two products answered wrongly, of a table all learnt, or of the tables 6 to 9.
        for locale, codec in (("ru_RU.UTF-8", "utf-8"), ("ru_RU.KOI8-R", "koi8-r"),
                              ("ru_RU.CP1251", "cp1251")):
            for tables, of in (([], 81), (["--tables=6-9"], 56)):
                with self.subTest(locale=locale, tables=tables):
                    with open(self.journal, "w") as journal:
                        journal.write(learnt_table_journal())
                    run = run_pipe("0\n0\n\n", command=[os.environ["SCHET"], "--focus",
                                                         f"--journal={self.journal}",
                                                         "--categories=16", "--questions=2",
                                                         *tables], TZ="UTC", LANG=locale)
                    self.assertEqual((run.status, run.err), (0, b""))
                    text = run.out.decode(codec)
                    missed = [(a, b) for a, _, b in questions_of(text)]
                    self.assertEqual(len(set(missed)), 2)
                    report = list(REPORT.finditer(text))[-1]
                    self.assertEqual(text[report.end():],
                                     closing_word(missed, of - 2, of) + CLOSING)

    def test_a_plain_drill_and_retry_end_as_they_always_have(self):
        for arguments in ([], ["--retry"], [f"--journal={self.journal}"]):
            with self.subTest(arguments=arguments):
                run = run_pipe("16\n" + "0\n" * 3, command=[os.environ["SCHET"], *arguments,
                                                             "--questions=3"])
                text = run.out.decode()
                report = list(REPORT.finditer(text))[-1]
                self.assertEqual(text[report.end():], CLOSING)


if __name__ == "__main__":
    unittest.main()
