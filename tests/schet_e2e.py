"""What the end-to-end tests share: the drill's texts as a learner reads them, and the runners
that start the real binary through a pipe, on a terminal, or under Wine."""

import collections
import datetime
import json
import os
import pty
import random
import re
import select
import signal
import subprocess
import time

SCHET = os.environ.get("SCHET", os.path.join(os.path.dirname(__file__), "..", "build", "schet"))

# The drill's own texts as a learner reads them, from the one file that the C++ tests read too.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "expected_texts.json"),
          encoding="utf-8") as texts_file:
    TEXTS = json.load(texts_file)
MENU = TEXTS["MENU"]
MENU_ERROR = TEXTS["MENU_ERROR"]
CLOSING = TEXTS["CLOSING"]
# A verdict line, after the learner's answer: " правельно (2 секунд)\n", or for a wrong answer
# " неправельно (ответ 12) (5 секунд)\n".
RIGHT = TEXTS["RIGHT"]
WRONG = TEXTS["WRONG"]
ANSWER_WAS = TEXTS["ANSWER_WAS"]
SECONDS_END = TEXTS["SECONDS_END"]
# The report: the texts before, between and after its five numbers (right and wrong answers, the
# percentage, the total and the average seconds).
REPORT_PIECES = tuple(TEXTS["REPORT"])
MAX_QUESTIONS = 65535

# The header line of a journal.
JOURNAL_HEADER = "time\tcategory\tquestion\tanswer\tgiven\tright\tseconds\n"


def journal_day(days_ago, clock="09:00:00"):
    """The journal's time of a day `days_ago` days before today, in UTC, where the tests run the
    drill."""
    day = datetime.date.today() - datetime.timedelta(days=days_ago)
    return f"{day.isoformat()}T{clock}+00:00"


def learnt_table_journal():
    """A journal of the multiplication table in which every fact was answered right within a
    second yesterday and the day before, and so is learnt: a fact that a focused drill asks is
    one of them, and a miss of it a slip."""
    return JOURNAL_HEADER + "".join(
        f"{journal_day(days_ago)}\t16\t{a} * {b}\t{a * b}\t{a * b}\t1\t1\n"
        for days_ago in (2, 1) for a in range(1, 10) for b in range(1, 10))


def closing_word(missed, learnt, of):
    """The word at the end of a focused drill of products in which the products `missed`, each
    (a, b), were missed, `learnt` of `of` facts of the multiplication table are learnt, and no
    fact became learnt: after the last report, before the closing line."""
    return ("Ошибки сегодня: " + ", ".join(f"{a} * {b} = {a * b}" for a, b in missed) + "\n"
            f"Умножение: выучено {learnt} из {of}\n"
            "\n")


# A small journal: 7 * 8 missed twice and answered once, 3 + 4 right twice within 3 seconds on two
# days, 2 * 3 right once but slowly, its seconds to the millisecond as the drill writes them, over
# two days, a torn last line and a line of junk. Its facts: 3 + 4 fluent, 2 * 3 learning, 7 * 8
# missed.
SMALL_JOURNAL = (
    JOURNAL_HEADER +
    "2026-12-14T09:00:00+03:00\t16\t7 * 8\t56\t54\t0\t6\n"
    "2026-12-14T09:00:10+03:00\t1\t3 + 4\t7\t7\t1\t1\n"
    "this line is no answer\n"
    "2026-12-14T09:00:20+03:00\t16\t7 * 8\t56\t56\t1\t3\n"
    "2026-12-15T18:30:00+03:00\t16\t7 * 8\t56\t57\t0\t5\n"
    "2026-12-15T18:30:04+03:00\t1\t3 + 4\t7\t7\t1\t2.417\n"
    "2026-12-15T18:30:08+03:00\t16\t2 * 3\t6\t6\t1\t4.250\n"
    "2026-12-15T18:30:09+03:00\t32\t18 / "
)

