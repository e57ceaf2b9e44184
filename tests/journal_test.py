"""Practice over days, through pipes and a pseudo-terminal: a plain drill writes no file; --retry
asks a missed question again; --journal keeps every answer where journals are kept, whole, however
the drill ends and whoever else keeps the same journal; --progress and --csv show it."""

import datetime
import os
import re
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from schet_e2e import (CLOSING, JOURNAL_HEADER, MENU, NO_JOURNAL_YET, PLAIN_SYMBOLS, SCHET,
                       SMALL_JOURNAL, SMALL_PROGRESS, SMALL_PROGRESS_ENGLISH, Terminal, answer,
                       assert_every_line_judged, colours_after, environment, read_answers,
                       run_pipe)

HEADER = JOURNAL_HEADER
# A journal's line, as the drill writes it: its seconds to the millisecond.
LINE = re.compile(r"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)\t(\d+)\t(\d+) ([-+*/]) (\d+)\t"
                  r"(-?\d+)\t(-?\d+)\t([01])\t(\d+\.\d\d\d)\n")
GUARD_SECONDS = 60


def entries_of(text):
    """The lines of a journal after its headers, each checked to be whole and of the drill's form;
    returns the matches."""
    entries = []
    for line in text.splitlines(keepends=True):
        if line == HEADER:
            continue
        entry = LINE.fullmatch(line)
        if not entry:
            raise AssertionError(f"not a whole journal line: {line!r}")
        first, sign, second = int(entry.group(3)), entry.group(4), int(entry.group(5))
        right_answer = answer(first, sign, second)
        if int(entry.group(6)) != right_answer:
            raise AssertionError(f"the answer of {line!r} is {right_answer}")
        if (entry.group(7) == entry.group(6)) != (entry.group(8) == "1"):
            raise AssertionError(f"judged wrongly: {line!r}")
        entries.append(entry)
    return entries


def home_environment(home, xdg_state_home=None):
    """The environment of a learner whose home is `home`."""
    return {"HOME": home, "XDG_STATE_HOME": xdg_state_home}


def files_under(folder):
    """Every file and folder under `folder`."""
    return [os.path.join(root, name) for root, folders, files in os.walk(folder)
            for name in folders + files]


class Folder(unittest.TestCase):
    def setUp(self):
        holder = tempfile.TemporaryDirectory()
        self.addCleanup(holder.cleanup)
        self.folder = holder.name


class PlainDrill(Folder):
    def test_writes_no_file_anywhere(self):
        # Through a pipe and on a terminal, to the end of the drill.
        env = home_environment(self.folder, os.path.join(self.folder, "state"))
        run = run_pipe("63\n" + "5\n" * 30, **env)
        self.assertEqual(run.status, 0)
        term = Terminal(**env)
        self.addCleanup(term.kill)
        term.read_until(re.escape(MENU.replace("\n", "\r\n").encode()) + b"$")
        term.type("16\r5\r\x04")
        self.assertEqual(term.finish(), 0)
        self.assertEqual(files_under(self.folder), [])


class Retry(unittest.TestCase):
    def test_each_missed_question_comes_back_fourth_after_it(self):
        # Every answer wrong: the first four questions come back, over and over, in turn.
        def questions_asked(arguments):
            run = run_pipe("63\n" + "0\n" * 24, command=[SCHET, *arguments])
            self.assertEqual(run.status, 0)
            answers, _ = read_answers(run.out.decode()[len(MENU):])
            self.assertEqual(len(answers), 24)
            return [(a.first, a.sign, a.second) for a in answers]

        questions = questions_asked(["--retry"])
        for place in range(4, 24):
            self.assertEqual(questions[place], questions[place - 4], place)
        # The plain drill asks new questions all the time.
        self.assertGreater(len(set(questions_asked([]))), 4)

    def test_a_question_answered_right_again_does_not_come_back(self):
        term = Terminal(command=[SCHET, "--retry"])
        self.addCleanup(term.kill)
        term.read_until(re.escape(MENU.replace("\n", "\r\n").encode()) + b"$")
        # Two-digit additions, of which thousands differ: a new question is the same as the one
        # missed once in some ten thousand runs.
        term.type("4\r")
        asked = []
        question = rb"(\d+) \+ (\d+) = "
        at = len(term.screen)
        for number in range(10):
            found = term.read_until(question + b"$", start=at)
            asked.append(found.group(0))
            total = int(found.group(1)) + int(found.group(2))
            # The first answer is wrong; every other right, that one too when it comes back.
            term.type(f"{total + (1 if number == 0 else 0)}\r")
            at = term.read_until(rb"\)\r\n", start=found.end()).end()
        term.type(b"\x04")
        self.assertEqual(term.finish(), 0)
        self.assertEqual(asked[4], asked[0])
        self.assertNotIn(asked[0], asked[5:9])


