"""The command line: --help and --version answer and end, any other argument, or options that do
not go together, are refused before the drill starts, saying what is wrong in the user's language,
and without arguments the drill starts as it always has."""

import os
import tempfile
import unittest

from schet_e2e import (HELP_HINT, HELP_HINT_RUSSIAN, MENU, REFUSALS, SCHET, SMALL_JOURNAL, STAND_INS,
                       USAGE_LINES, VERSION, check_usage, run_pipe)

# Input that a drill would answer, were one started.
DRILL_INPUT = "63\n1\n2\n"


# The line after every refusal, in English and in Russian.
HINT = (HELP_HINT, HELP_HINT_RUSSIAN)

class CommandLine(unittest.TestCase):
    def test_help_and_version_answer_and_end_and_no_arguments_start_the_drill(self):
        # Arguments; the exit status; standard output, or None for the usage in both languages.
        cases = [
            ((), 0, MENU + "\n"),
            (("--help",), 0, None),
            (("-h",), 0, None),
            (("--version",), 0, f"schet {VERSION}\n"),
            (("-V",), 0, f"schet {VERSION}\n"),
        ]
        for arguments, status, out in cases:
            with self.subTest(arguments=arguments):
                run = run_pipe(DRILL_INPUT if arguments else "", command=[SCHET, *arguments])
                self.assertEqual((run.status, run.err), (status, b""))
                if out is None:
                    check_usage(self, run.out.decode())
                else:
                    self.assertEqual(run.out.decode(), out)

    def test_each_refusal_says_what_is_wrong_in_the_users_language_before_any_drill(self):
        for lang, language, codeset in (("en_US.UTF-8", 0, "utf-8"), ("C", 0, "utf-8"),
                                        ("ru_RU.UTF-8", 1, "utf-8"),
                                        ("ru_RU.CP1251", 1, "cp1251"),
                                        ("ru_RU.KOI8-R", 1, "koi8-r")):
            for arguments, *lines in REFUSALS:
                with self.subTest(LANG=lang, arguments=arguments):
                    # Typed in the terminal's set, as the program writes them back.
                    typed = [argument.encode(codeset) for argument in arguments]
                    run = run_pipe(DRILL_INPUT, command=[SCHET, *typed], LANG=lang)
                    self.assertEqual((run.status, run.out), (2, b""))
                    said = f"schet: {lines[language]}\n{HINT[language]}"
                    if codeset == "koi8-r":
                        said = said.translate(STAND_INS)  # KOI8-R has no « » —
                    self.assertEqual(run.err.decode(codeset), said)

    def test_progress_with_a_journal_named_by_journal_shows_that_journal(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "Аня.tsv")
            with open(path, "w", encoding="utf-8") as journal:
                journal.write(SMALL_JOURNAL)
            shown = run_pipe("", command=[SCHET, f"--progress={path}"], LANG="ru_RU.UTF-8")
            self.assertEqual(shown.status, 0)
            for arguments in (["--progress", f"--journal={path}"],
                              [f"--journal={path}", "--progress"]):
                with self.subTest(arguments=arguments):
                    run = run_pipe("", command=[SCHET, *arguments], LANG="ru_RU.UTF-8")
                    self.assertEqual(run, shown)

    def test_usage_is_in_the_users_language_the_same_in_every_character_set(self):
        texts = {}
        for lang, codeset in (("C", "utf-8"), ("en_US.UTF-8", "utf-8"), ("ru_RU.UTF-8", "utf-8"),
                              ("ru_RU.KOI8-R", "koi8-r"), ("ru_RU.CP1251", "cp1251")):
            run = run_pipe("", command=[SCHET, "--help"], LANG=lang)
            texts[lang] = run.out.decode(codeset)
        # Where the language is not known, both; else the one asked for.
        check_usage(self, texts["C"])
        english_at = texts["C"].find("\n" + USAGE_LINES[1]) + 1
        self.assertEqual(texts["en_US.UTF-8"], texts["C"][english_at:])
        self.assertEqual(texts["ru_RU.UTF-8"], texts["C"][:english_at - 1])
        self.assertEqual(texts["ru_RU.KOI8-R"], texts["ru_RU.UTF-8"])
        self.assertEqual(texts["ru_RU.CP1251"], texts["ru_RU.UTF-8"])

    def test_output_that_cannot_be_written_is_said_with_status_1(self):
        for option in ("--help", "--version"):
            with self.subTest(option=option), open("/dev/full", "wb") as full:
                run = run_pipe("", command=[SCHET, option], stdout=full)
                self.assertEqual(run.status, 1)
                self.assertEqual(run.err, b"schet: standard output: No space left on device\n")


if __name__ == "__main__":
    unittest.main()
