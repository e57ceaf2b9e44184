"""A family and a class, through pipes: --learner keeps each learner's journal apart, by name, in
the learners' folder; --progress=FOLDER and --progress --learners show a class's journals, read and
never written, on the screen and as CSV, passing over what is no journal to read."""

import datetime
import os
import random
import re
import shutil
import stat
import subprocess
import tempfile
import unittest

from schet_e2e import (HELP_HINT, JOURNAL_HEADER, NO_JOURNAL_YET, SCHET, SMALL_CLASS,
                       SMALL_CLASS_VIEW, SMALL_CLASS_VIEW_ENGLISH, environment, run_pipe,
                       write_class)

NOBODY = 65534
NO_JOURNALS = "В папке нет журналов учеников.\n"
BYTE_ORDER_MARK = "\ufeff"
LEARNERS_HEADER = ("learner,answers,right,days_last_14,last_date,add_fluent,sub_fluent,"
                   "mul_fluent,div_fluent\r\n")
REFUSED_NAME = ("' names no learner: a name is 1 to 64 letters, digits, spaces, - and _, not "
                "beginning or ending with a space, and no device's name such as CON\n" + HELP_HINT)


def journal_day(days_ago):
    """The date `days_ago` days before today, in UTC, where the tests run the drill."""
    return datetime.datetime.now(datetime.timezone.utc).date() - datetime.timedelta(days=days_ago)


def line(days_ago, a, b, right, seconds="1.000", sign="*"):
    """A journal line of the fact a * b (or a + b), tried `days_ago` days ago."""
    result = a * b if sign == "*" else a + b
    category = 16 if sign == "*" else 1
    given = result if right else result + 1
    return (f"{journal_day(days_ago).isoformat()}T09:00:00+00:00\t{category}\t{a} {sign} {b}\t"
            f"{result}\t{given}\t{int(right)}\t{seconds}\n")


def entries(text):
    """The given answers of a journal's lines after its header, as numbers."""
    lines = text.splitlines()
    assert lines[0] + "\n" == JOURNAL_HEADER, lines[:1]
    return [int(fields.split("\t")[4]) for fields in lines[1:]]


class Folder(unittest.TestCase):
    def setUp(self):
        holder = tempfile.TemporaryDirectory()
        self.addCleanup(holder.cleanup)
        self.folder = holder.name
        self.env = {"HOME": self.folder, "XDG_STATE_HOME": None, "TZ": "UTC"}
        self.learners = os.path.join(self.folder, ".local", "state", "schet", "learners")

    def schet(self, *arguments, stdin=""):
        return run_pipe(stdin, command=[SCHET, *arguments], **self.env)