class Journal(Folder):
    def test_kept_where_journals_are_kept_with_its_folders_for_the_learner_alone(self):
        home = self.folder
        absolute = os.path.join(home, "state")
        os.mkdir(absolute)
        # XDG_STATE_HOME, and where the journal is then kept under the home.
        cases = [
            (absolute, "state/schet/journal.tsv"),
            # A state folder that is not there yet is made in the folder it is in.
            (os.path.join(home, "new-state"), "new-state/schet/journal.tsv"),
            (None, ".local/state/schet/journal.tsv"),
            ("", ".local/state/schet/journal.tsv"),
            ("relative/state", ".local/state/schet/journal.tsv"),
        ]
        for xdg_state_home, place in cases:
            with self.subTest(XDG_STATE_HOME=xdg_state_home):
                run = run_pipe("16\n12\n21\n", command=[SCHET, "--journal"],
                               **home_environment(home, xdg_state_home))
                self.assertEqual((run.status, run.err), (0, b""))
                path = os.path.join(home, place)
                with open(path) as journal:
                    text = journal.read()
                self.assertTrue(text.startswith(HEADER))
                self.assertEqual(len(entries_of(text)), 2)
                self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), 0o600)
                folder = os.path.dirname(path)
                while folder not in (home, absolute):
                    self.assertEqual(stat.S_IMODE(os.stat(folder).st_mode), 0o700, folder)
                    folder = os.path.dirname(folder)
                os.remove(path)

    def test_no_home_and_no_state_folder_is_no_place_for_a_journal(self):
        for arguments, named in ((["--journal"], "--journal"), (["--focus"], "--journal"),
                                 (["--progress"], "--progress")):
            with self.subTest(arguments=arguments):
                run = run_pipe("16\n12\n", command=[SCHET, *arguments], HOME=None,
                               XDG_STATE_HOME=None)
                self.assertEqual((run.status, run.out), (1, b""))
                self.assertEqual(run.err.decode(), "schet: journal: the environment names no place "
                                                   f"to keep it; name a file with {named}=FILE\n")

    def test_makes_no_folder_but_below_a_home_or_state_folder_that_is_there(self):
        # No home, or a state folder named in a folder that is not there: nothing is made, at the
        # root of the file system or anywhere else.
        missing = os.path.join(self.folder, "nonexistent")
        for env in (home_environment(missing),
                    home_environment(self.folder, os.path.join(missing, "state"))):
            with self.subTest(**env):
                run = run_pipe("16\n12\n", command=[SCHET, "--journal"], **env)
                self.assertEqual((run.status, run.out), (1, b""))
                self.assertRegex(run.err.decode(), r"^schet: journal .*/nonexistent/.*journal\.tsv: "
                                                   r"No such file or directory\n$")
                self.assertEqual(files_under(self.folder), [])

    def test_every_answer_a_line_with_retries_and_a_named_file(self):
        path = os.path.join(self.folder, "days.tsv")
        run = run_pipe("63\n" + "0\n" * 8 + "7\n", command=[SCHET, "--retry", f"--journal={path}"])
        self.assertEqual(run.status, 0)
        with open(path) as journal:
            entries = entries_of(journal.read())
        self.assertEqual([entry.group(7) for entry in entries], ["0"] * 8 + ["7"])
        # The questions asked again are kept again, each as it was asked.
        shown = [entry.group(3, 4, 5) for entry in entries]
        self.assertEqual(shown[4:8], shown[0:4])

    def test_a_drill_killed_leaves_only_whole_lines(self):
        path = os.path.join(self.folder, "journal.tsv")
        proc = subprocess.Popen([SCHET, f"--journal={path}"], stdin=subprocess.PIPE,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                env=environment())
        proc.stdin.write(b"63\n" + b"3\n" * 50)
        proc.stdin.flush()
        deadline = time.monotonic() + GUARD_SECONDS
        while not os.path.exists(path) or len(open(path).read().splitlines()) <= 50:
            self.assertLess(time.monotonic(), deadline, "the answers never reached the journal")
            time.sleep(0.01)
        # Killed while it answers as fast as it can.
        writer = threading.Thread(target=lambda: feed_until_closed(proc.stdin, b"3\n" * 1000))
        writer.start()
        time.sleep(0.1)
        proc.kill()
        proc.wait()
        writer.join()
        with open(path) as journal:
            text = journal.read()
        self.assertGreater(len(entries_of(text)), 50)

    def test_ten_drills_keeping_one_journal_at_once_lose_nothing(self):
        path = os.path.join(self.folder, "journal.tsv")
        drills = [subprocess.Popen([SCHET, f"--journal={path}"], stdin=subprocess.PIPE,
                                   stdout=subprocess.DEVNULL, env=environment())
                  for _ in range(10)]
        # All answer at once, each its own number: a hundred lines to each drill in turn.
        for drill in drills:
            drill.stdin.write(b"63\n")
        for _ in range(20):
            for number, drill in enumerate(drills):
                drill.stdin.write(f"{number}\n".encode() * 100)
                drill.stdin.flush()
        for drill in drills:
            drill.stdin.close()
            self.assertEqual(drill.wait(timeout=GUARD_SECONDS), 0)
        with open(path) as journal:
            given = [int(entry.group(7)) for entry in entries_of(journal.read())]
        self.assertEqual([given.count(number) for number in range(10)], [2000] * 10)

    def test_a_journal_that_cannot_be_opened_stops_the_drill_before_the_menu(self):
        blocked = os.path.join(self.folder, "blocked")
        with open(blocked, "w"):
            pass  # a file where a folder should be
        # The command line, the environment, the path named and the cause.
        cases = [
            ([f"--journal={self.folder}/missing/journal.tsv"], {},
             f"{self.folder}/missing/journal.tsv", "No such file or directory"),
            ([f"--journal={self.folder}"], {}, self.folder, "Is a directory"),
            (["--journal"], home_environment(blocked),
             f"{blocked}/.local/state/schet/journal.tsv", "Not a directory"),
            # A FIFO is refused at once, rather than waited on for a reader that never comes.
            ([f"--journal={self.folder}/fifo"], {}, f"{self.folder}/fifo", "not a regular file"),
        ]
        os.mkfifo(os.path.join(self.folder, "fifo"))
        for arguments, env, named, cause in cases:
            with self.subTest(arguments=arguments):
                run = run_pipe("63\n5\n", command=[SCHET, *arguments], **env)
                self.assertEqual((run.status, run.out), (1, b""))
                self.assertEqual(run.err.decode(), f"schet: journal {named}: {cause}\n")

    def test_a_line_that_cannot_be_added_is_said_once_and_the_drill_goes_on(self):
        # A journal that already holds a line, on a disk that takes a line and a half more: the
        # half line is torn, as by a full disk, and no more is added.
        path = os.path.join(self.folder, "journal.tsv")
        run = run_pipe("16\n12\n", command=[SCHET, f"--journal={path}"])
        with open(path) as journal:
            size = len(journal.read())

        # The limit as `ulimit -f` sets it, whose SIGXFSZ would end the drill unless it took a
        # write beyond the limit for a failed write like any other.
        def limit_file_size():
            resource.setrlimit(resource.RLIMIT_FSIZE, (size + 60, size + 60))

        run = run_pipe("16\n" + "12\n" * 6, command=[SCHET, f"--journal={path}"],
                       before=limit_file_size)
        self.assertEqual(run.status, 1)
        message = run.err.decode()
        self.assertEqual(message, f"schet: journal {path}: File too large\n")
        text = run.out.decode()
        self.assertTrue(text.startswith(MENU))
        assert_every_line_judged(text[len(MENU):], [12] * 6)
        with open(path) as journal:
            kept = journal.read()
        torn = kept[kept.rindex("\n") + 1:]
        self.assertEqual(len(entries_of(kept[:len(kept) - len(torn)])), 2)
        self.assertNotEqual(torn, "")

    def test_a_drill_started_without_its_output_keeps_its_journal_clean(self):
        path = os.path.join(self.folder, "journal.tsv")
        run = run_pipe("16\n12\n", command=[SCHET, f"--journal={path}"],
                       before=lambda: os.close(1))
        self.assertEqual(run.status, 1)
        with open(path) as journal:
            self.assertEqual(len(entries_of(journal.read())), 1)


