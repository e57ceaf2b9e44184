"""Shared helpers of the end-to-end tests: run the real binary through a pipe or a terminal."""

import os
import pty
import random
import re
import select
import signal
import subprocess
import time

SCHET = os.environ.get("SCHET", os.path.join(os.path.dirname(__file__), "..", "build", "schet"))

MENU = (
    "Cложность вопросов :\n"
    " 1  = Сложение 1-10\n"
    " 2  = Вычитание 1-10\n"
    " 4  = Сложение 10-100\n"
    " 8  = Вычитание 10-100\n"
    " 16  = Умножение\n"
    " 32  = Деление\n"
    " 63 = Всё сразу\n"
    "Можно группировать, например 4+8 = сложение и вычитание от 10 до 100\n"
    "Выберите сложность : "
)
MENU_ERROR = "Выберите число от 1 до 63\n"
CLOSING = "Всё! Конец! Нажмите ENTER для выхода\n\n"
MAX_QUESTIONS = 65535

# A question, the learner's line not included: its two numbers and its sign.
QUESTION = re.compile(r"( ?)(\d+) ([-+*/]) (\d+) = ")
# A verdict line, from the question's end to its line feed.
VERDICT = re.compile(r" (правельно|неправельно \(ответ (-?\d+)\)) \((-?\d+) секунд\)\n")
REPORT = re.compile(
    r"Правельных : (\d+)\. Неправельных : (\d+)\.\n"
    r"Процент праельных : (\d+)%\.\n"
    r"Времени ушло : (-?\d+) секунд\. На один ответ : (-?\d+) секунды\.\n\n"
)


def environment(**overrides):
    """The environment of a run: the caller's, in the C locale unless told otherwise."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
    env["LANG"] = "C"
    env.pop("NO_COLOR", None)
    for key, value in overrides.items():
        if value is None:
            env.pop(key, None)
        else:
            env[key] = value
    return env


def run_pipe(stdin, timeout=60, command=None, **env):
    """Runs the drill with `stdin` (str or bytes) on a pipe; returns (stdout bytes, exit status).
    `command` runs it some other way, e.g. under an emulator; standard error is left alone."""
    if isinstance(stdin, str):
        stdin = stdin.encode()
    done = subprocess.run(
        command or [SCHET], input=stdin, stdout=subprocess.PIPE, env=environment(**env),
        timeout=timeout
    )
    return done.stdout, done.returncode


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

    def __init__(self, command=None, stderr=None, ignored_signals=(), **env):
        """`command` runs the drill some other way, e.g. under an emulator; `stderr`, a file
        descriptor, takes the standard error instead of the terminal; `ignored_signals` are
        ignored in the drill's process."""
        env.setdefault("TERM", "xterm-256color")
        command = command or [SCHET]
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                for number in ignored_signals:
                    signal.signal(number, signal.SIG_IGN)
                if stderr is not None:
                    os.dup2(stderr, 2)
                os.execvpe(command[0], command, environment(**env))
            finally:
                os._exit(127)
        self.screen = b""

    def read_until(self, pattern, timeout=10):
        """Reads until the bytes so far match `pattern` (a bytes regex); returns the match."""
        deadline = time.monotonic() + timeout
        regex = re.compile(pattern, re.S)
        while True:
            found = regex.search(self.screen)
            if found:
                return found
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"timed out waiting for {pattern!r}; screen: {self.screen!r}")
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    raise AssertionError(f"output ended before {pattern!r}; screen: {self.screen!r}")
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
        os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)
        os.close(self.fd)
        raise AssertionError(f"the drill did not end; screen: {self.screen!r}")


