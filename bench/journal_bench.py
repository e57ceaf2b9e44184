"""The journal at full size: schet --progress, and --progress --csv, against an awk script that
counts the same journal by category, day and missed question (bench/journal_counts.awk), and the
start of schet --focus, which reads the journal before its menu.

The journal is made once, in the build folder: ten years of 1220 answers a day, 4.45 million
answers in some 217 MB, every category alike, 85 % of them right. Each command runs through
measure_process, alternately, and the medians are compared with the goals: --progress in at most
half of awk's time, and in at most 32 MB whatever the journal's length; --focus started, up to
its menu, in no longer than --progress takes.

Then hostile journals, each made once at two lengths, the second twice the first: every answer of
a different time, counting down (one and two million lines) and counting up (five and ten million
lines), and one line for each date of the calendar (from the year 1 to the year 5000, and to the
year 9999). Every command that reads a journal (--progress, --csv, --csv=facts and the start of
--focus) must take at most 32 MB on each, and at most 2.6 times as long on the longer as on the
shorter, as time that grows in proportion with the length does (twice, and some room for the
machine's noise), where time that grew with its square would take four times: the processor's
time of the best of five runs, which the machine's other work changes less.

Last, classes: a class of 30 learners of 2,000 answers each, and a school of 1,000 learners who
share the 4.45 million answers of the journal above, 4,450 each, every learner's journal a file of
one folder. --progress=FOLDER must show the school in at most 1.2 times the time --progress takes
on the one journal of the same answers, and take at most 32 MB and 64 KB a learner. Exits 1 when
a goal is missed.
"""

import argparse
import datetime
import os
import random
import statistics
import subprocess
import sys

ANSWERS = 4_450_000
PER_DAY = 1220
TIME_GOAL = 0.5
MEMORY_GOAL_KB = 32 * 1024
LINEAR_GOAL = 2.6
# The runs of each command on a hostile journal, of which the least processor time counts: on a
# shared virtual machine one run in two or three of the same command can take half as long again,
# and with the best of three, a tenth of a second's run missed the goal now and then.
HOSTILE_RUNS = 5
SCHOOL_TIME_GOAL = 1.2
LEARNER_MEMORY_KB = 64
HEADER = "time\tcategory\tquestion\tanswer\tgiven\tright\tseconds\n"


def question(rng):
    """A random question as the drill asks it: its category, its text and its right answer."""
    code = rng.choice((1, 2, 4, 8, 16, 32))
    low, high = {4: (10, 98), 8: (1, 99)}.get(code, (1, 9))
    a, b = rng.randint(low, high), rng.randint(low, high)
    if code in (1, 4):
        return code, f"{a} + {b}", a + b
    if code in (2, 8):
        return code, f"{a + b} - {b}", a
    if code == 16:
        return code, f"{a} * {b}", a * b
    return code, f"{a * b} / {b}", a


