"""The Windows build in a console: Wine's console on a pseudo-terminal, as a learner sees it.

Wine draws its console on the terminal with escape sequences: each change of the text attribute
becomes the colour sequence of the new foreground, every update is wrapped in hiding and showing
the cursor, a line end is drawn as CR CR LF, and a space at the end of a line in the console's
first attribute as "erase to the end of the line, one column on". The words reach the terminal in
its own character set, UTF-8, converted from the console's code page 866.
"""

import os
import re
import shutil
import tempfile
import termios
import time
import unittest

from schet_e2e import (ANSWER_WAS, CLOSING, MENU, MENU_ERROR, REPORT_PIECES, RIGHT, SECONDS_END,
                       SMALL_CLASS, SMALL_CLASS_VIEW, SMALL_JOURNAL, SMALL_PROGRESS, USAGE_LINES,
                       VERSION, WINE_COMMAND, WINE_ENV, WRONG, Terminal, write_class)

# The sequences that Wine's console writes for the four attributes 0x0F, 0x0A, 0x0C and 0x08,
# and for the console's own, 0x07.
WHITE, GREEN, RED, GREY, OWN = b"\x1b[97m", b"\x1b[92m", b"\x1b[91m", b"\x1b[90m", b"\x1b[m"
# What Wine's exit status keeps of STATUS_CONTROL_C_EXIT, 0xC000013A: its lowest byte.
CONTROL_C_EXIT = 0x3A
NL = b"\r\r\n"
QUESTION = rb"(\d) \* (\d) = "
# How long a program waiting for Enter is watched, to see that it does wait.
WATCH_SECONDS = 1
# The attributes of the question, right, wrong and the rest on a console of each attribute:
# exactly as ever on black, and on any other background that background under every text.
ATTRIBUTES = {
    0x07: (0x0F, 0x0A, 0x0C, 0x08),
    0xF0: (0xF0, 0xF2, 0xF4, 0xF8),
    0x1F: (0x1F, 0x1A, 0x1C, 0x17),
    0x70: (0x70, 0x72, 0x74, 0x78),
}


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

    def start(self, command=WINE_COMMAND, errors_shown=False, **env):
        """Starts `command` on Wine's console, on a terminal of its own; its standard error goes to
        the null device, or with `errors_shown` to the console too."""
        self.term = Terminal(command=command, stderr=None if errors_shown else self.stderr.fileno(),
                             view=screen, **dict(WINE_ENV, **env))
        self.addCleanup(self.term.kill)

    def assert_waits(self):
        """Checks that the program is still running, and stays so for WATCH_SECONDS."""
        deadline = time.monotonic() + WATCH_SECONDS
        while time.monotonic() < deadline:
            self.assertEqual(os.waitpid(self.term.pid, os.WNOHANG), (0, 0),
                             "it ended without waiting for Enter")
            time.sleep(0.05)

    def wait_for(self, pattern, start=0):
        """Reads until the screen from `start` on ends in `pattern`; returns the match."""
        return self.term.read_until(pattern + b"$", start, timeout=20)

    def type_line(self, text):
        """Types `text` and Enter, once the console reads the keyboard (it puts the terminal in raw
        mode then; keys typed before that would reach it as cooked lines)."""
        deadline = time.monotonic() + 10
        while termios.tcgetattr(self.term.fd)[3] & termios.ECHO:
            self.assertLess(time.monotonic(), deadline, "the console never reads")
            time.sleep(0.01)
        self.term.type(text + "\r")

    def test_question_verdicts_and_the_rest_in_their_colours(self):
        self.start()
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
                verdict = GREEN + drawn(RIGHT) + GREY
            else:
                verdict = RED + drawn(WRONG) + GREY + drawn(f"{ANSWER_WAS}{expected})")
            report = b""
            if number == 10:
                # 5 right, 5 wrong, 50 %, and the seconds as they came.
                report = rb"-?\d+".join([re.escape(drawn(REPORT_PIECES[0] + "5" + REPORT_PIECES[1] +
                                                        "5" + REPORT_PIECES[2] + "50" +
                                                        REPORT_PIECES[3]))] +
                                          [re.escape(drawn(piece)) for piece in REPORT_PIECES[4:]])
            question = self.wait_for(
                re.escape(typed.encode() + NL + verdict) + rb" \(\d+" +
                re.escape(drawn(SECONDS_END)) + report + re.escape(WHITE) + QUESTION, mark)

        # Ctrl+C ends the drill at once, after a report, as answer 11 is one that no report has
        # covered. The drill has Wine's console to itself, as if started from the desktop: the
        # closing line keeps its window open until Enter.
        mark = len(screen(self.term.screen))
        self.type_line(str(int(question.group(1)) * int(question.group(2))))
        self.wait_for(re.escape(WHITE) + QUESTION, mark)
        mark = len(screen(self.term.screen))
        self.term.type(b"\x03")
        # The waiting question's line is ended, and the report shown.
        self.wait_for(re.escape(NL + GREY + drawn(REPORT_PIECES[0] + "6" + REPORT_PIECES[1] + "5")) +
                      b".*" + re.escape(drawn(CLOSING)), mark)
        self.type_line("")
        self.assertEqual(self.term.finish(timeout=20), CONTROL_C_EXIT)

    def test_every_cell_keeps_the_consoles_background_and_each_text_its_colour(self):
        # The probe paints its console in an attribute, runs the drill on it with small
        # subtractions answered 1 to 9 in turn (so that some are right, surely, and most are
        # wrong), and reads every cell back.
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        answers = os.path.join(folder, "answers.txt")
        with open(answers, "wb") as file:
            file.write(b"2\r\n" + b"".join(b"%d\r\n" % (i % 9 + 1) for i in range(150)))
        verdict = re.compile(r"( ?\d+ [-+*/] \d+ = )( правельно| неправельно)"
                             r"((?: \(ответ -?\d+\))? \(\d+ секунд\))")
        for own, (question, right, wrong, dim) in ATTRIBUTES.items():
            with self.subTest(attribute=hex(own)):
                dump = os.path.join(folder, f"{own:02x}.txt")
                self.start(command=WINE_COMMAND[:1] + [os.environ["CONSOLE_PROBE"], "cells",
                                                       f"{own:02x}", WINE_COMMAND[1], answers,
                                                       dump])
                self.assertEqual(self.term.finish(timeout=120), 0)
                with open(dump, encoding="utf-8") as file:
                    rows = file.read().splitlines()
                self.assertEqual(rows[-1], f"backgrounds: {own >> 4:x}")
                seen = set()
                for row in rows[:-1]:
                    text, cells = row.split("\t")
                    cells = [int(cell, 16) for cell in cells.split()]
                    self.assertEqual(len(text), len(cells), row)

                    def check(start, end, attribute):
                        if start < end:
                            self.assertEqual(set(cells[start:end]), {attribute},
                                             (row, start, end))
                            seen.add(attribute)

                    found = verdict.search(text)
                    if found:
                        check(0, found.start(), own)  # the menu's prompt, in a run from a file
                        check(found.start(1), found.end(1), question)
                        check(found.start(2), found.end(2),
                              right if found.group(2) == RIGHT else wrong)
                        check(found.start(3), found.end(3), dim)
                    elif text.startswith(("Правельных", "Процент", "Времени")):
                        check(0, len(text.rstrip()), dim)
                    elif not re.match(r" ?\d+ [-+*/] \d+ = ", text):
                        check(0, len(text.rstrip()), own)  # the menu, or an empty row
                self.assertEqual(seen >= {question, right, wrong, dim}, True, seen)

    def test_the_map_of_facts_in_its_symbols_and_colours_on_each_background(self):
        # The probe paints its console, runs --progress on it and reads every cell back: the
        # screen in code page 866's block symbols, each symbol of the map and its legend in the
        # colour of its state (fluent as a right answer, learning as a question, missed as a
        # wrong answer, new as the rest) and every other text in the console's own attribute,
        # on the console's own background.
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        journal = os.path.join(folder, "journal.tsv")
        with open(journal, "w", encoding="utf-8") as file:
            file.write(SMALL_JOURNAL)
        nothing = os.path.join(folder, "nothing.txt")
        open(nothing, "wb").close()
        lines = SMALL_PROGRESS.split("\n")
        in_map = range(lines.index("Карта примеров:") + 1, lines.index("Последние дни с ответами:"))
        for own, (question, right, wrong, dim) in ATTRIBUTES.items():
            with self.subTest(attribute=hex(own)):
                dump = os.path.join(folder, f"{own:02x}.txt")
                self.start(command=WINE_COMMAND[:1] + [os.environ["CONSOLE_PROBE"], "cells",
                                                       f"{own:02x}", WINE_COMMAND[1], nothing,
                                                       dump, f"--progress={journal}"])
                self.assertEqual(self.term.finish(timeout=120), 0)
                with open(dump, encoding="utf-8") as file:
                    rows = file.read().splitlines()
                self.assertEqual(rows[-1], f"backgrounds: {own >> 4:x}")
                texts = [row.split("\t")[0] for row in rows[:-1]]
                self.assertEqual("\n".join(text.rstrip() for text in texts), SMALL_PROGRESS)
                colours = {"█": right, "▒": question, "x": wrong, "·": dim}
                for number, row in enumerate(rows[:-1]):
                    cells = [int(cell, 16) for cell in row.split("\t")[1].split()]
                    # A blank's attribute shows only as its background, which the probe reads.
                    for column, char in enumerate(texts[number]):
                        if char == " ":
                            continue
                        expected = colours[char] if number in in_map and char in colours else own
                        self.assertEqual(cells[column], expected, (row, column, char))

    def test_a_classs_map_in_its_colours_on_each_background(self):
        # Each cell of the class's map in the colour of how many have not learnt its fact: none as
        # a right answer, more than half as a wrong one, the rest as a question; every other text,
        # the learners' names in Russian letters too, in the console's own attribute.
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        write_class(os.path.join(folder, "класс"), SMALL_CLASS)
        nothing = os.path.join(folder, "nothing.txt")
        open(nothing, "wb").close()
        lines = SMALL_CLASS_VIEW.split("\n")
        first_row = lines.index("  Умножение") + 2
        for own, (question, right, wrong, dim) in ATTRIBUTES.items():
            with self.subTest(attribute=hex(own)):
                dump = os.path.join(folder, f"{own:02x}.txt")
                self.start(command=WINE_COMMAND[:1] + [
                    os.environ["CONSOLE_PROBE"], "cells", f"{own:02x}", WINE_COMMAND[1], nothing,
                    dump, "--progress=Z:" + os.path.join(folder, "класс").replace("/", "\\")])
                self.assertEqual(self.term.finish(timeout=120), 0)
                with open(dump, encoding="utf-8") as file:
                    rows = file.read().splitlines()
                self.assertEqual(rows[-1], f"backgrounds: {own >> 4:x}")
                texts = [row.split("\t")[0] for row in rows[:-1]]
                self.assertEqual("\n".join(text.rstrip() for text in texts), SMALL_CLASS_VIEW)
                colours = {"0": right, "1": question, "2": wrong}
                for number, row in enumerate(rows[:-1]):
                    cells = [int(cell, 16) for cell in row.split("\t")[1].split()]
                    in_map = first_row <= number < first_row + 9
                    for column, char in enumerate(texts[number]):
                        if char == " ":
                            continue
                        expected = colours[char] if in_map and column >= 5 else own
                        self.assertEqual(cells[column], expected, (row, column, char))

    def test_the_words_in_cyrillic_on_a_console_whose_code_page_has_none(self):
        # In an English locale Wine's console has the code page 437, without a Cyrillic letter;
        # the drill writes to it in UTF-16.
        self.start(LANG="en_US.UTF-8")
        self.wait_for(re.escape(drawn(MENU)))
        self.term.type(b"\x03")
        self.wait_for(re.escape(drawn(CLOSING)))
        self.type_line("")
        self.assertEqual(self.term.finish(timeout=20), CONTROL_C_EXIT)

    def test_an_error_names_a_path_in_cyrillic_on_a_console_of_any_code_page(self):
        # A line on standard error reaches the console in UTF-16, as the drill's words do: on the
        # code page 866 of a Russian locale, in Russian, and on the 437 of an English one, which
        # has no Cyrillic letter, in English.
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        path = "Z:" + folder.replace("/", "\\") + "\\Нет\\Журнал.tsv"
        for lang, line in (("ru_RU.UTF-8", f"schet: журнал {path}: нет такого файла или папки\n"),
                           ("en_US.UTF-8", f"schet: journal {path}: No such file or directory\n")):
            with self.subTest(LANG=lang):
                self.start(command=WINE_COMMAND + [f"--journal={path}"], errors_shown=True,
                           LANG=lang)
                self.assertEqual(self.term.finish(timeout=20), 1)
                self.assertEqual(screen(self.term.screen), drawn(line))

    def test_ctrl_c_and_ctrl_z_end_the_drill_with_a_report_and_give_the_attribute_back(self):
        # The probe sets white on blue and runs the drill on its console four times, reading
        # the attribute back after each: with the answers from a file; from a pipe kept open until
        # Ctrl+C, which ends it at once; and twice with keys typed at the console, where a line of
        # Ctrl+Z and Enter ends the input, and so does Ctrl+Z after an answer on its line, once
        # that answer is judged. (A terminal that Wine's console runs in takes Ctrl+Z for itself,
        # so the probe types it into the console.)
        with tempfile.NamedTemporaryFile("wb", suffix=".txt", delete=False) as answers:
            answers.write(b"63\r\n5\r\n7\r\n")
        self.addCleanup(os.remove, answers.name)
        self.start(command=WINE_COMMAND[:1] + [os.environ["CONSOLE_PROBE"], WINE_COMMAND[1],
                                               answers.name])
        self.assertEqual(self.term.finish(timeout=120), 0)
        text = re.sub(rb"\x1b\[[0-9;]*m", b"", screen(self.term.screen)).decode()
        self.assertIn("probe: from a file: status 0, attribute 0x1f", text)
        self.assertIn("probe: Ctrl+C: status 0xc000013a, attribute 0x1f", text)
        self.assertIn("probe: Ctrl+Z: status 0, attribute 0x1f", text)
        self.assertIn("probe: an answer and Ctrl+Z: status 0, attribute 0x1f", text)
        # Each run that ended early reports the answers given: one each.
        report = (re.escape(REPORT_PIECES[0]) + r"1" + re.escape(REPORT_PIECES[1]) + r"0|" +
                  re.escape(REPORT_PIECES[0]) + r"0" + re.escape(REPORT_PIECES[1]) + r"1")
        for start, end in (("probe: from a pipe kept open", "probe: typed, until Ctrl+Z"),
                           ("probe: typed, until Ctrl+Z", "probe: typed, an answer and Ctrl+Z"),
                           ("probe: typed, an answer and Ctrl+Z", "probe: from a file")):
            with self.subTest(start):
                self.assertRegex(text[text.index(start):text.index(end)], report)

    def test_what_the_command_line_shows_waits_for_enter_in_a_window_of_its_own(self):
        # Started alone on its console, as by a shortcut with options, the program shows the
        # closing line after what it was asked for, and its window stays until Enter.
        with tempfile.NamedTemporaryFile("w", suffix=".tsv", encoding="utf-8",
                                         delete=False) as journal:
            journal.write("time\tcategory\tquestion\tanswer\tgiven\tright\tseconds\n"
                          "2026-12-14T09:00:00+03:00\t16\t7 * 8\t56\t56\t1\t3\n")
        self.addCleanup(os.remove, journal.name)
        # The journal as Wine's programs name it, on drive Z:, which is /.
        journal_path = "Z:" + journal.name.replace("/", "\\")
        cases = [
            (["--help"], USAGE_LINES[0]),
            (["--version"], f"schet {VERSION}\n"),
            ([f"--progress={journal_path}"], "Ответов всего: 1, верных: 100%.\n"),
        ]
        for arguments, shown in cases:
            with self.subTest(arguments=arguments):
                self.start(command=WINE_COMMAND + arguments)
                self.wait_for(re.escape(drawn(shown)) + b".*" + re.escape(drawn(CLOSING)))
                self.assert_waits()
                self.term.type("\r")
                self.assertEqual(self.term.finish(timeout=20), 0)

    def test_alone_with_answers_from_a_pipe_the_closing_line_waits_for_a_key_at_the_console(self):
        # The probe runs the drill alone on its console, as from the desktop, with its answers
        # from a pipe: kept open until Ctrl+C, or ended. Either way the closing line waits for a
        # key pressed at the console, not for the pipe, and Enter or Ctrl+C ends the drill at
        # once, by Ctrl+C's status after Ctrl+C, else with status 0. Enter is put into the
        # console by the probe, or typed at the terminal that the console runs in, as a learner
        # types it.
        cases = [
            # What becomes of the pipe, the key pressed at the closing line, and the status.
            ("Ctrl+C", "Enter", "0xc000013a"),
            ("Ctrl+C", "Ctrl+C", "0xc000013a"),
            ("Ctrl+C", "terminal", "0xc000013a"),
            ("end", "Enter", "0"),
            ("end", "Ctrl+C", "0"),
            ("end", "terminal", "0"),
        ]
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        report = os.path.join(folder, "report.txt")
        for ending, key, status in cases:
            with self.subTest(ending=ending, key=key):
                if os.path.exists(report):
                    os.remove(report)
                self.start(command=WINE_COMMAND[:1] + [os.environ["CONSOLE_PROBE"], "alone",
                                                       WINE_COMMAND[1], ending, key, report])
                if key == "terminal":
                    # Once the probe has written whether the drill waited at its closing line.
                    deadline = time.monotonic() + 30
                    while not os.path.exists(report) or os.path.getsize(report) == 0:
                        self.assertLess(time.monotonic(), deadline, "the closing line never came")
                        time.sleep(0.05)
                    self.type_line("")
                self.assertEqual(self.term.finish(timeout=60), 0)
                with open(report, encoding="utf-8") as file:
                    self.assertEqual(file.read(), f"waited: yes, status {status}\n")
                # The one answer judged is reported before the closing line.
                self.assertRegex(screen(self.term.screen),
                                 rb"(?s)" + re.escape(drawn(REPORT_PIECES[0])) + rb"[01]" +
                                 re.escape(drawn(REPORT_PIECES[1])) + rb"[01]\..*" +
                                 re.escape(drawn(CLOSING)))


if __name__ == "__main__":
    unittest.main()