# Its maps of facts, in block symbols, as every language shows them.
SMALL_MAPS = (
    "  Сложение 1-10                       Умножение\n"
    "     1 2 3 4 5 6 7 8 9                   1 2 3 4 5 6 7 8 9\n"
    "  1  · · · · · · · · ·                1  · · · · · · · · ·\n"
    "  2  · · · · · · · · ·                2  · · ▒ · · · · · ·\n"
    "  3  · · · █ · · · · ·                3  · · · · · · · · ·\n"
    "  4  · · · · · · · · ·                4  · · · · · · · · ·\n"
    "  5  · · · · · · · · ·                5  · · · · · · · · ·\n"
    "  6  · · · · · · · · ·                6  · · · · · · · · ·\n"
    "  7  · · · · · · · · ·                7  · · · · · · · x ·\n"
    "  8  · · · · · · · · ·                8  · · · · · · · · ·\n"
    "  9  · · · · · · · · ·                9  · · · · · · · · ·\n"
)
# What --progress shows of it, in block symbols.
SMALL_PROGRESS = (
    "Ответов всего: 6, верных: 66%.\n"
    "\n"
    "По разделам:\n"
    "  Сложение 1-10     ответов: 2, верных: 100%, медиана: 1,5 с\n"
    "  Умножение         ответов: 4, верных: 50%, медиана: 4,5 с\n"
    "\n"
    "Карта примеров:\n"
    "  █ выучен   ▒ закрепляется   x с ошибкой   · новый\n"
    "  выучен: верно и не дольше 3 с в два последних дня, когда его решали\n"
    "\n"
    + SMALL_MAPS +
    "  строка 7, столбец 8: 7 + 8 = 15     строка 7, столбец 8: 7 * 8 = 56\n"
    "  выучено 1 из 81                     выучено 0 из 81\n"
    "\n"
    "Последние дни с ответами:\n"
    "  2026-12-14  █████████████         ответов: 3, верных: 66%\n"
    "  2026-12-15  █████████████         ответов: 3, верных: 66%\n"
    "\n"
    "Чаще всего ошибки:\n"
    "  7 * 8 = 56, ошибок: 2\n"
    "\n"
    "Не удалось прочитать строк журнала: 2.\n"
)
# What --progress shows of it to a user whose messages are English: the screen's words in
# English; the categories' names are the drill's own.
SMALL_PROGRESS_ENGLISH = (
    "Answers in all: 6, right: 66%.\n"
    "\n"
    "By category:\n"
    "  Сложение 1-10     answers: 2, right: 100%, median: 1.5 s\n"
    "  Умножение         answers: 4, right: 50%, median: 4.5 s\n"
    "\n"
    "The map of facts:\n"
    "  █ learnt   ▒ being learnt   x missed   · new\n"
    "  learnt: right within 3 s on the last two days it was asked\n"
    "\n"
    + SMALL_MAPS +
    "  row 7, column 8: 7 + 8 = 15         row 7, column 8: 7 * 8 = 56\n"
    "  learnt 1 of 81                      learnt 0 of 81\n"
    "\n"
    "The last days with answers:\n"
    "  2026-12-14  █████████████         answers: 3, right: 66%\n"
    "  2026-12-15  █████████████         answers: 3, right: 66%\n"
    "\n"
    "Missed most often:\n"
    "  7 * 8 = 56, missed: 2\n"
    "\n"
    "Unreadable lines in the journal: 2.\n"
)
# A small class, long ago: Маша knows 7 * 8 and 2 * 3, each right within 3 seconds on two days;
# Петя knows 2 * 3, missed 7 * 8, and his journal has a line of junk.
SMALL_CLASS = {
    "Маша": JOURNAL_HEADER +
    "2025-05-12T17:00:00+03:00\t16\t7 * 8\t56\t56\t1\t1.500\n"
    "2025-05-13T17:00:00+03:00\t16\t7 * 8\t56\t56\t1\t2.000\n"
    "2025-05-12T17:00:05+03:00\t16\t2 * 3\t6\t6\t1\t1.000\n"
    "2025-05-13T17:00:05+03:00\t16\t2 * 3\t6\t6\t1\t1.000\n",
    "Петя": JOURNAL_HEADER +
    "2025-05-14T08:00:00+03:00\t16\t2 * 3\t6\t6\t1\t0.900\n"
    "2025-05-15T08:00:00+03:00\t16\t2 * 3\t6\t6\t1\t1.100\n"
    "2025-05-15T08:00:10+03:00\t16\t7 * 8\t56\t54\t0\t4.000\n"
    "junk line\n",
}
# The class's map of SMALL_CLASS, as every language shows it.
SMALL_CLASS_MAP = (
    "  Умножение\n"
    "     1 2 3 4 5 6 7 8 9\n"
    "  1  2 2 2 2 2 2 2 2 2\n"
    "  2  2 2 0 2 2 2 2 2 2\n"
    "  3  2 2 2 2 2 2 2 2 2\n"
    "  4  2 2 2 2 2 2 2 2 2\n"
    "  5  2 2 2 2 2 2 2 2 2\n"
    "  6  2 2 2 2 2 2 2 2 2\n"
    "  7  2 2 2 2 2 2 2 1 2\n"
    "  8  2 2 2 2 2 2 2 2 2\n"
    "  9  2 2 2 2 2 2 2 2 2\n"
)
# What --progress=FOLDER shows of it: in the map, the number of the two who have not learnt each
# fact.
SMALL_CLASS_VIEW = (
    "Учеников: 2.\n"
    "\n"
    "  Ученик  ответов  верных  дней из 14  последний день   +   -   *   /\n"
    "  Маша          4    100%           0      2025-05-13   0   0   2   0\n"
    "  Петя          3     66%           0      2025-05-15   0   0   1   0\n"
    "  +, -, *, /: выучено примеров из 81.\n"
    "\n"
    "Карта класса, в клетке число учеников, которые ещё не выучили пример:\n"
    "  Зелёное число: выучили все; красное: не выучили больше половины.\n"
    "\n"
    + SMALL_CLASS_MAP +
    "  строка 7, столбец 8: 7 * 8 = 56\n"
    "\n"
    "Больше всего учеников ещё не выучили:\n"
    "  1 * 1 = 1, не выучили: 2 из 2\n"
    "  1 * 2 = 2, не выучили: 2 из 2\n"
    "  1 * 3 = 3, не выучили: 2 из 2\n"
    "  1 * 4 = 4, не выучили: 2 из 2\n"
    "  1 * 5 = 5, не выучили: 2 из 2\n"
    "  1 * 6 = 6, не выучили: 2 из 2\n"
    "  1 * 7 = 7, не выучили: 2 из 2\n"
    "  1 * 8 = 8, не выучили: 2 из 2\n"
    "  1 * 9 = 9, не выучили: 2 из 2\n"
    "  2 * 1 = 2, не выучили: 2 из 2\n"
    "\n"
    "Не удалось прочитать строк журнала ученика Петя: 1.\n"
)
# The same view for a user whose messages are English.
SMALL_CLASS_VIEW_ENGLISH = (
    "Learners: 2.\n"
    "\n"
    "  Learner  answers  right  days of 14    last day   +   -   *   /\n"
    "  Маша           4   100%           0  2025-05-13   0   0   2   0\n"
    "  Петя           3    66%           0  2025-05-15   0   0   1   0\n"
    "  +, -, *, /: facts learnt of 81.\n"
    "\n"
    "The class's map; in a cell, the learners who have not learnt the fact yet:\n"
    "  Green: all have learnt it; red: more than half have not.\n"
    "\n"
    + SMALL_CLASS_MAP +
    "  row 7, column 8: 7 * 8 = 56\n"
    "\n"
    "Not learnt yet by the most learners:\n"
    "  1 * 1 = 1, not learnt by: 2 of 2\n"
    "  1 * 2 = 2, not learnt by: 2 of 2\n"
    "  1 * 3 = 3, not learnt by: 2 of 2\n"
    "  1 * 4 = 4, not learnt by: 2 of 2\n"
    "  1 * 5 = 5, not learnt by: 2 of 2\n"
    "  1 * 6 = 6, not learnt by: 2 of 2\n"
    "  1 * 7 = 7, not learnt by: 2 of 2\n"
    "  1 * 8 = 8, not learnt by: 2 of 2\n"
    "  1 * 9 = 9, not learnt by: 2 of 2\n"
    "  2 * 1 = 2, not learnt by: 2 of 2\n"
    "\n"
    "Unreadable lines in the journal of Петя: 1.\n"
)


