"""The Windows build through pipes, under Wine: texts in code page 866, lines ending in CR LF;
journals named in any letters, and kept whole by drills adding to them at once."""

import collections
import glob
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from journal_test import entries_of
from schet_e2e import (CLOSING, HELP_HINT, HELP_HINT_RUSSIAN, MENU, MENU_ERROR, QUESTION, REFUSALS,
                       REPORT, SMALL_CLASS, SMALL_CLASS_VIEW, SMALL_JOURNAL, SMALL_PROGRESS,
                       SMALL_PROGRESS_ENGLISH, USAGE_LINES, VERSION, WINE_COMMAND, WINE_ENV,
                       closing_word, learnt_table_journal,
                       assert_every_line_judged, check_end_of_input_cases,
                       check_ended_by_end_of_input, check_full_run, environment,
                       follow_drill, full_run_input, oem, run_pipe, run_wine_pipe, write_class)

# Wine's ANSI code page follows the locale: 1251 in a Russian one, which has the Russian letters
# and no others, and 1252 in an English one, which has none of them.
LOCALES = ("ru_RU.UTF-8", "en_US.UTF-8")
GUARD_SECONDS = 120


def windows_path(path):
    """`path`, a path of this system, as Wine's programs name it: on drive Z:, which is /."""
    return "Z:" + path.replace("/", "\\")


def temporary_folder(test):
    """Makes a folder that goes when `test` ends; returns its path."""
    folder = tempfile.mkdtemp()
    test.addCleanup(shutil.rmtree, folder)
    return folder


def plain_text(test, out):
    """Checks that every line of `out` ends in CR LF and that it holds no escape sequence, and
    returns it as text with single line feeds."""
    test.assertEqual(out.count(b"\n"), out.count(b"\r\n"), "a line feed without its CR")
    test.assertEqual(out.count(b"\r"), out.count(b"\r\n"), "a CR without its line feed")
    test.assertNotIn(b"\x1b", out)
    return out.decode("cp866").replace("\r\n", "\n")


class Menu(unittest.TestCase):
    def test_menu_and_error_line_are_code_page_866_with_crlf(self):
        cases = [
            ("", MENU + "\n"),
            ("0\n64\n-5\nabc\n\n", MENU + (MENU_ERROR + MENU) * 5 + "\n"),
            # Lines from a Windows file end in CR LF; the CR is no part of the line.
            ("99\r\n0\r\n", MENU + (MENU_ERROR + MENU) * 2 + "\n"),
        ]
        for stdin, expected in cases:
            with self.subTest(stdin=stdin):
                out, _, status = run_wine_pipe(stdin)
                self.assertEqual(out, oem(expected))
                self.assertEqual(status, 0)

    def test_a_valid_choice_starts_the_drill_of_its_categories(self):
        out, _, status = run_wine_pipe("32\r\n" + "0\r\n" * 30)
        self.assertEqual(status, 0)
        text = plain_text(self, out)
        self.assertTrue(text.startswith(MENU))
        questions = QUESTION.findall(text)
        self.assertEqual(len(questions), 31)
        self.assertEqual({sign for _, _, sign, _ in questions}, {"/"})


class CommandLine(unittest.TestCase):
    def test_options_answer_and_anything_else_is_refused(self):
        out, err, status = run_wine_pipe("", arguments=["--version"])
        self.assertEqual((status, out, err), (0, oem(f"schet {VERSION}\n"), b""))

        # The usage and the refusals in the language of the user's interface, which Wine takes
        # from the locale's messages: Russian, and English in a Russian locale otherwise.
        english = {"LC_MESSAGES": "en_US.UTF-8"}
        for language, env in ((1, {}), (0, english)):
            out, err, status = run_wine_pipe("", arguments=["--help"], **env)
            self.assertEqual((status, err), (0, b""))
            help_text = plain_text(self, out)
            self.assertTrue(help_text.startswith(USAGE_LINES[1 - language]), help_text)
            self.assertNotIn(USAGE_LINES[language], help_text)
            for arguments, *lines in REFUSALS:
                if not all(argument.isprintable() and argument for argument in arguments):
                    continue  # no control character or empty argument through Wine's command line
                with self.subTest(language=language, arguments=arguments):
                    out, err, status = run_wine_pipe("63\n1\n", arguments=list(arguments), **env)
                    self.assertEqual((status, out), (2, b""))
                    self.assertEqual(err, oem(f"schet: {lines[language]}\n"
                                              f"{(HELP_HINT, HELP_HINT_RUSSIAN)[language]}"))


