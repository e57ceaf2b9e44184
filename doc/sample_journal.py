#!/usr/bin/env python3
"""Writes to standard output the journal of a made-up learner over a week of practice, for the
picture of `schet --progress` in the README: multiplication and division every day, small sums now
and then, more answers right from day to day, and a few facts that keep being missed."""

import random

HEADER = "time\tcategory\tquestion\tanswer\tgiven\tright\tseconds\n"
HARD = [(7, 8), (6, 7), (8, 9), (6, 8)]


def main():
    rng = random.Random(2026)
    lines = [HEADER]
    for day in range(7):
        share = 0.62 + day * 0.05
        for n in range(30 + 5 * day):
            category = rng.choice([16, 16, 32, 1])
            a, b = rng.choice(HARD) if rng.random() < 0.3 else (rng.randint(1, 9), rng.randint(1, 9))
            if category == 16:
                question, answer = f"{a} * {b}", a * b
            elif category == 32:
                question, answer = f"{a * b} / {b}", a
            else:
                question, answer = f"{a} + {b}", a + b
            right = rng.random() < share and (a, b) not in HARD[:2] or rng.random() < 0.2
            given = answer if right else answer + rng.choice([-1, 1, 10])
            seconds = max(1, int(rng.gauss(6 - day * 0.5, 2)))
            time = f"2026-12-{8 + day:02d}T{17 + n // 40:02d}:{(n * 13) % 60:02d}:{n % 60:02d}+03:00"
            lines.append(f"{time}\t{category}\t{question}\t{answer}\t{given}\t{int(right)}\t"
                         f"{seconds}\n")
    print("".join(lines), end="")


if __name__ == "__main__":
    main()