def write_class(folder, journals):
    """Writes each of `journals`, texts by the learners' names, to NAME.tsv in `folder`."""
    os.makedirs(folder, exist_ok=True)
    for name, text in journals.items():
        with open(os.path.join(folder, name + ".tsv"), "w", encoding="utf-8") as journal:
            journal.write(text)


# The symbols of the map and the bars' blocks, and what a console without blocks shows instead.
PLAIN_SYMBOLS = str.maketrans("█▒·", "#+.")

# The project's version, which `schet --version` prints.
VERSION = os.environ.get("SCHET_VERSION", "1.0.0")

# What --progress says when no journal has been kept yet.
NO_JOURNAL_YET = ("Журнала ещё нет: ответы записываются в него, когда тренажёр запущен\n"
                  "с --journal или --focus. Журнал, который ведётся с --journal=ФАЙЛ,\n"
                  "показывает --progress=ФАЙЛ.\n")

# The line after each refusal of the command line, in English and in Russian.
HELP_HINT = "Try 'schet --help' for more information.\n"
HELP_HINT_RUSSIAN = "Попробуйте «schet --help» для получения более подробного описания.\n"

# Each refused command line, with the line that says what is wrong in English and in Russian.
REFUSALS = [
    (("foo",), "unexpected argument 'foo'", "лишний аргумент «foo»"),
    (("",), "unexpected argument ''", "лишний аргумент «»"),
    (("--focuss",), "unknown option '--focuss'; did you mean --focus?",
     "неизвестный ключ «--focuss»; может быть, --focus?"),
    (("--hepl",), "unknown option '--hepl'; did you mean --help?",
     "неизвестный ключ «--hepl»; может быть, --help?"),
    (("--colour",), "unknown option '--colour'", "неизвестный ключ «--colour»"),
    (("--questions=0",), "invalid argument '0' for --questions: a number from 1 to 65535 is needed",
     "неверный аргумент «0» для --questions: нужно число от 1 до 65535"),
    (("--questions=70000",),
     "invalid argument '70000' for --questions: a number from 1 to 65535 is needed",
     "неверный аргумент «70000» для --questions: нужно число от 1 до 65535"),
    (("--focus", "--fluent=2.5"),
     "invalid argument '2.5' for --fluent: a number from 1 to 60 is needed",
     "неверный аргумент «2.5» для --fluent: нужно число от 1 до 60"),
    (("--progress", "--csv=days"),
     "invalid argument 'days' for --csv: it is --csv, --csv=facts or --csv=learners",
     "неверный аргумент «days» для --csv: можно --csv, --csv=facts или --csv=learners"),
    (("--journal=",), "no name after the = of '--journal=': give --journal=FILE, or --journal alone",
     "в «--journal=» нет имени после =: укажите --journal=ФАЙЛ или просто --journal"),
    (("--focus=1",), "option --focus takes no value: '--focus=1'",
     "ключ --focus пишется без значения: «--focus=1»"),
    (("--retry", "--retry"), "option --retry is given twice", "ключ --retry указан дважды"),
    (("--questions=5", "--questions=6"), "option --questions is given twice",
     "ключ --questions указан дважды"),
    (("--focus", "--retry"), "--focus and --retry do not go together",
     "--focus и --retry нельзя указывать вместе"),
    (("--progress", "--journal=a.tsv", "--learner=Маша"),
     "--journal=a.tsv and --learner=Маша do not go together",
     "--journal=a.tsv и --learner=Маша нельзя указывать вместе"),
    (("--fluent=3",), "--fluent=3 goes only with --progress or --focus",
     "--fluent=3 указывается только вместе с --progress или --focus"),
    (("--csv",), "--csv goes only with --progress", "--csv указывается только вместе с --progress"),
    (("--retry", "--help"), "--help goes with no other argument",
     "--help указывается без других аргументов"),
    (("--version", "foo"), "--version goes with no other argument",
     "--version указывается без других аргументов"),
    (("--learner=../Маша",),
     "'--learner=../Маша' names no learner: a name is 1 to 64 letters, digits, spaces, - and _, "
     "not beginning or ending with a space, and no device's name such as CON",
     "«--learner=../Маша» — не имя ученика: имя — это от 1 до 64 букв, цифр, пробелов, - и _, "
     "без пробела в начале и в конце, и не имя устройства, такое как CON"),
    (("--progress=nope.tsv", "--csv=learners"),
     "--csv=learners is a class's table: give --progress=FOLDER or --learners",
     "--csv=learners — таблица класса: укажите --progress=ПАПКА или --learners"),
    (("--spelling=better",), "invalid argument 'better' for --spelling: it is --spelling=correct",
     "неверный аргумент «better» для --spelling: можно --spelling=correct"),
    (("--categories=64",),
     "invalid argument '64' for --categories: a code of the categories from 1 to 63 is needed, "
     "or codes joined by +, as the menu takes them (4+8)",
     "неверный аргумент «64» для --categories: нужен код разделов от 1 до 63 или коды через +, "
     "как в меню (4+8)"),
    (("--focus", "--tables=2-10"),
     "invalid argument '2-10' for --tables: tables from 1 to 9 are needed, one (7), from one to "
     "another (2-5), or several joined by commas (2-5,9)",
     "неверный аргумент «2-10» для --tables: нужны таблицы от 1 до 9: одна (7), с какой по какую "
     "(2-5) или несколько через запятую (2-5,9)"),
    (("--progress", "--categories=16"), "--progress and --categories=16 do not go together",
     "--progress и --categories=16 нельзя указывать вместе"),
    # A control character would break the line: it is shown as \xHH.
    (("a\nb\x1b",), "unexpected argument 'a\\x0Ab\\x1B'", "лишний аргумент «a\\x0Ab\\x1B»"),
]