class Drill(unittest.TestCase):
    def test_verdicts_and_reports_are_code_page_866_with_crlf(self):
        # Small additions answered 10 each: right now and then, wrong mostly.
        count = 205
        out, _, status = run_wine_pipe("1\n" + "10\n" * count)
        self.assertEqual(status, 0)
        text = plain_text(self, out)
        self.assertTrue(text.startswith(MENU))
        walk = follow_drill(text, len(MENU))
        self.assertEqual(walk.right + walk.wrong, count)
        self.assertGreater(walk.right, 0)
        self.assertGreater(walk.wrong, 0)
        self.assertEqual(walk.reports, 20)
        # The input ends while a question waits: its line is ended and answers 201 to 205 are
        # reported.
        check_ended_by_end_of_input(text, walk)

    def test_the_drills_words_in_correct_russian_on_request(self):
        out, err, status = run_wine_pipe("16\r\n0\r\n100\r\n",
                                         arguments=["--spelling=correct", "--questions=2"])
        self.assertEqual((status, err), (0, b""))
        text = plain_text(self, out)
        self.assertEqual(text[:len(MENU)], "С" + MENU[1:])
        self.assertEqual(len(re.findall(r" неправильно \(ответ \d+\) \(\d+ секунд[аы]?\)\n",
                                        text)), 2, text)
        self.assertIn("Правильных : 0. Неправильных : 2.\nПроцент правильных : 0%.\n", text)

    def test_ctrl_z_in_the_input_ends_it_as_in_any_text_file_of_windows(self):
        out, _, status = run_wine_pipe("63\r\n5\r\n\x1a7\r\n8\r\n")
        self.assertEqual(status, 0)
        text = plain_text(self, out)
        self.assertTrue(text.startswith(MENU))
        assert_every_line_judged(text[len(MENU):], [5])

    def test_end_of_input_ends_the_drill_as_on_linux(self):
        def run(data):
            out, _, status = run_wine_pipe(data)
            return plain_text(self, out), status

        check_end_of_input_cases(self, run)

    def test_a_full_run_is_consistent_and_ends_with_status_0(self):
        out, _, status = run_wine_pipe(full_run_input(), timeout=300)
        self.assertEqual(status, 0)
        check_full_run(self, plain_text(self, out))
        self.assertTrue(out.endswith(oem(CLOSING)))