def journal_day(days_ago, clock="09:00:00"):
    """The journal's time of a day `days_ago` days before today, local to the tests (UTC)."""
    day = datetime.date.today() - datetime.timedelta(days=days_ago)
    return f"{day.isoformat()}T{clock}+00:00"


def products_journal(days, tried):
    """A journal in which every product a * b, a and b from 1 to 9, was tried on each of `days`,
    each a number of days ago: `tried(days_ago, a, b)` tells whether that try was right and its
    seconds as the journal writes them."""
    lines = [HEADER]
    for days_ago in days:
        for a in range(1, 10):
            for b in range(1, 10):
                right, seconds = tried(days_ago, a, b)
                lines.append(f"{journal_day(days_ago)}\t16\t{a} * {b}\t{a * b}\t"
                             f"{a * b if right else 0}\t{int(right)}\t{seconds}\n")
    return "".join(lines)


class Focus(Folder):
    """--focus draws its questions from what the journal knows, and --questions ends a drill."""

    def products_asked(self, journal, count, *arguments):
        """Runs a focused drill of products on a terminal, over a journal that holds `journal`,
        with `arguments` too, for `count` questions, each answered right at once. Returns the
        products asked, each as its two numbers, and the journal's text after the drill."""
        path = os.path.join(self.folder, "journal.tsv")
        with open(path, "w") as file:
            file.write(journal)
        term = Terminal(command=[SCHET, "--focus", f"--journal={path}", f"--questions={count}",
                                 *arguments], TZ="UTC")
        self.addCleanup(term.kill)
        term.read_until(re.escape(MENU.replace("\n", "\r\n").encode()) + b"$")
        term.type("16\r")
        asked = []
        at = len(term.screen)
        for _ in range(count):
            found = term.read_until(rb"(\d+) \* (\d+) = $", start=at)
            asked.append((int(found.group(1)), int(found.group(2))))
            term.type(f"{int(found.group(1)) * int(found.group(2))}\r")
            at = found.end()
        term.read_until(re.escape(b"\xd0\x92\xd1\x81\xd1\x91! ") + rb".*\r\n\r\n$", start=at)
        term.type("\r")
        self.assertEqual(term.finish(), 0)
        with open(path) as file:
            return asked, file.read()

    def test_a_fact_missed_yesterday_comes_far_more_often_than_a_fluent_one(self):
        # Every product fluent, answered right and fast two days running, but 7 * 8, which was
        # missed yesterday.
        def tried(days_ago, a, b):
            return (a, b) != (7, 8) or days_ago == 2, "1.250"

        asked, kept = self.products_asked(products_journal((2, 1), tried), 40)
        others = [asked.count((a, b)) for a in range(1, 10) for b in range(1, 10) if (a, b) != (7, 8)]
        # As often as the gap of twenty lets it, against one in eighty for the others.
        self.assertGreaterEqual(asked.count((7, 8)), 2, asked)
        self.assertGreater(asked.count((7, 8)), 4 * sum(others) / len(others), asked)
        self.assertEqual(len(entries_of(kept)), 162 + 40)

    def test_focus_judges_the_journal_by_the_fluency_time_given(self):
        # Every product right on each of three days, but the 32 with a 7 or an 8 took 4 seconds
        # each time. Within 3 seconds those are still being learnt and come up eighty times as
        # often as each of the others, fluent and not due; within 6 seconds all 81 are fluent
        # and not due, and come up alike.
        def slow(a, b):
            return bool({a, b} & {7, 8})

        def tried(days_ago, a, b):
            return True, "4.000" if slow(a, b) else "1.250"

        journal = products_journal((3, 2, 1), tried)
        # The slow products among sixty questions, drawn as the drill draws them from two million
        # of its seeds: by the fluency time of 3 seconds, 57.6 on average and never fewer than
        # 49; by 6 seconds, about their share of the 81, 23.7 on average and never more than 39.
        for arguments, fewest, most in (([], 45, 60), (["--fluent=6"], 0, 40)):
            with self.subTest(arguments=arguments):
                asked, kept = self.products_asked(journal, 60, *arguments)
                slow_asked = sum(slow(a, b) for a, b in asked)
                self.assertGreaterEqual(slow_asked, fewest, asked)
                self.assertLessEqual(slow_asked, most, asked)
                self.assertEqual(len(entries_of(kept)), 243 + 60)

    def test_questions_ends_a_drill_after_that_many_answers(self):
        # --focus has a word of its own before the closing line; a two-digit question counts
        # no learnt facts.
        focus_word = r"(Ошибки сегодня: \d+ [*/+-] \d+ = \d+|Ошибок сегодня нет\.)\n" \
            r"([^\n]+: выучено 0 из 81\n)?\n"
        for mode, count, reports, word in (
                (["--questions=3"], 3, [3], ""),
                (["--retry", "--questions=12"], 12, [10, 12], ""),
                (["--focus", f"--journal={self.folder}/j.tsv", "--questions=1"], 1, [1],
                 focus_word)):
            with self.subTest(mode=mode):
                run = run_pipe("63\n" + "5\n" * 20 + "\n", command=[SCHET, *mode])
                self.assertEqual((run.status, run.err), (0, b""))
                text = run.out.decode()
                answers, end = read_answers(text, len(MENU))
                self.assertEqual(len(answers), count)
                self.assertEqual([int(a.report.group(1)) + int(a.report.group(2))
                                  for a in answers if a.report], reports)
                self.assertRegex(text[end:], "^" + word + re.escape(CLOSING) + r"\Z")

    def test_a_signal_while_the_journal_is_read_ends_or_stops_the_drill_with_nothing_shown(self):
        # A journal long enough that its reading can be seen under way, by where the drill's
        # descriptor of it stands.
        path = os.path.join(self.folder, "journal.tsv")
        line = f"{journal_day(1)}\t16\t7 * 8\t56\t56\t1\t1.250\n"
        with open(path, "w") as journal:
            journal.write(HEADER + line * 1500000)
        size = os.path.getsize(path)

        def started_reading(process):
            """Waits until `process` has read part of the journal, and not all of it."""
            deadline = time.monotonic() + GUARD_SECONDS
            while time.monotonic() < deadline:
                for fd in os.listdir(f"/proc/{process.pid}/fd"):
                    try:
                        if os.readlink(f"/proc/{process.pid}/fd/{fd}") != path:
                            continue
                        with open(f"/proc/{process.pid}/fdinfo/{fd}") as info:
                            at = int(info.readline().split()[1])
                    except OSError:
                        continue
                    if 0 < at < size:
                        return
            self.fail("the journal was never seen being read")

        for number in (signal.SIGINT, signal.SIGTERM, signal.SIGTSTP):
            with self.subTest(signal=number.name):
                # In a process group of its own, which is no orphan, so that SIGTSTP stops it.
                process = subprocess.Popen([SCHET, "--focus", f"--journal={path}"],
                                           stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                           stderr=subprocess.PIPE, env=environment(TZ="UTC"),
                                           preexec_fn=os.setpgrp)
                self.addCleanup(process.kill)
                started_reading(process)
                process.send_signal(number)
                if number == signal.SIGTSTP:
                    # Stopped there and then; once it goes on, the menu comes once.
                    deadline = time.monotonic() + GUARD_SECONDS
                    while open(f"/proc/{process.pid}/stat").read().split(") ")[1][0] != "T":
                        self.assertLess(time.monotonic(), deadline, "never stopped")
                    process.send_signal(signal.SIGCONT)
                out, err = process.communicate(b"", timeout=GUARD_SECONDS)
                if number == signal.SIGTSTP:
                    self.assertEqual((process.returncode, out, err), (0, (MENU + "\n").encode(), b""))
                else:
                    self.assertEqual((process.returncode, out, err), (-number, b"", b""))

    def test_a_journal_that_cannot_be_read_stops_focus_before_the_menu(self):
        fifo = os.path.join(self.folder, "fifo")
        os.mkfifo(fifo)
        for path, cause in ((self.folder, "Is a directory"), (fifo, "not a regular file")):
            with self.subTest(path=path):
                run = run_pipe("16\n5\n", command=[SCHET, "--focus", f"--journal={path}"])
                self.assertEqual((run.status, run.out), (1, b""))
                self.assertEqual(run.err.decode(), f"schet: journal {path}: {cause}\n")

    def test_csv_of_the_facts(self):
        path = os.path.join(self.folder, "journal.tsv")
        with open(path, "w") as journal:
            journal.write(HEADER +
                          f"{journal_day(3)}\t16\t7 * 8\t56\t56\t1\t2.500\n"
                          f"{journal_day(2)}\t16\t7 * 8\t56\t56\t1\t1.900\n"
                          f"{journal_day(1)}\t16\t7 * 8\t56\t54\t0\t4.100\n"
                          f"{journal_day(1)}\t2\t12 - 5\t7\t7\t1\t4\n"
                          f"{journal_day(0)}\t32\t18 / 9\t2\t2\t1\t2.999\n"
                          f"{journal_day(1)}\t4\t35 + 47\t82\t81\t0\t9.000\n")
        # 12 - 5 took 4 seconds: too slow for a streak, unless the learner may take six.
        for fluent, slow_streak in (([], 0), (["--fluent=6"], 1)):
            with self.subTest(fluent=fluent):
                run = run_pipe("", command=[SCHET, f"--progress={path}", "--csv=facts", *fluent],
                               TZ="UTC")
                self.assertEqual((run.status, run.err), (0, b""))
                self.assertEqual(
                    run.out.decode(),
                    "category,question,answer,tries,right,median_seconds,last_date,streak,state,"
                    "due\r\n"
                    f"2,12 - 5,7,1,1,4,{journal_day(1)[:10]},{slow_streak},learning,1\r\n"
                    f"16,7 * 8,56,3,2,2,{journal_day(1)[:10]},0,missed,1\r\n"
                    f"32,18 / 9,2,1,1,2,{journal_day(0)[:10]},1,learning,0\r\n")


