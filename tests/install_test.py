"""What `cmake --install` puts in a prefix: the program, the licence and the two manual pages, which
must render cleanly and quote the drill's texts as the drill prints them."""

import os
import re
import subprocess
import tempfile
import unittest

from schet_e2e import CLOSING, MENU, MENU_ERROR, REPORT, VERDICT, environment, run_pipe

CMAKE = os.environ.get("CMAKE_COMMAND", "cmake")
BUILD_DIR = os.environ.get("BUILD_DIR", os.path.join(os.path.dirname(__file__), "..", "build"))

# Each page, where it is installed, and the locale it is read in.
PAGES = {
    "English": ("share/man/man6/schet.6", "C.UTF-8"),
    "Russian": ("share/man/ru/man6/schet.6", "ru_RU.UTF-8"),
}


def render(page, locale):
    """Renders a page with man as a reader would see it, 100 columns wide, in plain text.
    Returns (text, what man and groff said on standard error)."""
    env = environment(LANG=locale, MANWIDTH="100", MAN_KEEP_FORMATTING=None, PAGER="cat")
    done = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, env=env,
                          timeout=60)
    assert done.returncode == 0, done.stderr.decode(errors="replace")
    text = done.stdout.decode()
    # Plain text: no overstrikes, no escape sequences, and hyphens as the drill writes them.
    text = re.sub(r".\x08", "", text)
    text = re.sub(r"\x1b\[[0-9;]*m", "", text)
    text = text.replace("\u2010", "-").replace("\u2212", "-")
    return text, done.stderr.decode(errors="replace")


def quoted_blocks(text):
    """The page's text with its indented blocks moved to the left margin: the indentation of the
    menu's first line is taken off every line that has it, so that quoted output reads as the
    drill writes it."""
    first = next(line for line in text.splitlines() if "Cложность вопросов :" in line)
    indent = first[: len(first) - len(first.lstrip(" "))]
    return "\n".join(line[len(indent):] if line.startswith(indent) else line
                     for line in text.splitlines()) + "\n"


class Install(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix_holder = tempfile.TemporaryDirectory()
        cls.prefix = cls.prefix_holder.name
        subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", cls.prefix], check=True,
                       stdout=subprocess.DEVNULL, timeout=60)

    @classmethod
    def tearDownClass(cls):
        cls.prefix_holder.cleanup()

    def test_installs_the_program_two_pages_in_section_6_and_the_licence(self):
        installed = sorted(os.path.relpath(os.path.join(top, name), self.prefix)
                           for top, _, names in os.walk(self.prefix) for name in names)
        self.assertEqual(installed, ["bin/schet", "share/doc/schet/LICENSE",
                                     "share/man/man6/schet.6", "share/man/ru/man6/schet.6"])
        self.assertTrue(os.access(os.path.join(self.prefix, "bin/schet"), os.X_OK))

    def test_installed_program_runs(self):
        out, _, status = run_pipe(b"", command=[os.path.join(self.prefix, "bin/schet")])
        self.assertEqual((status, out.decode()), (0, MENU + "\n"))

    def test_pages_are_utf8_and_render_without_warnings(self):
        for language, (page, locale) in PAGES.items():
            with self.subTest(language):
                path = os.path.join(self.prefix, page)
                with open(path, "rb") as source:
                    source.read().decode("utf-8")
                groff = subprocess.run(["groff", "-ww", "-z", "-man", "-K", "utf8", "-Tutf8", path],
                                       capture_output=True, timeout=60)
                self.assertEqual((groff.returncode, groff.stderr.decode()), (0, ""))
                _, said = render(path, locale)
                self.assertEqual(said, "")

    def test_russian_page_reads_in_cyrillic(self):
        text, _ = render(os.path.join(self.prefix, PAGES["Russian"][0]), "ru_RU.UTF-8")
        for heading in ("ИМЯ", "ОПИСАНИЕ", "ОКРУЖЕНИЕ", "КОД ЗАВЕРШЕНИЯ"):
            self.assertRegex(text, rf"(?m)^{heading}$")
        self.assertIn("schet - тренажёр устного счёта", text)

    def test_pages_quote_the_drill_letter_for_letter(self):
        for language, (page, locale) in PAGES.items():
            with self.subTest(language):
                text, _ = render(os.path.join(self.prefix, page), locale)
                quoted = quoted_blocks(text)
                # The menu as one block; its prompt's trailing blank is lost at a line's end.
                self.assertIn("\n" + MENU.rstrip(" ") + "\n", quoted)
                self.assertIn("\n" + MENU_ERROR, quoted)
                self.assertIn("\n" + CLOSING.rstrip("\n") + "\n", quoted)
                verdicts = [match.group(1) for match in VERDICT.finditer(quoted)]
                self.assertIn("правельно", verdicts)
                self.assertTrue(any(v.startswith("неправельно (ответ ") for v in verdicts))
                report = REPORT.search(quoted)
                self.assertIsNotNone(report)
                right, wrong, percent, total, average = (int(n) for n in report.groups())
                self.assertEqual(percent, right * 100 // (right + wrong))
                self.assertEqual(average, total // (right + wrong))


if __name__ == "__main__":
    unittest.main()
