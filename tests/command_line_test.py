"""The command line: --help and --version answer and end, any other argument, or options that do
not go together, are refused before the drill starts, and without arguments the drill starts as it
always has."""

import unittest

from schet_e2e import MENU, SCHET, VERSION, check_usage, run_pipe

# Input that a drill would answer, were one started.
DRILL_INPUT = "63\n1\n2\n"


class CommandLine(unittest.TestCase):
    def test_each_command_line_and_what_it_does(self):
        # Arguments; the exit status; standard output, or None for the usage; the argument that
        # standard error names (as it shows it), or None for nothing on standard error.
        cases = [
            ((), 0, None, None),
            (("--help",), 0, None, None),
            (("--version",), 0, f"schet {VERSION}\n", None),
            (("foo",), 2, "", "foo"),
            (("--hepl",), 2, "", "--hepl"),
            (("-h",), 2, "", "-h"),
            (("",), 2, "", ""),
            (("--help", "--version"), 2, "", "--version"),
            (("--version", "foo"), 2, "", "foo"),
            # Options that do not go together: the second is refused, before any drill.
            (("--progress", "--retry"), 2, "", "--retry"),
            (("--journal", "--progress"), 2, "", "--progress"),
            (("--retry", "--retry"), 2, "", "--retry"),
            (("--csv",), 2, "", "--csv"),
            (("--journal=",), 2, "", "--journal="),
            # A control character would break the line: it is shown as \xHH.
            (("a\nb\x1b",), 2, "", "a\\x0Ab\\x1B"),
        ]
        for arguments, status, out, named in cases:
            with self.subTest(arguments=arguments):
                run = run_pipe(DRILL_INPUT if arguments else "", command=[SCHET, *arguments])
                self.assertEqual(run.status, status)
                text = run.out.decode()
                if not arguments:
                    self.assertEqual(text, MENU + "\n")
                elif out is None:
                    check_usage(self, text)
                else:
                    self.assertEqual(text, out)
                if named is None:
                    self.assertEqual(run.err, b"")
                else:
                    message = run.err.decode()
                    self.assertEqual(message.count("\n"), 1, message)
                    self.assertTrue(message.startswith("schet: ") and message.endswith("\n"))
                    self.assertIn(f"'{named}'", message)
                    self.assertIn("schet --help", message)

    def test_usage_is_the_same_text_in_every_character_set(self):
        texts = {}
        for lang, codeset in (("C", "utf-8"), ("ru_RU.UTF-8", "utf-8"),
                              ("ru_RU.KOI8-R", "koi8-r"), ("ru_RU.CP1251", "cp1251")):
            run = run_pipe("", command=[SCHET, "--help"], LANG=lang)
            texts[lang] = run.out.decode(codeset)
        check_usage(self, texts["C"])
        self.assertEqual(set(texts.values()), {texts["C"]})

    def test_output_that_cannot_be_written_is_said_with_status_1(self):
        for option in ("--help", "--version"):
            with self.subTest(option=option), open("/dev/full", "wb") as full:
                run = run_pipe("", command=[SCHET, option], stdout=full)
                self.assertEqual(run.status, 1)
                self.assertEqual(run.err, b"schet: standard output: No space left on device\n")


if __name__ == "__main__":
    unittest.main()