# Another user than the tests', as whom files are planted.
NOBODY = 65534
# A learner who is neither the superuser nor that other user: a number that no account needs, for
# the user and the group alike.
LEARNER = 64123


def running_as(uid):
    """What makes the drill's process the user `uid`, in the group of the same number and in no
    other, before it starts (run_pipe's `before`); None for the superuser, whom the tests run as."""
    if uid == 0:
        return None

    def become():
        os.setgroups([])
        os.setgid(uid)
        os.setuid(uid)

    return become


@unittest.skipUnless(os.geteuid() == 0, "only the superuser can give files to another user")
class OtherUsersFiles(Folder):
    """A journal is never kept through a file, a link or a folder that another user could have
    planted, as in /tmp or in another user's home that HOME points into, even for root; the
    learner's own and the superuser's are trusted. Here the learner is root."""

    learner = 0

    def setUp(self):
        super().setUp()
        # The learner's own folder, below one that every user can pass through.
        os.chmod(self.folder, 0o755)
        self.own = os.path.join(self.folder, "learner")
        os.mkdir(self.own, 0o700)
        os.chown(self.own, self.learner, self.learner)
        # The drill, where the learner can run it wherever the build is.
        self.schet = SCHET
        if self.learner != 0:
            self.schet = os.path.join(self.folder, "schet")
            shutil.copy(SCHET, self.schet)
        # A file of the learner's own, mode 600, which a planted link leads to.
        self.target = os.path.join(self.own, "secret")
        with open(self.target, "w") as secret:
            secret.write("secret\n")
        os.chmod(self.target, 0o600)
        os.chown(self.target, self.learner, self.learner)
        # A folder of the superuser's own that every user may add to, as /tmp is.
        self.shared = os.path.join(self.own, "tmp")
        os.mkdir(self.shared)
        os.chmod(self.shared, 0o1777)

    def plant(self, path, target):
        """Makes `path` a link to `target`, owned by the other user, with its folders."""
        os.makedirs(os.path.dirname(path), exist_ok=True)
        os.symlink(target, path)
        os.lchown(path, NOBODY, NOBODY)

    def run_drill(self, arguments, env):
        """Runs the drill as the learner with `arguments` and the environment `env`; one product
        is answered."""
        return run_pipe("16\n12\n", command=[self.schet, *arguments],
                        before=running_as(self.learner), **env)

    def assert_refused(self, arguments, env, path, cause):
        run = self.run_drill(arguments, env)
        self.assertEqual((run.status, run.out), (1, b""))
        self.assertEqual(run.err.decode(), f"schet: journal {path}: {cause}\n")

    def assert_kept(self, arguments, env, path):
        """Checks that the drill keeps its answer in the journal at `path`, a file of the
        learner's own."""
        run = self.run_drill(arguments, env)
        self.assertEqual((run.status, run.err), (0, b""))
        with open(path) as journal:
            self.assertEqual(len(entries_of(journal.read())), 1)
        self.assertEqual(os.stat(path).st_uid, self.learner)

    def test_a_link_planted_where_the_journal_is_kept(self):
        # HOME points into another user's home, whose state folder holds a link to the learner's
        # file.
        home = os.path.join(self.own, "home")
        path = os.path.join(home, ".local", "state", "schet", "journal.tsv")
        self.plant(path, self.target)
        for folder in (home, f"{home}/.local", f"{home}/.local/state", f"{home}/.local/state/schet"):
            os.chown(folder, NOBODY, NOBODY)
        self.assert_refused(["--journal"], home_environment(home), path,
                            "in a folder that belongs to another user")
        # A link planted in a folder of the superuser's own, as /tmp is: the link itself is
        # refused, and so is one that leads nowhere yet, whose target is never made.
        planted = os.path.join(self.shared, "journal.tsv")
        self.plant(planted, self.target)
        self.assert_refused([f"--journal={planted}"], {}, planted,
                            "a link that belongs to another user")
        dangling = os.path.join(self.shared, "dangling.tsv")
        made = os.path.join(self.own, "made-through-a-link")
        self.plant(dangling, made)
        self.assert_refused([f"--journal={dangling}"], {}, dangling,
                            "a link that belongs to another user")
        self.assertFalse(os.path.exists(made))
        with open(self.target) as secret:
            self.assertEqual(secret.read(), "secret\n")

    def test_nothing_kept_or_made_in_another_users_folder(self):
        # A shared state folder with another user's folder for the drill in it, and HOME another
        # user's home with nothing in it yet; each folder of theirs open to anybody, so that only
        # its owner tells it from the learner's.
        state = os.path.join(self.shared, "schet")
        home = os.path.join(self.own, "home")
        for env, theirs, below in ((home_environment(self.own, self.shared), state, ""),
                                   (home_environment(home), home, ".local/state/schet")):
            with self.subTest(**env):
                os.mkdir(theirs)
                os.chmod(theirs, 0o777)
                os.chown(theirs, NOBODY, NOBODY)
                path = os.path.join(theirs, below, "journal.tsv")
                self.assert_refused(["--journal"], env, path,
                                    "in a folder that belongs to another user")
                self.assertEqual(files_under(theirs), [])

    def test_another_users_file_and_the_learners_own_link(self):
        # A file that anybody may write to, so that only its owner tells it from the learner's.
        theirs = os.path.join(self.own, "theirs.tsv")
        with open(theirs, "w"):
            pass
        os.chmod(theirs, 0o666)
        os.chown(theirs, NOBODY, NOBODY)
        self.assert_refused([f"--journal={theirs}"], {}, theirs, "the file belongs to another user")
        self.assertEqual(os.path.getsize(theirs), 0)
        # The learner's own link to the learner's own journal is followed.
        own = os.path.join(self.own, "own.tsv")
        link = os.path.join(self.own, "link.tsv")
        os.symlink(own, link)
        os.lchown(link, self.learner, self.learner)
        self.assert_kept([f"--journal={link}"], {}, own)

    def test_a_journal_with_other_names_is_refused(self):
        # A second name for a file of the learner's own, planted in a shared folder as `ln` plants
        # it, and the journal where journals are kept given a second name: neither is added to,
        # nor read as the learner's own.
        cause = "the file has other names (hard links)"
        planted = os.path.join(self.shared, "journal.tsv")
        os.link(self.target, planted)
        self.assert_refused([f"--journal={planted}"], {}, planted, cause)
        state = os.path.join(self.own, "state")
        kept = os.path.join(state, "schet", "journal.tsv")
        os.makedirs(os.path.dirname(kept))
        for folder in (state, os.path.dirname(kept)):
            os.chown(folder, self.learner, self.learner)
        os.link(self.target, kept)
        for arguments in (["--journal"], ["--focus"], ["--progress"]):
            with self.subTest(arguments=arguments):
                self.assert_refused(arguments, home_environment(self.own, state), kept, cause)
        with open(self.target) as secret:
            self.assertEqual(secret.read(), "secret\n")

    def test_progress_reads_the_learners_own_journal_at_its_place_and_anybodys_named(self):
        # Another user's journal, in a folder of theirs, readable by anyone, as a learner's is by
        # a teacher: shown when it is named.
        theirs = os.path.join(self.folder, "theirs")
        journal = os.path.join(theirs, "journal.tsv")
        os.mkdir(theirs, 0o755)
        with open(journal, "w") as file:
            file.write(SMALL_JOURNAL)
        for path in (theirs, journal):
            os.chown(path, NOBODY, NOBODY)
        run = self.run_drill([f"--progress={journal}"], {})
        self.assertEqual((run.status, run.err), (0, b""))
        self.assertEqual(run.out.decode(), SMALL_PROGRESS)
        # The same journal where journals are kept is the learner's own, or is not shown: in
        # another user's state folder, or through another user's link to a journal of the
        # learner's own.
        state = os.path.join(theirs, "state")
        kept = os.path.join(state, "schet", "journal.tsv")
        os.makedirs(os.path.dirname(kept))
        shutil.copy(journal, kept)
        for path in (state, os.path.dirname(kept), kept):
            os.chown(path, NOBODY, NOBODY)
        self.assert_refused(["--progress"], home_environment(self.own, state), kept,
                            "in a folder that belongs to another user")
        state = os.path.join(self.own, "state")
        kept = os.path.join(state, "schet", "journal.tsv")
        os.makedirs(os.path.dirname(kept))
        for folder in (state, os.path.dirname(kept)):
            os.chown(folder, self.learner, self.learner)
        with open(self.target, "w") as file:
            file.write(SMALL_JOURNAL)
        self.plant(kept, self.target)
        self.assert_refused(["--progress"], home_environment(self.own, state), kept,
                            "a link that belongs to another user")

    def test_a_state_folder_not_there_is_made_only_in_the_learners_folder_or_the_superusers(self):
        theirs = os.path.join(self.own, "theirs")
        os.mkdir(theirs)
        os.chmod(theirs, 0o777)
        os.chown(theirs, NOBODY, NOBODY)
        for parent in (self.own, self.shared, theirs):
            state = os.path.join(parent, "state")
            path = os.path.join(state, "schet", "journal.tsv")
            with self.subTest(parent=parent):
                if parent == theirs:
                    self.assert_refused(["--journal"], home_environment(self.own, state), path,
                                        "in a folder that belongs to another user")
                    self.assertEqual(files_under(theirs), [])
                    continue
                self.assert_kept(["--journal"], home_environment(self.own, state), path)
                for folder in (state, os.path.dirname(path)):
                    self.assertEqual(stat.S_IMODE(os.stat(folder).st_mode), 0o700, folder)
                    self.assertEqual(os.stat(folder).st_uid, self.learner, folder)

    def test_kept_below_the_learners_own_folders_and_the_superusers(self):
        # A journal named in a folder of the superuser's own, as /tmp is, and kept where
        # journals are kept, in folders made below a state folder of the superuser's or below
        # the learner's home.
        for arguments, env, path in (
                ([f"--journal={self.shared}/named.tsv"], {}, f"{self.shared}/named.tsv"),
                (["--journal"], home_environment(self.own, self.shared),
                 f"{self.shared}/schet/journal.tsv"),
                (["--journal"], home_environment(self.own),
                 f"{self.own}/.local/state/schet/journal.tsv")):
            with self.subTest(arguments=arguments, **env):
                self.assert_kept(arguments, env, path)