class Journal(unittest.TestCase):
    def test_kept_under_localappdata_and_shown_again(self):
        # Wine's %LOCALAPPDATA% is its own user's AppData\Local, under the prefix's drive C.
        users = os.path.join(WINE_ENV["WINEPREFIX"], "drive_c", "users")
        places = glob.glob(os.path.join(users, "*", "AppData", "Local"))
        self.assertEqual(len(places), 1, places)
        path = os.path.join(places[0], "schet", "journal.tsv")
        if os.path.exists(path):
            os.remove(path)
        self.addCleanup(lambda: os.path.exists(path) and os.remove(path))
        out, err, status = run_wine_pipe("16\r\n5\r\n6\r\n", arguments=["--journal"])
        self.assertEqual((status, err), (0, b""))
        with open(path, "rb") as journal:
            lines = journal.read().decode().split("\n")
        self.assertEqual(lines[0], "time\tcategory\tquestion\tanswer\tgiven\tright\tseconds")
        self.assertEqual(lines[-1], "")
        self.assertEqual(len(lines), 4)
        for line, given in zip(lines[1:3], ("5", "6")):
            self.assertRegex(line, r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d\t16\t"
                                   rf"\d \* \d\t\d+\t{given}\t[01]\t\d+\.\d\d\d$")

        out, err, status = run_wine_pipe("", arguments=["--progress"])
        self.assertEqual((status, err), (0, b""))
        self.assertTrue(plain_text(self, out).startswith("Ответов всего: 2, верных: "), out)
        out, err, status = run_wine_pipe("", arguments=["--progress", "--csv"])
        self.assertEqual((status, err), (0, b""))
        self.assertRegex(out, rb"^date,category,answers,right,median_seconds\r\n"
                              rb"\d{4}-\d\d-\d\d,16,2,[012],\d+(\.5)?\r\n$")

    def test_a_path_in_any_letters_names_its_own_file(self):
        # Three children's journals beside each other, one named in a letter that code page 1251
        # lacks, and one in a folder whose name has a space, named as a learner types them on
        # Windows: each is the file it names, with its own answers, and --progress counts only
        # its own.
        journals = (("Маша.tsv", ["3", "4"]), ("Петя.tsv", ["5", "6", "7"]), ("Zoë.tsv", ["9"]),
                    ("Мои документы\\j.tsv", ["8"]))
        for lang in LOCALES:
            with self.subTest(LANG=lang):
                folder = temporary_folder(self)
                os.mkdir(os.path.join(folder, "Мои документы"))
                for name, answers in journals:
                    out, err, status = run_pipe(
                        "16\r\n" + "".join(f"{given}\r\n" for given in answers),
                        command=WINE_COMMAND + [f"--journal={windows_path(folder)}\\{name}"],
                        **dict(WINE_ENV, LANG=lang))
                    self.assertEqual((status, err), (0, b""), name)
                self.assertEqual(sorted(os.path.relpath(os.path.join(root, entry), folder)
                                        for root, folders, files in os.walk(folder)
                                        for entry in folders + files),
                                 ["Zoë.tsv", "Маша.tsv", "Мои документы", "Мои документы/j.tsv",
                                  "Петя.tsv"])
                for name, answers in journals:
                    with open(os.path.join(folder, name.replace("\\", "/")),
                              encoding="utf-8") as journal:
                        given = [entry.group(7) for entry in entries_of(journal.read())]
                    self.assertEqual(given, answers, name)
                    out, err, status = run_pipe(
                        "", command=WINE_COMMAND + [f"--progress={windows_path(folder)}\\{name}",
                                                    "--csv"],
                        **dict(WINE_ENV, LANG=lang))
                    self.assertEqual((status, err), (0, b""), name)
                    rows = out.decode().splitlines()[1:]
                    self.assertEqual(sum(int(row.split(",")[2]) for row in rows), len(answers),
                                     out)

    def test_a_journal_that_cannot_be_kept_is_said_so_in_the_oem_code_page(self):
        # Named to keep answers in or to show progress from, in a folder named in Russian
        # letters: no drill and no progress, status 1, and one line on standard error that names
        # the journal and says why, in code page 866 with CR LF, as a learner's console reads it.
        folder = temporary_folder(self)
        os.mkdir(os.path.join(folder, "Журнал"))
        base = windows_path(folder)
        device = "это устройство, а не файл"
        not_allowed = "такого имени файла Windows не допускает"
        cases = [
            # The journal named, and the reason said.
            (f"{base}\\Нет\\журнал.tsv", "нет такого файла или папки"),
            (f"{base}\\Журнал", "это папка"),
            (f"{base}\\Журнал\\CON.tsv", device),
            ("CON", device),
            ("CONIN$", device),
            (f"{base}\\Журнал\\q?.tsv", not_allowed),
            ("*.tsv", not_allowed),
        ]
        for option in ("--journal", "--progress"):
            for path, reason in cases:
                if option == "--progress" and reason == "это папка":
                    continue  # a folder is a class's, to show
                with self.subTest(option=option, path=path):
                    out, err, status = run_wine_pipe("16\r\n5\r\n",
                                                     arguments=[f"{option}={path}"])
                    self.assertEqual((status, out, err),
                                     (1, b"", oem(f"schet: журнал {path}: {reason}\n")))

    def test_five_drills_keeping_one_journal_at_once_lose_nothing_and_tear_nothing(self):
        path = os.path.join(temporary_folder(self), "journal.tsv")
        # Each drill gives its own answer, so that its lines can be told apart.
        drills = {str(1000 + number): subprocess.Popen(
            WINE_COMMAND + [f"--journal={windows_path(path)}"], stdin=subprocess.PIPE,
            stdout=subprocess.DEVNULL, env=environment(**WINE_ENV)) for number in range(5)}
        for given, drill in drills.items():
            self.addCleanup(drill.kill)
            drill.stdin.write(f"63\r\n{given}\r\n".encode())
            drill.stdin.flush()

        def started():
            """The drills whose first answer is in the journal."""
            if not os.path.exists(path):
                return set()
            with open(path, encoding="utf-8", errors="replace") as journal:
                text = journal.read()
            return {given for given in drills if f"\t{given}\t" in text}

        # Once each has added its first line, all five surely run: then they answer at once, a
        # hundred lines to each in turn.
        deadline = time.monotonic() + GUARD_SECONDS
        while started() != set(drills):
            self.assertLess(time.monotonic(), deadline, "the drills never all started")
            time.sleep(0.05)
        rounds = 20
        for _ in range(rounds):
            for given, drill in drills.items():
                drill.stdin.write(f"{given}\r\n".encode() * 100)
                drill.stdin.flush()
        for drill in drills.values():
            drill.stdin.close()
            self.assertEqual(drill.wait(timeout=GUARD_SECONDS), 0)
        with open(path, encoding="utf-8") as journal:
            text = journal.read()
        # Every line whole, and every drill's every answer there.
        kept = collections.Counter(entry.group(7) for entry in entries_of(text))
        self.assertEqual(kept, {given: 1 + rounds * 100 for given in drills})