def assert_every_line_judged(text, values):
    """Checks the drill part of a transcript (after the accepted menu) whose input ended after
    answer lines that read as `values`: each line got exactly one verdict, right exactly when its
    value is the answer to the question shown, a wrong verdict shows that answer, a report follows
    every tenth answer with figures that agree with the verdicts before it, and the end of input
    ended the waiting question's line and reported what no report had covered. Raises
    AssertionError at the first line that breaks this."""
    at = 0
    right = wrong = seconds = 0

    def report_agrees(where):
        n = right + wrong
        report = REPORT.match(text, where)
        if not report:
            raise AssertionError(f"no report after answer {n}: {text[where:where + 200]!r}")
        figures = [int(g) for g in report.groups()]
        if figures != [right, wrong, right * 100 // n, seconds, int(seconds / n)]:
            raise AssertionError(f"report after answer {n} says {figures}, "
                                 f"the verdicts say {right} right, {wrong} wrong, {seconds} s")
        return report.end()

    for number, value in enumerate(values, 1):
        question = QUESTION.match(text, at)
        verdict = question and VERDICT.match(text, question.end())
        if not verdict:
            raise AssertionError(f"answer line {number} got no verdict: {text[at:at + 200]!r}")
        expected = answer(int(question.group(2)), question.group(3), int(question.group(4)))
        if value == expected:
            if verdict.group(1) != "правельно":
                raise AssertionError(f"line {number}, {value} = {expected}, judged wrong")
            right += 1
        else:
            if verdict.group(2) is None or int(verdict.group(2)) != expected:
                raise AssertionError(f"line {number}, {value} for {expected}: {verdict.group(0)!r}")
            wrong += 1
        seconds += int(verdict.group(3))
        at = verdict.end()
        if number % 10 == 0:
            at = report_agrees(at)
    question = QUESTION.match(text, at)
    if not question or text[question.end():question.end() + 1] != "\n":
        raise AssertionError(f"after {len(values)} answers, not the waiting question's line: "
                             f"{text[at:at + 200]!r}")
    at = question.end() + 1
    if (right + wrong) % 10 != 0:
        at = report_agrees(at)
    if text[at:]:
        raise AssertionError(f"more than the {len(values)} answers were judged: "
                             f"{text[at:at + 200]!r}")


def follow_drill(test, text, at):
    """Walks the questions, verdicts and reports of `text` from `at`, checking that each wrong
    verdict names the right answer and that reports follow exactly answers 10, 20, ... and 65535
    with the counts, percentage and times so far. Returns (right, wrong, reports, position)."""
    right = wrong = seconds = reports = 0
    while True:
        question = QUESTION.match(text, at)
        if not question:
            return right, wrong, reports, at
        verdict = VERDICT.match(text, question.end())
        if not verdict:
            return right, wrong, reports, at
        if verdict.group(1) == "правельно":
            right += 1
        else:
            wrong += 1
            expected = answer(int(question.group(2)), question.group(3), int(question.group(4)))
            test.assertEqual(int(verdict.group(2)), expected)
        seconds += int(verdict.group(3))
        at = verdict.end()
        report = REPORT.match(text, at)
        n = right + wrong
        if n % 10 == 0 or n == MAX_QUESTIONS:
            test.assertIsNotNone(report, f"no report after answer {n}")
            test.assertEqual([int(g) for g in report.groups()],
                             [right, wrong, right * 100 // n, seconds, int(seconds / n)])
            reports += 1
            at = report.end()
        else:
            test.assertIsNone(report, f"a report after answer {n}")


def full_run_input(seed=1):
    """The input of a full run: all categories, then 65535 answers 1..20 and the final line."""
    rng = random.Random(seed)
    return "63\n" + "".join(f"{rng.randint(1, 20)}\n" for _ in range(MAX_QUESTIONS)) + "\n"


def check_full_run(test, text):
    """Checks the transcript of a full run: the menu, 65535 judged answers, a report after every
    tenth and after the last, both kinds of verdict, then the closing line."""
    test.assertTrue(text.startswith(MENU))
    right, wrong, reports, at = follow_drill(test, text, len(MENU))
    test.assertEqual(right + wrong, MAX_QUESTIONS)
    test.assertEqual(reports, 6554)
    test.assertGreater(right, 0)
    test.assertGreater(wrong, 0)
    test.assertEqual(text[at:], CLOSING)