class OtherUsersFilesOfAnOrdinaryLearner(OtherUsersFiles):
    """The same for a learner who is not the superuser: the drill runs as that user, whose own
    files and folders the tests make theirs."""

    learner = LEARNER


def feed_until_closed(pipe, data):
    """Writes `data` to `pipe` over and over until its reader has gone."""
    try:
        while True:
            pipe.write(data)
            pipe.flush()
    except (BrokenPipeError, OSError, ValueError):
        pass


# The escape sequences of the fact states' colours, as each kind of terminal takes them: fluent,
# learning, missed and new.
PALETTE_COLOURS = {"█": b"0;38;5;28", "▒": b"0;1", "x": b"0;38;5;196", "·": b"0;38;5;243"}
BASIC_COLOURS = {"█": b"0;32", "▒": b"0;1", "x": b"0;31", "·": b"0;90"}


def coloured_lines(raw):
    """The lines of `raw`, bytes a terminal was given, each a list of its characters with the
    parameters of the SGR sequence in force for each (None before the first)."""
    lines, line, in_force = [], [], None
    for piece in re.split(rb"(\x1b\[[0-9;]*m)", raw):
        sequence = re.fullmatch(rb"\x1b\[([0-9;]*)m", piece)
        if sequence:
            in_force = sequence.group(1)
            continue
        for char in piece.decode():
            if char == "\n":
                lines.append(line)
                line = []
            elif char != "\r":
                line.append((char, in_force))
    return lines + [line]