class Focus(unittest.TestCase):
    def test_categories_given_and_the_word_at_the_end_in_code_page_866(self):
        folder = temporary_folder(self)
        path = os.path.join(folder, "Маша.tsv")
        with open(path, "w", encoding="utf-8") as journal:
            journal.write(learnt_table_journal())
        out, err, status = run_wine_pipe("0\r\n0\r\n\r\n", TZ="UTC", arguments=[
            "--focus", f"--journal={windows_path(path)}", "--categories=16", "--questions=2"])
        self.assertEqual((status, err), (0, b""))
        text = plain_text(self, out)
        asked = [(int(q.group(2)), int(q.group(4))) for q in QUESTION.finditer(text)][:2]
        self.assertRegex(text, r"\A\d \* \d = ")
        report = list(REPORT.finditer(text))[-1]
        self.assertEqual(text[report.end():], closing_word(asked, 79, 81) + CLOSING)


class Progress(unittest.TestCase):
    def test_the_whole_screen_with_the_map_of_facts_in_the_oem_code_page(self):
        # Code page 866 has the block symbols of the map and of the days' bars.
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "journal.tsv")
            with open(path, "w", encoding="utf-8") as journal:
                journal.write(SMALL_JOURNAL)
            out, err, status = run_wine_pipe("", arguments=[f"--progress={path}"])
            self.assertEqual((status, err), (0, b""))
            self.assertEqual(out, oem(SMALL_PROGRESS))
            # In English where the user's interface is.
            out, err, status = run_wine_pipe("", arguments=[f"--progress={path}"],
                                             LC_MESSAGES="en_US.UTF-8")
            self.assertEqual((status, err), (0, b""))
            self.assertEqual(out, oem(SMALL_PROGRESS_ENGLISH))

    def test_a_classs_view_in_the_oem_code_page_and_its_table_for_excel(self):
        folder = temporary_folder(self)
        write_class(os.path.join(folder, "Класс 2Б"), SMALL_CLASS)
        path = windows_path(os.path.join(folder, "Класс 2Б"))
        out, err, status = run_wine_pipe("", arguments=[f"--progress={path}"])
        self.assertEqual((status, err), (0, b""))
        self.assertEqual(out, oem(SMALL_CLASS_VIEW))
        # A table is the same bytes on every system: UTF-8 after its byte order mark, CR LF.
        out, err, status = run_wine_pipe("", arguments=[f"--progress={path}", "--csv=learners"])
        self.assertEqual((status, err),
                         (0, oem(f"schet: журнал {path}\\Петя.tsv: не удалось прочитать 1 строку\n")))
        self.assertEqual(out.decode("utf-8"),
                         "\ufefflearner,answers,right,days_last_14,last_date,add_fluent,sub_fluent,"
                         "mul_fluent,div_fluent\r\n"
                         "Маша,4,4,0,2025-05-13,0,0,2,0\r\nПетя,3,2,0,2025-05-15,0,0,1,0\r\n")