class Learner(Folder):
    def test_names_allowed_and_refused(self):
        allowed = ["Маша", "Пётр Иванов", "anna-2_b", "Ёлка", "Δημήτρης", "Zoë", "7", "я" * 64]
        for name in allowed:
            with self.subTest(name=name):
                run = self.schet(f"--learner={name}", stdin="16\n0\n")
                self.assertEqual((run.status, run.err), (0, b""))
                with open(os.path.join(self.learners, name + ".tsv")) as journal:
                    self.assertEqual(len(entries(journal.read())), 1)
        self.assertEqual(sorted(os.listdir(self.learners)), sorted(n + ".tsv" for n in allowed))
        shutil.rmtree(os.path.join(self.folder, ".local"))

        refused = ["..", "../Маша", "a/b", "a\\b", ".hidden", "Маша.tsv", "CON", "con", "Lpt1",
                   "com9", "a\tb", "a\x1bb", " Маша", "Маша ", "я" * 65, "a:b", "a*b", "💡"]
        for name in refused:
            for command in (["--learner=" + name], ["--focus", "--learner=" + name],
                            ["--progress", "--learner=" + name]):
                with self.subTest(command=command):
                    run = self.schet(*command, stdin="16\n0\n")
                    self.assertEqual((run.status, run.out), (2, b""))
                    shown = name.replace("\t", "\\x09").replace("\x1b", "\\x1B")
                    self.assertEqual(run.err.decode(), f"schet: '--learner={shown}{REFUSED_NAME}")
        # Nothing is made for a name refused.
        self.assertEqual(os.listdir(self.folder), [])

    def test_options_that_do_not_go_with_a_learner(self):
        for command, line in (
                (["--learner=Маша", "--learner=Петя"], "option --learner is given twice"),
                (["--learner=Маша", "--journal"], "--learner=Маша and --journal do not go together"),
                (["--journal=j.tsv", "--learner=Маша"],
                 "--journal=j.tsv and --learner=Маша do not go together"),
                (["--learner="], "'--learner=' names no learner: a name is 1 to 64 letters, digits, "
                                 "spaces, - and _, not beginning or ending with a space, and no "
                                 "device's name such as CON"),
                (["--progress=j.tsv", "--learner=Маша"],
                 "--progress=j.tsv and --learner=Маша do not go together"),
                (["--progress", "--learner=Маша", "--csv=learners"],
                 "--learner=Маша and --csv=learners do not go together"),
                (["--learners"], "--learners goes only with --progress"),
                (["--progress", "--learners", "--learner=Маша"],
                 "--learners and --learner=Маша do not go together"),
                (["--progress", "--learners", "--retry"], "--progress and --retry do not go together"),
                (["--progress", "--learners", "--focus"], "--progress and --focus do not go together"),
                (["--progress", "--learners", "--questions=5"],
                 "--progress and --questions=5 do not go together"),
                (["--progress", "--learners", "--learners"], "option --learners is given twice"),
                (["--progress=folder", "--learners"],
                 "--progress=folder and --learners do not go together")):
            with self.subTest(command=command):
                run = self.schet(*command)
                self.assertEqual((run.status, run.out), (2, b""))
                self.assertEqual(run.err.decode(), f"schet: {line}\n{HELP_HINT}")
        self.assertEqual(os.listdir(self.folder), [])

    def test_progress_and_focus_of_a_learner_say_whose_they_are(self):
        run = self.schet("--progress", "--learner=Маша")
        self.assertEqual((run.status, run.err), (0, b""))
        self.assertEqual(run.out.decode(), "Ученик: Маша\n" + NO_JOURNAL_YET)
        self.assertEqual(self.schet("--learner=Маша", stdin="16\n0\n").status, 0)
        run = self.schet("--focus", "--learner=Маша", stdin="16\n0\n")
        self.assertEqual((run.status, run.err), (0, b""))
        run = self.schet("--progress", "--learner=Маша")
        self.assertEqual((run.status, run.err), (0, b""))
        self.assertTrue(run.out.decode().startswith("Ученик: Маша\nОтветов всего: 2, верных: 0%."),
                        run.out.decode())
        # Its tables are the learner's own, as a journal's always were.
        run = self.schet("--progress", "--learner=Маша", "--csv")
        self.assertEqual(run.out.decode().split("\r\n")[0], "date,category,answers,right,"
                                                            "median_seconds")
        # The journal named by the learner's name is the one --journal=FILE reads, line for line.
        path = os.path.join(self.learners, "Маша.tsv")
        self.assertEqual(self.schet(f"--progress={path}").out,
                         run_pipe("", command=[SCHET, "--progress", "--learner=Маша"],
                                  **self.env).out.split(b"\n", 1)[1])

    def test_two_learners_drilling_at_once_keep_their_journals_apart(self):
        drills = {name: subprocess.Popen([SCHET, f"--learner={name}"], stdin=subprocess.PIPE,
                                         stdout=subprocess.DEVNULL, env=environment(**self.env))
                  for name in ("Маша", "Петя")}
        for drill in drills.values():
            drill.stdin.write(b"63\n")
        for _ in range(10):
            for number, drill in enumerate(drills.values(), start=1):
                drill.stdin.write(f"{number}\n".encode() * 100)
                drill.stdin.flush()
        for drill in drills.values():
            drill.stdin.close()
            self.assertEqual(drill.wait(timeout=60), 0)
        for number, name in enumerate(drills, start=1):
            with open(os.path.join(self.learners, name + ".tsv")) as journal:
                self.assertEqual(entries(journal.read()), [number] * 1000, name)