class Progress(Folder):
    def write_journal(self, text):
        path = os.path.join(self.folder, "journal.tsv")
        with open(path, "w") as journal:
            journal.write(text)
        return path

    def test_journals_made_to_hurt_are_read_in_bounded_time_and_memory(self):
        # Every answer of a different time, counting down, as inserted one by one in a sorted list
        # took minutes; counting up, as a count of every time took memory with the journal; and a
        # line for each date of three thousand years, as a table of every date did. The time is a
        # guard against a read that does not end, far above what a read takes (make bench measures
        # that); the memory is bounded as the program promises, but under AddressSanitizer, whose
        # shadow memory is none of the program's own. The journals are written by a process of
        # their own, and the drill is started and measured by a small one (MEASURE_PROCESS), so
        # that none of the test's memory is counted with the drill's.
        journals = {
            "times counting down": "line.format(400000 - i) for i in range(400000)",
            "times counting up": "line.format(i) for i in range(2000000)",
            "a line a date": "f'{first + datetime.timedelta(days=d)}T09:00:00+00:00\\t16\\t7 * 8"
                             "\\t56\\t56\\t1\\t1.000\\n' for d in range(3000 * 365)",
        }
        most_kilobytes = None if "ASAN_OPTIONS" in os.environ else 32 * 1024
        for name, lines in journals.items():
            path = os.path.join(self.folder, name.replace(" ", "-") + ".tsv")
            subprocess.run(
                [sys.executable, "-c",
                 "import datetime, sys\n"
                 "line = '2026-12-15T09:12:03+03:00\\t16\\t7 * 8\\t56\\t56\\t1\\t{}.000\\n'\n"
                 "first = datetime.date(1, 1, 1)\n"
                 f"open(sys.argv[1], 'w').write({HEADER!r} + ''.join({lines}))\n", path],
                check=True)
            for options in ([f"--progress={path}", "--csv"], [f"--progress={path}", "--csv=facts"],
                            [f"--progress={path}"], ["--focus", f"--journal={path}"]):
                with self.subTest(journal=name, options=options):
                    # In a session of its own, so that the drill goes with its measurer.
                    run = subprocess.Popen([os.environ["MEASURE_PROCESS"], "/dev/null", SCHET,
                                            *options], stdout=subprocess.PIPE,
                                           stderr=subprocess.PIPE, text=True, env=environment(),
                                           start_new_session=True)
                    try:
                        out, err = run.communicate(timeout=GUARD_SECONDS)
                    except subprocess.TimeoutExpired:
                        os.killpg(run.pid, signal.SIGKILL)
                        run.communicate()
                        self.fail("still reading after a minute")
                    self.assertEqual(run.returncode, 0, err)
                    kilobytes = int(out.split()[1])
                    if most_kilobytes is not None:
                        self.assertLessEqual(kilobytes, most_kilobytes)

    def test_shows_the_journal_in_the_consoles_character_set(self):
        path = self.write_journal(SMALL_JOURNAL)
        # KOI8-R has every block symbol, CP1251 none.
        plain = SMALL_PROGRESS.translate(PLAIN_SYMBOLS)
        # In English where the messages are asked for in English, by the locale or by LANGUAGE;
        # in Russian, as ever, where they are Russian or no language is named.
        for lang, language, codeset, text in (
                ("C", None, "utf-8", SMALL_PROGRESS),
                ("ru_RU.KOI8-R", None, "koi8-r", SMALL_PROGRESS),
                ("ru_RU.CP1251", None, "cp1251", plain),
                ("en_US.UTF-8", None, "utf-8", SMALL_PROGRESS_ENGLISH),
                ("ru_RU.UTF-8", "en", "utf-8", SMALL_PROGRESS_ENGLISH),
                ("en_US.UTF-8", "ru", "utf-8", SMALL_PROGRESS)):
            with self.subTest(lang=lang, language=language):
                run = run_pipe("", command=[SCHET, f"--progress={path}"], LANG=lang,
                               LANGUAGE=language)
                self.assertEqual((run.status, run.err), (0, b""))
                self.assertEqual(run.out.decode(codeset), text)

    def test_shows_the_default_journal_on_a_terminal_with_the_maps_colours(self):
        path = os.path.join(self.folder, "state", "schet", "journal.tsv")
        os.makedirs(os.path.dirname(path))
        with open(path, "w") as journal:
            journal.write(SMALL_JOURNAL)
        env = home_environment(self.folder, os.path.join(self.folder, "state"))
        map_start = SMALL_PROGRESS.split("\n").index("Карта примеров:")
        map_end = SMALL_PROGRESS.split("\n").index("Последние дни с ответами:")
        for term, no_color, colours in (("xterm-256color", None, PALETTE_COLOURS),
                                        ("xterm", None, BASIC_COLOURS),
                                        ("xterm-256color", "1", {})):
            with self.subTest(term=term, no_color=no_color):
                terminal = Terminal(command=[SCHET, "--progress"], TERM=term, NO_COLOR=no_color,
                                    **env)
                self.addCleanup(terminal.kill)
                self.assertEqual(terminal.finish(), 0)
                lines = coloured_lines(terminal.screen)
                self.assertEqual("\n".join("".join(c for c, _ in line) for line in lines),
                                 SMALL_PROGRESS)
                # Each symbol of the map and its legend in its state's colour, everything else in
                # the terminal's own, and its own colours in force at the end.
                for number, line in enumerate(lines):
                    in_map = map_start < number < map_end
                    for char, in_force in line:
                        if char != " ":
                            expected = colours.get(char) if in_map else None
                            self.assertIn(in_force, (expected,) if expected else (None, b"0"),
                                          (number, "".join(c for c, _ in line), char))
                self.assertEqual(colours_after(terminal.screen), ([], []))
                self.assertEqual(b"\x1b" in terminal.screen, bool(colours))

    def test_every_offset_the_drill_writes_is_read_back(self):
        # Time zones a day or more east or west of UTC: their lines count like any other.
        path = os.path.join(self.folder, "journal.tsv")
        for zone, offset in (("ABC-24", "+24:00"), ("ABC-24:59", "+24:59"), ("ABC+24", "-24:00"),
                             ("ABC-3", "+03:00")):
            run = run_pipe("16\n12\n", command=[SCHET, f"--journal={path}"], TZ=zone)
            self.assertEqual(run.status, 0)
            with open(path) as journal:
                self.assertEqual(entries_of(journal.read())[-1].group(1)[-6:], offset, zone)
        run = run_pipe("", command=[SCHET, f"--progress={path}"])
        self.assertEqual(run.err, b"")
        self.assertTrue(run.out.decode().startswith("Ответов всего: 4,"), run.out.decode())

    def test_csv_for_a_spreadsheet(self):
        path = self.write_journal(SMALL_JOURNAL)
        run = run_pipe("", command=[SCHET, f"--progress={path}", "--csv"])
        self.assertEqual(run.status, 0)
        self.assertEqual(run.out, b"date,category,answers,right,median_seconds\r\n"
                                  b"2026-12-14,1,1,1,1\r\n"
                                  b"2026-12-14,16,2,1,4.5\r\n"
                                  b"2026-12-15,1,1,1,2\r\n"
                                  b"2026-12-15,16,2,1,4.5\r\n")
        self.assertEqual(run.err.decode(), f"schet: journal {path}: 2 lines could not be read\n")

    def test_a_journal_that_is_not_there_or_cannot_be_read(self):
        # No journal kept yet, where journals are kept: nothing to show, and no failure.
        run = run_pipe("", command=[SCHET, "--progress"], **home_environment(self.folder))
        self.assertEqual((run.status, run.err), (0, b""))
        self.assertEqual(run.out.decode(), NO_JOURNAL_YET)
        # For a spreadsheet, a table of no records, and the words on standard error.
        run = run_pipe("", command=[SCHET, "--progress", "--csv"], **home_environment(self.folder))
        self.assertEqual((run.status, run.out), (0, b"date,category,answers,right,median_seconds\r\n"))
        self.assertEqual(run.err.decode(), NO_JOURNAL_YET)
        # A file named that is not there, or a FIFO, which nobody will ever write. (A folder is a
        # class's.)
        fifo = os.path.join(self.folder, "fifo")
        os.mkfifo(fifo)
        for path, cause in ((os.path.join(self.folder, "missing.tsv"), "No such file or directory"),
                            (fifo, "not a regular file")):
            for csv in ([], ["--csv"]):
                with self.subTest(path=path, csv=csv):
                    run = run_pipe("", command=[SCHET, f"--progress={path}", *csv])
                    self.assertEqual((run.status, run.out), (1, b""))
                    self.assertEqual(run.err.decode(), f"schet: journal {path}: {cause}\n")


if __name__ == "__main__":
    unittest.main()