class Learners(unittest.TestCase):
    def setUp(self):
        # Wine's %LOCALAPPDATA%, under which the learners' folder is kept.
        users = os.path.join(WINE_ENV["WINEPREFIX"], "drive_c", "users")
        places = glob.glob(os.path.join(users, "*", "AppData", "Local"))
        self.assertEqual(len(places), 1, places)
        self.learners = os.path.join(places[0], "schet", "learners")
        if os.path.exists(self.learners):
            shutil.rmtree(self.learners)
        self.addCleanup(lambda: os.path.exists(self.learners) and shutil.rmtree(self.learners))

    def test_names_allowed_and_refused(self):
        allowed = ["Маша", "Пётр Иванов", "Zoë", "anna-2_b"]
        for name in allowed:
            with self.subTest(name=name):
                out, err, status = run_wine_pipe("16\r\n5\r\n", arguments=[f"--learner={name}"])
                self.assertEqual((status, err), (0, b""))
                with open(os.path.join(self.learners, name + ".tsv"), encoding="utf-8") as journal:
                    self.assertEqual(len(entries_of(journal.read())), 1)
        self.assertEqual(sorted(os.listdir(self.learners)), sorted(n + ".tsv" for n in allowed))
        # The learners of this computer, as a class.
        out, err, status = run_wine_pipe("", arguments=["--progress", "--learners"])
        self.assertEqual((status, err), (0, b""))
        self.assertTrue(plain_text(self, out).startswith("Учеников: 4.\n"), out)
        out, err, status = run_wine_pipe("", arguments=["--progress", "--learner=Пётр Иванов"])
        self.assertEqual((status, err), (0, b""))
        self.assertTrue(plain_text(self, out).startswith("Ученик: Пётр Иванов\nОтветов всего: 1"),
                        out)

        for name in ("CON", "nul", "COM1", "LPT9", "a\\b", "a/b", "..", "Маша.tsv", "a:b", "a?b",
                     " Маша"):
            with self.subTest(name=name):
                out, err, status = run_wine_pipe("16\r\n5\r\n", arguments=[f"--learner={name}"])
                self.assertEqual((status, out), (2, b""))
                self.assertEqual(err, oem(
                    f"schet: «--learner={name}» — не имя ученика: имя — это от 1 до 64 букв, "
                    "цифр, пробелов, - и _, без пробела в начале и в конце, и не имя устройства, "
                    f"такое как CON\n{HELP_HINT_RUSSIAN}"))
        self.assertEqual(sorted(os.listdir(self.learners)), sorted(n + ".tsv" for n in allowed))

if __name__ == "__main__":
    unittest.main()