def class_journals(seed):
    """A made-up class: for each learner, the facts of multiplication they know, made fluent by two
    right tries in a second on two days, and the rest of their journal. Returns the journals'
    texts by name, and by name what the view must count of each."""
    chooser = random.Random(seed)
    facts = [(a, b) for a in range(1, 10) for b in range(1, 10)]
    journals, counts = {}, {}
    for name, known_count, others in (("Маша", 40, 7), ("Петя Иванов", 12, 3), ("Zoe", 0, 2),
                                      ("Аня", 81, 0)):
        known = set(chooser.sample(facts, known_count))
        lines = [line(days_ago, a, b, True) for a, b in known for days_ago in (3, 2)]
        unknown = [fact for fact in facts if fact not in known]
        # Tries today of facts not known: right ones slow, wrong ones quick.
        tried = [(fact, chooser.random() < 0.5) for fact in chooser.sample(unknown, others)]
        lines += [line(0, a, b, right, "9.000" if right else "1.000") for (a, b), right in tried]
        # An addition long before the last 14 days.
        if name == "Zoe":
            lines.append(line(20, 3, 4, True, sign="+"))
        chooser.shuffle(lines)
        journals[name] = JOURNAL_HEADER + "".join(lines)
        days = {3, 2} if known else set()
        days |= {0} if tried else set()
        answers = 2 * len(known) + len(tried) + (name == "Zoe")
        right = 2 * len(known) + sum(r for _, r in tried) + (name == "Zoe")
        last = min(days) if days else 20
        counts[name] = {"known": known, "answers": answers, "right": right,
                        "days": len(days), "last": journal_day(last).isoformat(),
                        "added": name == "Zoe"}
    return journals, counts


def table_rows(text):
    """The learners' rows of a class's view: name, answers, right %, days, last day, facts learnt."""
    row = re.compile(r"  (\S.*?) +(\d+) +(\d+%|-) +(\d+) +(\S+) +(\d+) +(\d+) +(\d+) +(\d+)")
    return [row.fullmatch(line).groups() for line in text.split("\n")
            if row.fullmatch(line) and not line.startswith("  Ученик ")]


def map_counts(text, title):
    """The class's map of the category `title`, which may stand beside another: the count of each
    cell, by (a, b)."""
    lines = text.split("\n")
    at = next(number for number, line in enumerate(lines)
              if re.search(f"(^  |   ){re.escape(title)}( |$)", line))
    column = lines[at].index(title)
    counts = {}
    for a in range(1, 10):
        cells = lines[at + 1 + a][column:].split()
        assert cells[0] == str(a), lines[at + 1 + a]
        for b in range(1, 10):
            counts[(a, b)] = int(cells[b])
    return counts