# The first line of each half of `schet --help`, the Russian and the English one.
USAGE_LINES = tuple(TEXTS["USAGE_FIRST_LINES"])

# A question, the learner's line not included: its two numbers and its sign.
QUESTION = re.compile(r"( ?)(\d+) ([-+*/]) (\d+) = ")
# A verdict line, from the question's end to its line feed; group 1 is the verdict without its
# leading blank.
VERDICT = re.compile(f" ({re.escape(RIGHT[1:])}|{re.escape(WRONG[1:] + ANSWER_WAS)}(-?\\d+)\\)) "
                     f"\\((-?\\d+){re.escape(SECONDS_END)}")
REPORT = re.compile(r"(-?\d+)".join(re.escape(piece) for piece in REPORT_PIECES))


def report_text(*numbers):
    """The report with these five numbers."""
    return "".join(piece + str(number) for piece, number in zip(REPORT_PIECES, numbers)) + \
        REPORT_PIECES[-1]


def environment(**overrides):
    """The environment of a run: the caller's, in the C locale and with no list of languages
    unless told otherwise."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANGUAGE"}
    env["LANG"] = "C"
    env.pop("NO_COLOR", None)
    for key, value in overrides.items():
        if value is None:
            env.pop(key, None)
        else:
            env[key] = value
    return env


# What a run through pipes gave: standard output as bytes, standard error as bytes (None when
# it was not captured) and the exit status.
Run = collections.namedtuple("Run", "out err status")


def run_pipe(stdin, command=None, timeout=60, stdout=subprocess.PIPE, before=None, **env):
    """Runs the drill, or `command` (the drill under an emulator or a checker), with `stdin` (str
    or bytes) on a pipe, or on `stdin` itself when it is a file descriptor, and standard output
    on a pipe or on `stdout`; `before` runs in the drill's process before it starts. Returns a
    Run."""
    if isinstance(stdin, str):
        stdin = stdin.encode()
    given = {"stdin": stdin} if isinstance(stdin, int) else {"input": stdin}
    done = subprocess.run(command or [SCHET], stdout=stdout, stderr=subprocess.PIPE,
                          env=environment(**env), timeout=timeout, preexec_fn=before, **given)
    return Run(done.stdout, done.stderr, done.returncode)


# The Windows build, run by Wine: in a Russian locale, where Wine's OEM code page is 866, in the
# build's own Wine prefix, without debug noise and without an offer to install Wine's .NET and
# HTML engines.
WINDOWS_BUILD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build-windows")
WINE_COMMAND = [os.environ.get("SCHET_EMULATOR") or "wine",
                os.environ.get("SCHET", os.path.join(WINDOWS_BUILD, "schet.exe"))]
WINE_ENV = {
    "LANG": "ru_RU.UTF-8",
    "WINEPREFIX": os.environ.get("WINEPREFIX") or os.path.join(WINDOWS_BUILD, "wineprefix"),
    "WINEDEBUG": "-all",
    "WINEDLLOVERRIDES": "mscoree,mshtml=",
}


def run_wine_pipe(stdin, timeout=60, arguments=(), **env):
    """Runs schet.exe with `arguments` and with `stdin` on a pipe, in WINE_ENV with `env`; returns
    a Run."""
    return run_pipe(stdin, command=WINE_COMMAND + list(arguments), timeout=timeout,
                    **dict(WINE_ENV, **env))


# The ASCII stand-ins of the characters that code page 866 and KOI8-R lack.
STAND_INS = str.maketrans({"«": '"', "»": '"', "—": "-"})


def oem(text):
    """`text` as the Windows build writes it to a file or a pipe: code page 866, each line ending
    in CR LF, and the quotation marks and dashes that it lacks as their stand-ins."""
    return text.translate(STAND_INS).replace("\n", "\r\n").encode("cp866")


def check_usage(test, text):
    """Checks the text of `schet --help`: a Russian half, then an English one, each beginning with
    its usage line and naming every category code, every option, where the journal is kept, the
    keys that stop the drill and where the manual is; the English half in ASCII, and no line wider
    than 80 columns."""
    english_at = text.find("\n" + USAGE_LINES[1]) + 1
    test.assertGreater(english_at, 0, text)
    for half, usage_line in zip((text[:english_at], text[english_at:]), USAGE_LINES):
        with test.subTest(usage_line=usage_line):
            test.assertTrue(half.startswith(usage_line), half)
            test.assertEqual(sorted(int(code) for code in re.findall(r"(\d+)  [^\d\s]", half)),
                             [1, 2, 4, 8, 16, 32, 63])
            for needed in ("\n  -h, --help  ", "\n  -V, --version  ", "\n  --retry  ", "\n  --journal[=",
                           "\n  --progress[=", "\n  --csv  ", "\n  --learner=", "\n  --learners  ",
                           "\n  --csv=learners  ", "\n  --categories=", "\n  --tables=",
                           "--focus --categories=16 --tables=2-5 --learner=", "journal.tsv",
                           "Ctrl+D", "Ctrl+Z",
                           "Ctrl+C", "man schet", "README.txt"):
                test.assertIn(needed, half)
    test.assertTrue(text[english_at:].isascii())
    test.assertRegex(text[:english_at], "[а-яё]")
    test.assertLessEqual(max(len(line) for line in text.splitlines()), 80)


def answer(first, sign, second):
    """The right answer to a question as shown."""
    if sign == "+":
        return first + second
    if sign == "-":
        return first - second
    if sign == "*":
        return first * second
    return first // second


class Terminal:
    """The drill on a pseudo-terminal, as a learner at a keyboard sees it."""

    def __init__(self, command=None, stdin=None, stdout=None, stderr=None, ignored_signals=(),
                 view=None, **env):
        """`command` runs the drill some other way, e.g. under an emulator or a shell; `stdin`,
        `stdout` and `stderr`, file descriptors, take the standard input, output or error instead
        of the terminal; `ignored_signals` are ignored in the drill's process; `view` turns the
        bytes written into what is looked for (the screen as it is by default)."""
        env.setdefault("TERM", "xterm-256color")
        command = command or [SCHET]
        self.view = view or (lambda raw: raw)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                for number in ignored_signals:
                    signal.signal(number, signal.SIG_IGN)
                if stdin is not None:
                    os.dup2(stdin, 0)
                if stdout is not None:
                    os.dup2(stdout, 1)
                if stderr is not None:
                    os.dup2(stderr, 2)
                os.execvpe(command[0], command, environment(**env))
            finally:
                os._exit(127)
        self.screen = b""

    def read_until(self, pattern, start=0, timeout=10):
        """Reads until the view of the bytes so far, from `start` on, matches `pattern` (a bytes
        regex); returns the match."""
        deadline = time.monotonic() + timeout
        regex = re.compile(pattern, re.S)
        while True:
            found = regex.search(self.view(self.screen), start)
            if found:
                return found
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"timed out waiting for {pattern!r}; screen: "
                                     f"{self.view(self.screen)[start:]!r}")
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    raise AssertionError(f"output ended before {pattern!r}; screen: "
                                         f"{self.view(self.screen)[start:]!r}")
                self.screen += chunk

    def type(self, text):
        os.write(self.fd, text.encode() if isinstance(text, str) else text)

    def finish(self, timeout=10):
        """Reads what is left and returns the exit status."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.fd], [], [], 0.1)
            if ready:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:
                    chunk = b""
                if chunk:
                    self.screen += chunk
                    continue
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                os.close(self.fd)
                return os.waitstatus_to_exitcode(status)
        self.kill()
        raise AssertionError(f"the drill did not end; screen: {self.screen!r}")

    def kill(self):
        """Ends the drill if it still runs, as after a failed test."""
        try:
            pid, _ = os.waitpid(self.pid, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
            os.close(self.fd)


def waits_for_input(pid):
    """Whether the process `pid` sleeps in a wait for input (select or poll), as /proc tells."""
    with open(f"/proc/{pid}/wchan") as wchan:
        place = wchan.read()
    with open(f"/proc/{pid}/stat") as stat:
        state = stat.read().rsplit(")", 1)[1].split()[0]
    return state == "S" and ("select" in place or "poll" in place)


def wait_until_waiting_for_a_line(pid, timeout=10):
    """Waits until the drill `pid` waits for a line: a suspend key then gives the terminal its
    colours back before it stops."""
    deadline = time.monotonic() + timeout
    while not waits_for_input(pid):
        if time.monotonic() > deadline:
            raise AssertionError("the drill never waited for a line")
        time.sleep(0.001)


def child_of(pid):
    """The pid of the one child of the process `pid`, as a shell's job."""
    with open(f"/proc/{pid}/task/{pid}/children") as children:
        return int(children.read().split()[0])


# A Select Graphic Rendition sequence: the colours and boldness of what follows.
SGR = re.compile(rb"\x1b\[([0-9;:]*)m")


def colours_after(raw):
    """Follows the SGR sequences in `raw`, the bytes a terminal was given, and returns the
    parameters in force at the end that are not the terminal's own (bold or a foreground colour,
    say; an empty list for none) and the background parameters that were ever given."""
    in_force, backgrounds = {}, []
    for sequence in SGR.finditer(raw):
        params = [int(p) if p else 0 for p in sequence.group(1).replace(b":", b";").split(b";")]
        i = 0
        while i < len(params):
            p = params[i]
            taken = params[i:i + (3 if p in (38, 48) and params[i + 1:i + 2] == [5] else
                                  5 if p in (38, 48) else 1)]
            i += len(taken)
            if p == 0:
                in_force.clear()
            elif p in (22, 39):
                in_force.pop("bold" if p == 22 else "foreground", None)
            elif 30 <= p <= 38 or 90 <= p <= 97:
                in_force["foreground"] = taken
            elif 40 <= p <= 49 or 100 <= p <= 107:
                backgrounds.append(taken)
            else:
                in_force["bold" if p == 1 else p] = taken
    return [value for _, value in sorted(in_force.items(), key=str)], backgrounds


# Inputs of a drill that the end of input ends: answers given, and the answer lines after the
# menu choice (the last one without its line feed).
END_OF_INPUT_CASES = ((0, ""), (13, "1\n" * 13), (20, "1\n" * 20), (7, "1\n" * 6 + "1"))

# How far follow_drill got: the verdicts and seconds so far, the reports, and where it stopped.
Walk = collections.namedtuple("Walk", "right wrong seconds reports at")


def check_report(text, at, right, wrong, seconds):
    """Checks that a report with figures that agree with these verdicts stands at `at` of `text`;
    returns where it ends."""
    n = right + wrong
    report = REPORT.match(text, at)
    if not report:
        raise AssertionError(f"no report after answer {n}: {text[at:at + 200]!r}")
    figures = [int(g) for g in report.groups()]
    if figures != [right, wrong, right * 100 // n, seconds, int(seconds / n)]:
        raise AssertionError(f"report after answer {n} says {figures}, "
                             f"the verdicts say {right} right, {wrong} wrong, {seconds} s")
    return report.end()


# One answer of a transcript: the question's leading blank, its two numbers and its sign, its
# verdict (a VERDICT match) and the report that follows it (a REPORT match), if one does.
Answer = collections.namedtuple("Answer", "blank first sign second verdict report")


def read_answers(text, at=0, limit=None):
    """Reads the answers of the drill part of a transcript from `at`, each question with its
    verdict and the report after it, until one is not there, or `limit` answers are read. Returns
    the Answers and where the reading stopped."""
    answers = []
    while limit is None or len(answers) < limit:
        question = QUESTION.match(text, at)
        verdict = question and VERDICT.match(text, question.end())
        if not verdict:
            break
        report = REPORT.match(text, verdict.end())
        answers.append(Answer(question.group(1), int(question.group(2)), question.group(3),
                              int(question.group(4)), verdict, report))
        at = report.end() if report else verdict.end()
    return answers, at


def follow_drill(text, at=0, values=None):
    """Walks the questions, verdicts and reports of `text` from `at` and returns a Walk. Each
    wrong verdict must name the answer to its question, and a report with figures that agree with
    the verdicts before it must follow exactly answers 10, 20, ... and 65535. Given `values`, what
    the answer lines read as, it stops after that many answers, and each must be judged right
    exactly when its value is the answer. Raises AssertionError at the first answer that breaks
    this."""
    answers, end = read_answers(text, at, None if values is None else len(values))
    if values is not None and len(answers) < len(values):
        raise AssertionError(f"answer line {len(answers) + 1} got no verdict: "
                             f"{text[end:end + 200]!r}")
    right = wrong = seconds = reports = 0
    for number, read in enumerate(answers, 1):
        expected = answer(read.first, read.sign, read.second)
        judged_right = read.verdict.group(1) == "правельно"
        if values is not None and judged_right != (values[number - 1] == expected):
            raise AssertionError(f"line {number} reads {values[number - 1]}, the answer is "
                                 f"{expected}, the verdict: {read.verdict.group(0)!r}")
        if not judged_right and int(read.verdict.group(2)) != expected:
            raise AssertionError(f"answer {number}: {read.verdict.group(0)!r} for {expected}")
        right += judged_right
        wrong += not judged_right
        seconds += int(read.verdict.group(3))
        if number % 10 == 0 or number == MAX_QUESTIONS:
            check_report(text, read.verdict.end(), right, wrong, seconds)
            reports += 1
        elif read.report:
            raise AssertionError(f"a report after answer {number}")
    return Walk(right, wrong, seconds, reports, end)


def check_ended_by_end_of_input(text, walk):
    """Checks that what follows the answers of `walk` is what the end of input leaves: the
    waiting question's line, ended, and a report of the answers that no report has covered."""
    at = walk.at
    question = QUESTION.match(text, at)
    if not question or text[question.end():question.end() + 1] != "\n":
        raise AssertionError(f"after {walk.right + walk.wrong} answers, not the waiting "
                             f"question's line: {text[at:at + 200]!r}")
    at = question.end() + 1
    if (walk.right + walk.wrong) % 10 != 0:
        at = check_report(text, at, walk.right, walk.wrong, walk.seconds)
    if text[at:]:
        raise AssertionError(f"more after the end of input: {text[at:at + 200]!r}")


def check_end_of_input_cases(test, run):
    """Checks END_OF_INPUT_CASES after the menu choice 63. `run(input)` runs the drill and returns
    its transcript as text and its exit status."""
    for answers_given, lines in END_OF_INPUT_CASES:
        with test.subTest(answers=answers_given):
            text, status = run("63\n" + lines)
            test.assertEqual(status, 0)
            text = text[len(MENU):]
            walk = follow_drill(text)
            test.assertEqual(walk.right + walk.wrong, answers_given)
            check_ended_by_end_of_input(text, walk)


def assert_every_line_judged(text, values):
    """Checks the drill part of a transcript (after the accepted menu) whose input ended after
    answer lines that read as `values`: each line got exactly one verdict, right exactly when its
    value is the answer to the question shown, with the reports as follow_drill asks, and the end
    of input ended the waiting question's line and reported what no report had covered."""
    check_ended_by_end_of_input(text, follow_drill(text, 0, values))


def full_run_input(seed=1):
    """The input of a full run: all categories, then 65535 answers 1..20 and the final line."""
    rng = random.Random(seed)
    return "63\n" + "".join(f"{rng.randint(1, 20)}\n" for _ in range(MAX_QUESTIONS)) + "\n"


def check_full_run(test, text):
    """Checks the transcript of a full run: the menu, 65535 judged answers, a report after every
    tenth and after the last, both kinds of verdict, then the closing line."""
    test.assertTrue(text.startswith(MENU))
    walk = follow_drill(text, len(MENU))
    test.assertEqual(walk.right + walk.wrong, MAX_QUESTIONS)
    test.assertEqual(walk.reports, 6554)
    test.assertGreater(walk.right, 0)
    test.assertGreater(walk.wrong, 0)
    test.assertEqual(text[walk.at:], CLOSING)
