#!/usr/bin/env python3
"""Writes the journals of a made-up class into the folder given, one NAME.tsv a learner, for the
pictures of `schet --progress=FOLDER` in the README: eight learners who practise the
multiplication table and division over the last two weeks, some most days and some seldom, each
of them learning the small facts first, and the whole class slow on the same hard ones."""

import datetime
import os
import random
import sys

HEADER = "time\tcategory\tquestion\tanswer\tgiven\tright\tseconds\n"
HARD = {(6, 7), (7, 6), (7, 8), (8, 7), (6, 8), (8, 6), (8, 9), (9, 8), (7, 9), (9, 7)}
# Each learner: their name, the days of the last 14 they practised on (0 is today), and how far
# they have come: the largest number of the facts they have learnt.
LEARNERS = [
    ("Аня", range(0, 14), 9),
    ("Борис", range(0, 14, 2), 7),
    ("Вика", range(1, 14, 3), 5),
    ("Гоша", range(0, 14), 8),
    ("Даша", range(2, 14), 9),
    ("Егор", (5, 9, 12), 4),
    ("Маша Петрова", range(0, 14), 8),
    ("Петя Иванов", range(0, 10), 6),
]


def journal(rng, days, reach, today):
    """The journal's text of a learner who practised on `days` and has learnt the facts of numbers
    up to `reach`, as of `today`."""
    lines = [HEADER]
    for days_ago in sorted(days, reverse=True):
        date = today - datetime.timedelta(days=days_ago)
        for n in range(40):
            category = rng.choice([16, 16, 32])
            a, b = rng.randint(1, 9), rng.randint(1, 9)
            known = max(a, b) <= reach and (a, b) not in HARD
            right = rng.random() < (0.97 if known else 0.6)
            seconds = rng.uniform(0.8, 2.5) if known else rng.uniform(2.0, 8.0)
            if category == 16:
                question, answer = f"{a} * {b}", a * b
            else:
                question, answer = f"{a * b} / {b}", a
            given = answer if right else answer + rng.choice([-1, 1, 10])
            time = f"{date.isoformat()}T{16 + n // 60:02d}:{n % 60:02d}:{(n * 7) % 60:02d}+03:00"
            lines.append(f"{time}\t{category}\t{question}\t{answer}\t{given}\t{int(right)}\t"
                         f"{seconds:.3f}\n")
    return "".join(lines)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(2026)
    today = datetime.date.today()
    for name, days, reach in LEARNERS:
        with open(os.path.join(folder, name + ".tsv"), "w", encoding="utf-8") as file:
            file.write(journal(rng, days, reach, today))


if __name__ == "__main__":
    main()