class ClassView(Folder):
    def make_class(self, folder):
        os.makedirs(folder, exist_ok=True)
        journals, counts = class_journals(seed=7)
        for name, text in journals.items():
            with open(os.path.join(folder, name + ".tsv"), "w") as journal:
                journal.write(text)
        return counts

    def test_the_table_the_map_and_the_csvs_count_what_the_journals_hold(self):
        folder = os.path.join(self.folder, "класс")
        counts = self.make_class(folder)
        # The learners' own folder, as --learners reads it, holds the same class.
        self.make_class(self.learners)
        names = sorted(counts, key=lambda name: name.encode())
        for command in ([f"--progress={folder}"], ["--progress", "--learners"]):
            with self.subTest(command=command):
                run = self.schet(*command)
                self.assertEqual((run.status, run.err), (0, b""))
                text = run.out.decode()
                self.assertTrue(text.startswith("Учеников: 4.\n"), text)
                rows = table_rows(text)
                self.assertEqual([row[0] for row in rows], names)
                for name, answers, share, days, last, add, sub, mul, div in rows:
                    c = counts[name]
                    self.assertEqual(
                        (int(answers), share, int(days), last, int(add), int(sub), int(mul),
                         int(div)),
                        (c["answers"], f"{c['right'] * 100 // c['answers']}%", c["days"],
                         c["last"], 0, 0, len(c["known"]), 0), name)
                # Each cell the number of learners who have not learnt its fact.
                self.assertEqual(map_counts(text, "Умножение"),
                                 {(a, b): sum((a, b) not in c["known"] for c in counts.values())
                                  for a in range(1, 10) for b in range(1, 10)})
                # Zoe tried an addition, which none has learnt.
                self.assertEqual(set(map_counts(text, "Сложение 1-10").values()), {4})
                self.assertNotIn("Вычитание", text)
                # The facts most have not learnt: the most a fact of multiplication has, then
                # additions, which all four have not learnt.
                most = re.findall(r"\n  (\d) ([*+]) (\d) = \d+, не выучили: (\d) из 4", text)
                self.assertEqual(len(most), 10)
                self.assertEqual([int(m[3]) for m in most], [4] * 10)

        # The tables for a spreadsheet, each with the byte order mark and the learner first.
        run = self.schet(f"--progress={folder}", "--csv=learners")
        self.assertEqual((run.status, run.err), (0, b""))
        self.assertEqual(run.out.decode(), BYTE_ORDER_MARK + LEARNERS_HEADER + "".join(
            f"{name},{counts[name]['answers']},{counts[name]['right']},{counts[name]['days']},"
            f"{counts[name]['last']},0,0,{len(counts[name]['known'])},0\r\n" for name in names))

        run = self.schet(f"--progress={folder}", "--csv=facts")
        self.assertEqual((run.status, run.err), (0, b""))
        records = run.out.decode().split("\r\n")
        self.assertEqual(records[0], BYTE_ORDER_MARK + "learner,category,question,answer,tries,"
                                                       "right,median_seconds,last_date,streak,"
                                                       "state,due")
        for name in names:
            fluent = {tuple(map(int, r.split(",")[2].split(" * "))) for r in records
                      if r.startswith(name + ",16,") and r.split(",")[9] == "fluent"}
            self.assertEqual(fluent, counts[name]["known"], name)

        run = self.schet(f"--progress={folder}", "--csv")
        self.assertEqual((run.status, run.err), (0, b""))
        records = run.out.decode().split("\r\n")
        self.assertEqual(records[0], BYTE_ORDER_MARK + "learner,date,category,answers,right,"
                                                       "median_seconds")
        self.assertEqual(records[-1], "")
        by_learner = {}
        for record in records[1:-1]:
            name, _, category, answers, right, _ = record.split(",")
            total = by_learner.setdefault(name, [0, 0])
            total[0] += int(answers)
            total[1] += int(right)
        self.assertEqual(list(by_learner), names)
        self.assertEqual(by_learner, {name: [counts[name]["answers"], counts[name]["right"]]
                                      for name in names})

    def test_in_the_consoles_character_set(self):
        folder = os.path.join(self.folder, "class")
        write_class(folder, SMALL_CLASS)
        for lang, codeset, view in (("C", "utf-8", SMALL_CLASS_VIEW),
                                    ("ru_RU.UTF-8", "utf-8", SMALL_CLASS_VIEW),
                                    ("ru_RU.KOI8-R", "koi8-r", SMALL_CLASS_VIEW),
                                    ("ru_RU.CP1251", "cp1251", SMALL_CLASS_VIEW),
                                    ("en_US.UTF-8", "utf-8", SMALL_CLASS_VIEW_ENGLISH)):
            with self.subTest(lang=lang):
                run = run_pipe("", command=[SCHET, f"--progress={folder}"],
                               **dict(self.env, LANG=lang))
                self.assertEqual((run.status, run.err), (0, b""))
                self.assertEqual(run.out, view.encode(codeset))

    def test_a_folder_with_no_journals_and_one_that_is_not_there(self):
        empty = os.path.join(self.folder, "empty")
        os.mkdir(empty)
        with open(os.path.join(empty, "notes.txt"), "w") as notes:
            notes.write("no journal\n")
        # No learner has drilled yet: the learners' folder is not there at all.
        for command in ([f"--progress={empty}"], ["--progress", "--learners"]):
            with self.subTest(command=command):
                run = self.schet(*command)
                self.assertEqual((run.status, run.out.decode(), run.err), (0, NO_JOURNALS, b""))
                run = self.schet(*command, "--csv=learners")
                self.assertEqual((run.status, run.out.decode(), run.err.decode()),
                                 (0, BYTE_ORDER_MARK + LEARNERS_HEADER, NO_JOURNALS))
        self.assertEqual(os.listdir(self.folder), ["empty"])
        # One journal is no class.
        journal = os.path.join(empty, "Маша.tsv")
        with open(journal, "w") as file:
            file.write(JOURNAL_HEADER + line(0, 7, 8, True))
        run = self.schet(f"--progress={journal}", "--csv=learners")
        self.assertEqual((run.status, run.out), (2, b""))
        self.assertEqual(run.err.decode(),
                         "schet: --csv=learners is a class's table: give --progress=FOLDER or "
                         f"--learners\n{HELP_HINT}")

    def test_passes_over_what_is_no_journal_to_read_and_writes_nothing(self):
        folder = os.path.join(self.folder, "class")
        counts = self.make_class(folder)
        os.chmod(self.folder, 0o755)
        os.chmod(folder, 0o755)
        for name in counts:
            os.chmod(os.path.join(folder, name + ".tsv"), 0o644)
        outside = os.path.join(self.folder, "outside.tsv")
        with open(outside, "w") as file:
            file.write(JOURNAL_HEADER + line(0, 7, 8, True))
        os.symlink(outside, os.path.join(folder, "link.tsv"))
        os.mkfifo(os.path.join(folder, "fifo.tsv"))
        os.mkdir(os.path.join(folder, "sub.tsv"))
        # A journal that nobody may read, its owner and the superuser's drill not, as the drill is
        # then run as another user.
        locked = os.path.join(folder, "locked.tsv")
        with open(locked, "w") as file:
            file.write(JOURNAL_HEADER + line(0, 7, 8, True))
        os.chmod(locked, 0)
        # A name that is no learner's, with a line that is no journal's: shown, with its count.
        with open(os.path.join(folder, "Иванов, Петя.tsv"), "w") as file:
            file.write(JOURNAL_HEADER + "no line of a journal\n" + line(0, 2, 3, True))
        def times():
            return {name: os.lstat(os.path.join(folder, name)).st_mtime_ns
                    for name in os.listdir(folder)}

        before = times()
        as_other = None
        if os.geteuid() == 0:
            schet = os.path.join(self.folder, "schet")
            shutil.copy(SCHET, schet)

            def as_other():
                os.setgroups([])
                os.setgid(NOBODY)
                os.setuid(NOBODY)
        else:
            schet = SCHET
        run = run_pipe("", command=[schet, f"--progress={folder}"], before=as_other, **self.env)
        skipped = {
            "fifo.tsv": "not a regular file",
            "link.tsv": "a link, not followed",
            "locked.tsv": "Permission denied",
            "sub.tsv": "Is a directory",
        }
        self.assertEqual(run.status, 0, run.err)
        self.assertEqual(run.err.decode(), "".join(
            f"schet: journal {folder}/{name}: {cause}, passed over\n"
            for name, cause in sorted(skipped.items(), key=lambda item: item[0].encode())))
        text = run.out.decode()
        self.assertTrue(text.startswith("Учеников: 5.\n"), text)
        self.assertIn("\n  Иванов, Петя ", text)
        self.assertTrue(text.endswith("\nНе удалось прочитать строк журнала ученика Иванов, Петя: "
                                      "1.\n"), text)
        # Nothing in the folder was written, locked or made.
        self.assertEqual(times(), before)
        self.assertTrue(stat.S_ISFIFO(os.lstat(os.path.join(folder, "fifo.tsv")).st_mode))


if __name__ == "__main__":
    unittest.main()