def make_journal(path):
    """Writes the journal to `path`, unless it is there already."""
    if os.path.exists(path) and os.path.getsize(path) > 200_000_000:
        return
    rng = random.Random(1)
    start = datetime.date(2016, 1, 1)
    with open(path + ".part", "w") as journal:
        journal.write("time\tcategory\tquestion\tanswer\tgiven\tright\tseconds\n")
        lines = []
        for i in range(ANSWERS):
            date = start + datetime.timedelta(days=i // PER_DAY)
            clock = 8 * 3600 + (i % PER_DAY) * 30
            code, text, answer = question(rng)
            right = rng.random() < 0.85
            given = answer if right else answer + rng.choice((-1, 1, 2, 10))
            milliseconds = rng.randint(300, 12000)
            lines.append(f"{date.isoformat()}T{clock // 3600:02d}:{clock // 60 % 60:02d}:"
                         f"{clock % 60:02d}+03:00\t{code}\t{text}\t{answer}\t{given}\t{int(right)}"
                         f"\t{milliseconds // 1000}.{milliseconds % 1000:03d}\n")
            if len(lines) == 10000:
                journal.write("".join(lines))
                lines = []
        journal.write("".join(lines))
    os.replace(path + ".part", path)


def seconds_down(count):
    """The lines of `count` answers of 7 * 8, each of a different time, counting down."""
    for i in range(count):
        yield f"2026-12-15T09:12:03+03:00\t16\t7 * 8\t56\t56\t1\t{count - i}.000\n"


def seconds_up(count):
    """The lines of `count` answers of 7 * 8, each of a different time, counting up."""
    for i in range(count):
        yield f"2026-12-15T09:12:03+03:00\t16\t7 * 8\t56\t56\t1\t{i}.000\n"


def one_a_date(last_year):
    """A line for each date from the year 1 to the end of `last_year`."""
    date, day = datetime.date(1, 1, 1), datetime.timedelta(days=1)
    while date.year <= last_year:
        yield f"{date.isoformat()}T09:00:00+00:00\t16\t7 * 8\t56\t56\t1\t1.000\n"
        if date == datetime.date.max:
            break
        date += day


# The hostile journals: a name, and the lines of its shorter and of its longer journal.
HOSTILE = [
    ("times counting down", lambda: seconds_down(1_000_000), lambda: seconds_down(2_000_000)),
    ("times counting up", lambda: seconds_up(5_000_000), lambda: seconds_up(10_000_000)),
    ("a line a date", lambda: one_a_date(5000), lambda: one_a_date(9999)),
]


def make_hostile(path, lines):
    """Writes a journal of `lines` to `path`, unless it is there already."""
    if os.path.exists(path):
        return
    with open(path + ".part", "w") as journal:
        journal.write(HEADER)
        block = []
        for line in lines:
            block.append(line)
            if len(block) == 100_000:
                journal.write("".join(block))
                block = []
        journal.write("".join(block))
    os.replace(path + ".part", path)


def hostile_goals(schet, helper, folder):
    """Runs every command that reads a journal on each hostile journal; returns whether every goal
    is met."""
    os.makedirs(folder, exist_ok=True)
    ok = True
    for name, shorter, longer in HOSTILE:
        stem = os.path.join(folder, name.replace(" ", "-"))
        paths = [stem + "-1.tsv", stem + "-2.tsv"]
        for path, lines in zip(paths, (shorter(), longer())):
            make_hostile(path, lines)
        sizes = [os.path.getsize(path) for path in paths]
        print(f"{name}: {sizes[0] / 1e6:.0f} MB and {sizes[1] / 1e6:.0f} MB")
        for label, options in (("--progress", []), ("--csv", ["--csv"]),
                               ("--csv=facts", ["--csv=facts"]), ("--focus", None)):
            runs = []
            for path in paths:
                command = ([schet, f"--progress={path}", *options] if options is not None
                           else [schet, "--focus", f"--journal={path}"])
                runs.append(min(measure(helper, command, cpu=True) for _ in range(HOSTILE_RUNS)))
            ratio = runs[1][0] / max(runs[0][0], 1e-3)
            memory = max(kilobytes for _, kilobytes in runs)
            goal = ratio <= LINEAR_GOAL and memory <= MEMORY_GOAL_KB
            ok &= goal
            print(f"  {label:<12} {runs[0][0]:6.2f} s and {runs[1][0]:6.2f} s, ratio {ratio:4.2f};"
                  f" peak memory {memory:6d} KB  goals <= {LINEAR_GOAL}, <= {MEMORY_GOAL_KB} KB:"
                  f" {'met' if goal else 'MISSED'}")
    return ok


def make_class(folder, learners, lines_of):
    """Makes `folder` a class of `learners`, each a journal "learner-N.tsv" of the lines that
    `lines_of(n)` gives, unless it is there already."""
    if os.path.exists(folder):
        return
    os.makedirs(folder + ".part")
    for n in range(learners):
        with open(os.path.join(folder + ".part", f"learner-{n:04d}.tsv"), "w") as journal:
            journal.write(HEADER)
            journal.writelines(lines_of(n))
    os.replace(folder + ".part", folder)


def class_goals(schet, helper, journal, folder, rounds):
    """Shows a class and a school with --progress=FOLDER, and compares the school with --progress
    on `journal`, whose answers its learners share; returns whether every goal is met."""
    with open(journal) as text:
        lines = text.readlines()[1:]
    per_learner = len(lines) // 1000
    school = os.path.join(folder, "school")
    make_class(school, 1000, lambda n: lines[n * per_learner:(n + 1) * per_learner])
    small = os.path.join(folder, "class")
    make_class(small, 30, lambda n: lines[n * 2000:(n + 1) * 2000])
    del lines

    commands = {
        "one journal": [schet, f"--progress={journal}"],
        "school": [schet, f"--progress={school}"],
        "class": [schet, f"--progress={small}"],
    }
    runs = {name: [] for name in commands}
    for _ in range(rounds):
        for name, command in commands.items():
            runs[name].append(measure(helper, command))
    seconds = {name: statistics.median(r[0] for r in runs[name]) for name in runs}
    memory = {name: max(r[1] for r in runs[name]) for name in runs}
    ratio = seconds["school"] / seconds["one journal"]
    ok = ratio <= SCHOOL_TIME_GOAL
    print(f"school of 1000 learners, {per_learner} answers each: {seconds['school']:6.2f} s, "
          f"--progress on their one journal {seconds['one journal']:6.2f} s, ratio {ratio:4.2f}"
          f"  goal <= {SCHOOL_TIME_GOAL}: {'met' if ok else 'MISSED'}")
    for name, learners in (("school", 1000), ("class", 30)):
        goal = MEMORY_GOAL_KB + LEARNER_MEMORY_KB * learners
        memory_ok = memory[name] <= goal
        ok &= memory_ok
        print(f"{name:<6} of {learners:4d} learners: {seconds[name]:6.2f} s, peak memory "
              f"{memory[name]:6d} KB  goal <= {goal} KB: {'met' if memory_ok else 'MISSED'}")
    return ok


def measure(helper, command, cpu=False):
    """Returns (seconds, peak resident kilobytes) of one run of `command`: the seconds it took, or
    with `cpu` the processor's seconds it took, which other work on the machine changes less."""
    done = subprocess.run([helper, "/dev/null"] + command, capture_output=True, text=True,
                          env={"LANG": "C.UTF-8", "PATH": "/usr/bin:/bin"}, check=False)
    if done.returncode != 0:
        sys.exit(f"{command} failed with status {done.returncode}: {done.stderr}")
    nanoseconds, kilobytes, cpu_nanoseconds = done.stdout.split()
    return int(cpu_nanoseconds if cpu else nanoseconds) / 1e9, int(kilobytes)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("schet", help="the release binary")
    parser.add_argument("measure_process", help="the measuring helper built beside it")
    parser.add_argument("--journal", help="where the journal is made, once",
                        default=os.path.join("build-bench", "journal.tsv"))
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()

    make_journal(args.journal)
    schet = os.path.abspath(args.schet)
    commands = {
        "--progress": [schet, f"--progress={args.journal}"],
        "--progress --csv": [schet, f"--progress={args.journal}", "--csv"],
        "awk": ["/usr/bin/awk", "-f", os.path.join(os.path.dirname(__file__), "journal_counts.awk"),
                args.journal],
        # No input: the menu ends at once, after the journal is read.
        "--focus": [schet, "--focus", f"--journal={args.journal}"],
    }
    runs = {name: [] for name in commands}
    for _ in range(args.rounds):
        for name, command in commands.items():
            runs[name].append(measure(os.path.abspath(args.measure_process), command))
    seconds = {name: statistics.median(r[0] for r in runs[name]) for name in runs}
    memory = {name: max(r[1] for r in runs[name]) for name in runs}
    size = os.path.getsize(args.journal)
    print(f"journal of {ANSWERS} answers, {size / 1e6:.0f} MB; medians of {args.rounds} runs")
    ok = True
    for name in ("--progress", "--progress --csv"):
        ratio = seconds[name] / seconds["awk"]
        time_ok = ratio <= TIME_GOAL
        memory_ok = memory[name] <= MEMORY_GOAL_KB
        ok &= time_ok and memory_ok
        print(f"{name:<16} {seconds[name]:6.2f} s  awk {seconds['awk']:6.2f} s  ratio {ratio:4.2f}"
              f"  goal <= {TIME_GOAL:.2f}: {'met' if time_ok else 'MISSED'}")
        print(f"{name:<16} peak memory {memory[name]:6d} KB (awk {memory['awk']} KB)"
              f"  goal <= {MEMORY_GOAL_KB} KB: {'met' if memory_ok else 'MISSED'}")
    focus_ok = seconds["--focus"] <= seconds["--progress"]
    ok &= focus_ok
    print(f"{'--focus':<16} {seconds['--focus']:6.2f} s to its menu, --progress "
          f"{seconds['--progress']:6.2f} s  goal: no longer: {'met' if focus_ok else 'MISSED'};"
          f" peak memory {memory['--focus']} KB")
    ok &= hostile_goals(schet, os.path.abspath(args.measure_process),
                        os.path.join(os.path.dirname(args.journal), "hostile"))
    ok &= class_goals(schet, os.path.abspath(args.measure_process), args.journal,
                      os.path.dirname(args.journal), args.rounds)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
