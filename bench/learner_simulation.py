#!/usr/bin/env python3
"""Simulated learners drilling the multiplication table with the real schet, day after day.

A benchmark, not a test: it reports what it measures, whatever that is. Each simulated learner
keeps a memory of the 81 facts 1..9 x 1..9 by one of two published models of memory: the
activation model of Pavlik & Anderson (2005), and FSRS-6, the Free Spaced Repetition Scheduler's
model with its default weights (each presentation a review: a miss Again, a right answer Good),
its recall probability turned into answer times through the first model's link. Once a
simulated day the program runs on a pseudo-terminal, category 16 (the multiplication table), for
N answers (--questions=N); the driver reads each question, lets the learner recall it or miss
it, and types what the learner would at once. The program thus sees answers that take no time,
so after the session the driver writes the learner's simulated answer times into the `seconds`
field of the journal lines the session added; before the next session it moves every date in
the journal so that the last session was yesterday. Within a session --focus thus judges every
right answer as fast: with 20 answers a day that changes none of its draws (no question is
asked twice within 20), with 40 a day it can.

Learners: none (every fact met twice in one lesson a month ago), easy (the easy facts, a factor
of 1, 2 or 5 or a square, practised for half a year; the hard ones never met), and tables (as
none, but drilling --tables=2-5 on days 1-14 and --tables=6-9 on days 15-28, in every mode).
Measured, for each model: the share of the facts the learner would recall a week after the
last session (the recall probability averaged over the facts), of all 81 and of the 30 hard
ones, and for the learner tables of the facts of tables 2-5 and of 6-9 (a or b among them), for
7, 14 and 28 days, 20 and 40 answers a day and three modes of the program:
    plain   schet --journal=J --questions=N
    retry   schet --retry --journal=J --questions=N
    focus   schet --focus --journal=J --questions=N
Goals, in each model (exit 1 when one is missed): 1. focus never below plain on any row and
measure, within the spread (missed when the 95 % interval of focus - plain is all below 0);
2. for the learner easy after 14 days, the hard facts' share under focus at least 1.3 x plain's,
or, where plain's share is above 50 %, focus's share forgotten at most 0.7 x plain's.

    python3 bench/learner_simulation.py [SCHET]        # both models, all learners: 4 minutes
    python3 bench/learner_simulation.py --quick        # 7 and 14 days, 3 seeds: under a minute
    python3 bench/learner_simulation.py --model fsrs   # one model (pa, fsrs or pa,fsrs)
    python3 bench/learner_simulation.py --seeds 16     # a smaller spread, twice the time

SCHET is the program (default: $SCHET, else build/schet); the learner tables needs a program
that takes --tables (leave it out with --learners none,easy). Times are on 2 cores. Only the
Python standard library. The program seeds its questions from the clock's second, so no two
runs of one row (model, learner, answers a day, mode) may begin a session within the same
second: a run takes at least seeds x longest days seconds, whatever the machine, and on 2 cores
that bound is what it takes (224 s by default), so one model alone or fewer learners save little.
"""

import argparse
import datetime
import math
import multiprocessing
import os
import random
import re
import select
import statistics
import subprocess
import sys
import tempfile
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------------------------------------
# The first memory model: Pavlik, P. I., & Anderson, J. R. (2005). Practice and forgetting effects
# on vocabulary memory: an activation-based model of the spacing effect. Cognitive Science, 29(4),
# 559-586. doi:10.1207/s15516709cog0000_14
#
# Each presentation of a fact lays down a trace that decays as a power of its age:
#     m = ln( sum_i t_i ^ (-d_i) )               activation; t_i: age of trace i, in seconds
#     d_i = c * e^(m_{i-1}) + a                  decay set by the activation when laid down
#                                                (the first trace decays by a): practice while
#                                                the fact is still active decays fast, which is
#                                                the spacing effect
#     p = 1 / (1 + e^((tau - m) / s))            probability of recall
#     latency = F * e^(-m) + fixed time          time of a right answer
# Time between sessions counts h times as much as time within one ("psychological time").
#
# Where the values come from:
#   a = 0.177, c = 0.217   the paper's decay intercept and scale; confirmed by ACT-R's
#       extras/spacing-effect/spacing-effect.lisp (Dan Bothell, CMU), whose test of the paper's
#       example (:se-intercept 0.177 :se-scale .217) expects the decays and activation that
#       check_model() below reproduces; an independent Python implementation uses the same.
#   tau = -0.7, s = 0.25   as that independent implementation gives them. The paper's own
#       three-decimal values (tau = -0.704, s = 0.255, as remembered) could NOT be confirmed.
#   h = 0.025   the paper's scaling of time between sessions, as remembered; could NOT be
#       confirmed from a source at hand. It matters a lot (a week away counts as 4.2 hours of
#       practice time); --h changes it.
#   F = 2.0 s, fixed time = 1.0 s   the paper fits both to its own task (typing the English of
#       a Japanese word); its values could NOT be confirmed. Chosen here for a typed product
#       ("7 * 8 = ", two digits, Enter): a right answer within 3 s then needs m > 0 (p > 0.94).
#   A miss takes the time retrieval takes to fail at the threshold, F * e^(-tau) + fixed time.
#   Each retrieval draws its activation as m plus logistic noise of scale s (the noise that
#       gives p its logistic form, as in ACT-R): recalled when the draw exceeds tau, and a right
#       answer's latency follows from the draw, so answers to one fact vary in time.
# ---------------------------------------------------------------------------------------------

MODEL = {"a": 0.177, "c": 0.217, "tau": -0.7, "s": 0.25, "h": 0.025, "F": 2.0, "fixed": 1.0}
MIN_AGE = 0.05      # the least age of a trace, as in ACT-R, so that m stays finite
DAY = 86400.0
FLUENT_SECONDS = 3.0  # the program's fluency time T unless --fluent sets another


def activation(traces, now):
    """m at the psychological time `now` from the traces [(time laid down, decay)]."""
    total = sum(max(now - laid, MIN_AGE) ** -decay for laid, decay in traces)
    return math.log(total) if total > 0.0 else -math.inf


def add_trace(traces, now, model):
    m = activation(traces, now)
    traces.append((now, model["a"] if m == -math.inf else model["c"] * math.exp(m) + model["a"]))


def recall_probability(m, model):
    z = (model["tau"] - m) / model["s"]
    return 0.0 if z > 700 else 1.0 / (1.0 + math.exp(z))


def check_model():
    """The paper's worked example as ACT-R tests it: presentations at 0, 126, 252 and 4844 s,
    activation at 5877 s. Returns the decays and m computed, and whether they are as expected."""
    traces = []
    for t in (0.0, 126.0, 252.0, 4844.0):
        add_trace(traces, t, MODEL)
    decays, m = [d for _, d in traces], activation(traces, 5877.0)
    expected = [0.177, 0.26919220, 0.31757548, 0.26249582]
    agree = all(abs(x - y) < 1e-5 for x, y in zip(decays, expected)) and \
        abs(m - -0.61873615) < 1e-5
    return decays, m, agree


# ---------------------------------------------------------------------------------------------
# The second memory model: FSRS-6, the Free Spaced Repetition Scheduler of open-spaced-repetition
# (Jarrett Ye et al.; its memory model descends from Ye, Su & Cao (2022), A Stochastic Shortest
# Path Algorithm for Optimizing Spaced Repetition Scheduling, KDD '22, doi:10.1145/3534678.3539081).
# A fact's memory is its stability S (the days until recall falls to 90 %) and difficulty D
# (1..10); each review is graded G: 1 Again, 2 Hard, 3 Good, 4 Easy. With time t in days:
#     R(t, S) = (1 + FACTOR * t / S) ^ DECAY,  DECAY = -w20,  FACTOR = 0.9 ^ (1 / DECAY) - 1
#                                                (so R(S, S) = 0.9)
#     first review:  S = w[G-1],  D = w4 - e^(w5 (G - 1)) + 1
#     a later day:   G >= 2:  S' = S (1 + e^w8 (11 - D) S^-w9 (e^(w10 (1 - R)) - 1) hard easy)
#                             hard = w15 if G = 2, easy = w16 if G = 4, else 1
#                    G = 1:   S' = min(w11 D^-w12 ((S + 1)^w13 - 1) e^(w14 (1 - R)),
#                                      S / e^(w17 w18))
#     the same day:  S' = S e^(w17 (G - 3 + w18)) S^-w19, at least S when G >= 3
#     every review:  D' = w7 D0(4) + (1 - w7) (D - w6 (G - 3) (10 - D) / 9), within 1..10
#     S stays at least 0.001 days.
#
# Where the formulas and values come from:
#   The formulas as implemented by open-spaced-repetition's own libraries: fsrs-rs (the Rust
#       crate fsrs 6.x, src/model_v6.rs) and py-fsrs 6 (fsrs/scheduler.py); both agree on every
#       formula above, and py-fsrs's ALGORITHM.md gives the same for FSRS-5 (w19 = 0, DECAY =
#       -0.5). The FSRS-6 section of the project's wiki page "The Algorithm" was NOT at hand.
#       The two libraries differ on one point that does not matter here: fsrs-rs's batched code
#       keeps a same-day Hard from lowering S, py-fsrs only Good and Easy (this program grades
#       only Again and Good).
#   The weights w0..w20: FSRS-6's defaults, DEFAULT_PARAMETERS of py-fsrs 6 and
#       FSRS6_DEFAULT_PARAMETERS of fsrs-rs (src/inference_v6.rs), the same 21 numbers in both.
#   check_fsrs() reproduces the expected values of fsrs-rs's unit tests of its FSRS-6 model
#       (forgetting curve, next difficulty, stability after a recall, after a lapse and after a
#       same-day review, and two reviews a day apart), to the 32-bit precision they are given in.
#
# How it is used here (this program's own choices, not FSRS's):
#   Time is real time in days: no psychological-time scaling like h.
#   A miss is Again (1), a right answer Good (3), whatever its time.
#   A review on the same day as the fact's last one uses the same-day formula; days begin at the
#       hour of the daily session, so all of a session's answers are one day and the next
#       session is the next day (py-fsrs counts 24 hours since the last review, fsrs-rs rounds
#       the days; both agree with this for reviews a session apart and within one).
#   R is taken at the real time since the last review, also within a day (both libraries would
#       round a same-day interval to 0 days, R = 1, and no answer would ever be missed twice in
#       a session); a fact never reviewed has R = 0.
#   Recall and latency go through the first model's link, with its tau, s, F and fixed time: the
#       strength m = tau + s ln(R / (1 - R)) is drawn with the same logistic noise, so a fact is
#       recalled with probability R exactly, and a right answer takes F e^(-draw) + fixed time
#       (within 3 s when m > 0, R > 0.94, as in the first model); a miss takes F e^(-tau) + fixed.
#   The presentations before the first drill (LEARNERS) are reviews too, each graded as the
#       learner most likely answered it: Good where R >= 0.5 at that moment, else Again (the
#       first meeting with a fact is always Again: it is told, not recalled).
# ---------------------------------------------------------------------------------------------

FSRS_W = (0.212, 1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001, 1.8722, 0.1666, 0.796,
          1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542)
FSRS_MIN_STABILITY = 0.001
AGAIN, HARD, GOOD, EASY = 1, 2, 3, 4


def fsrs_decay_factor(w):
    decay = -w[20]
    return decay, 0.9 ** (1.0 / decay) - 1.0


def fsrs_retrievability(days, stability, w):
    decay, factor = fsrs_decay_factor(w)
    return (1.0 + factor * max(days, 0.0) / stability) ** decay


def fsrs_initial_difficulty(grade, w):
    return w[4] - math.exp(w[5] * (grade - 1)) + 1.0


def fsrs_next_difficulty(difficulty, grade, w):
    damped = difficulty - w[6] * (grade - 3) * (10.0 - difficulty) / 9.0
    return min(max(w[7] * fsrs_initial_difficulty(EASY, w) + (1.0 - w[7]) * damped, 1.0), 10.0)


def fsrs_next_stability(stability, difficulty, r, grade, w):
    """After a review on a later day than the last one, at retrievability r."""
    if grade == AGAIN:
        lapse = w[11] * difficulty ** -w[12] * ((stability + 1.0) ** w[13] - 1.0) * \
            math.exp(w[14] * (1.0 - r))
        new = min(lapse, stability / math.exp(w[17] * w[18]))
    else:
        bonus = (w[15] if grade == HARD else 1.0) * (w[16] if grade == EASY else 1.0)
        new = stability * (1.0 + math.exp(w[8]) * (11.0 - difficulty) * stability ** -w[9] *
                           (math.exp(w[10] * (1.0 - r)) - 1.0) * bonus)
    return max(new, FSRS_MIN_STABILITY)


def fsrs_same_day_stability(stability, grade, w):
    increase = math.exp(w[17] * (grade - 3 + w[18])) * stability ** -w[19]
    if grade >= GOOD:
        increase = max(increase, 1.0)
    return max(stability * increase, FSRS_MIN_STABILITY)


def fsrs_review(state, grade, days, same_day, w):
    """The memory (S, D) after a review graded `grade`, `days` after the last one; `state` is
    None for a fact never reviewed."""
    if state is None:
        return (max(w[grade - 1], FSRS_MIN_STABILITY),
                min(max(fsrs_initial_difficulty(grade, w), 1.0), 10.0))
    stability, difficulty = state
    if same_day:
        stability = fsrs_same_day_stability(stability, grade, w)
    else:
        stability = fsrs_next_stability(stability, difficulty,
                                        fsrs_retrievability(days, stability, w), grade, w)
    return stability, fsrs_next_difficulty(difficulty, grade, w)


def check_fsrs(w=FSRS_W):
    """The expected values of fsrs-rs's unit tests of its FSRS-6 model with the default
    weights. Returns [(what, agrees)]."""
    def close(got, expected):
        return all(abs(g - e) <= 1e-4 * max(1.0, abs(e)) for g, e in zip(got, expected))
    checks = []
    got = [fsrs_retrievability(t, s, w) for t, s in zip(range(6), (1, 2, 3, 4, 4, 2))]
    checks.append(("forgetting curve", close(got, [1.0, 0.9403443, 0.9253786, 0.9185229, 0.9,
                                                   0.8261359])))
    checks.append(("R(S, S) = 0.9", all(abs(fsrs_retrievability(s, s, w) - 0.9) < 1e-12
                                         for s in (0.1, 1.0, 7.0, 365.0))))
    got = [fsrs_next_difficulty(5.0, g, w) for g in (AGAIN, HARD, GOOD, EASY)]
    checks.append(("difficulty", close(got, [8.341763, 6.6659956, 4.990228, 3.3144615])))
    got = [fsrs_next_stability(5.0, d, r, g, w) for d, r, g in
           zip((1.0, 2.0, 3.0, 4.0), (0.9, 0.8, 0.7, 0.6), (AGAIN, HARD, GOOD, EASY))]
    checks.append(("stability after a lapse and a recall",
                   close(got, [1.0525396, 28.226582, 58.656002, 127.226685])))
    got = [fsrs_same_day_stability(5.0, g, w) for g in (AGAIN, GOOD, EASY)]
    checks.append(("same-day stability", close(got, [1.596818, 5.0, 8.12961])))
    got = []
    for first, days in zip((AGAIN, HARD, GOOD, EASY, AGAIN, HARD), (1, 1, 1, 1, 2, 2)):
        state = fsrs_review(fsrs_review(None, first, 0, False, w), first, days, False, w)
        got.append(state)
    checks.append(("two reviews a day or two apart",
                   close([s for s, _ in got], [0.10088589, 3.2494123, 7.3153, 18.014914,
                                                0.112798266, 4.4694576]) and
                   close([d for _, d in got], [8.806304, 6.7404594, 2.1112142, 1.0, 8.806304,
                                                6.7404594])))
    return checks


# ---------------------------------------------------------------------------------------------
# The facts and the learners.
# ---------------------------------------------------------------------------------------------

FACTS = [(x, y) for x in range(1, 10) for y in range(1, 10)]   # "7 * 8" and "8 * 7" are two


def is_easy(fact):
    """A factor of 1, 2 or 5, or a square."""
    x, y = fact
    return x in (1, 2, 5) or y in (1, 2, 5) or x == y


def in_tables(fact, tables):
    """Whether `fact` belongs to one of the multiplication tables lo..hi, as --tables=lo-hi
    selects: a or b among them."""
    lo, hi = tables
    return lo <= fact[0] <= hi or lo <= fact[1] <= hi


EASY_FACTS = [f for f in FACTS if is_easy(f)]
HARD_FACTS = [f for f in FACTS if not is_easy(f)]               # 30 of the 81
FACTS_2_5 = [f for f in FACTS if in_tables(f, (2, 5))]          # 56 of the 81
FACTS_6_9 = [f for f in FACTS if in_tables(f, (6, 9))]          # 56 of the 81

# What a learner knows before the first drill, as earlier sessions of practice: (days before the
# first drill, presentations a minute apart in that session), for the easy and the hard facts.
#   none    every fact met twice in one lesson a month ago and never since (the first model:
#           p = 0.02 on day 1).
#   easy    the easy facts practised twice every second day for half a year, up to two days ago
#           (the first model: p = 0.98 on day 1, answered in about 2.5 s); the hard facts never
#           met.
#   tables  as none, but it drills some tables only (TABLES).
LEARNERS = {
    "none": {"easy": [(30, 2)], "hard": [(30, 2)]},
    "easy": {"easy": [(d, 2) for d in range(180, 0, -2)], "hard": []},
    "tables": {"easy": [(30, 2)], "hard": [(30, 2)]},
}
# The learners who drill some tables only: (first day, (lo, hi)) runs the program with
# --tables=lo-hi from that day on. tables: 2-5 on days 1-14, 6-9 on days 15-28.
TABLES = {"tables": [(1, (2, 5)), (15, (6, 9))]}


def tables_on(kind, day):
    """The tables (lo, hi) that learner `kind` drills on `day` (1, 2, ...), or None for all."""
    chosen = None
    for first, tables in TABLES.get(kind, []):
        if day >= first:
            chosen = tables
    return chosen


def measures(kind):
    """What is measured of learner `kind`: [(name, facts)]."""
    found = [("all", FACTS), ("hard", HARD_FACTS)]
    if kind in TABLES:
        found += [("2-5", FACTS_2_5), ("6-9", FACTS_6_9)]
    return found


class Learner:
    """One learner's memory of the 81 facts, on a clock of seconds that reads 0 when the first
    drill begins. A model's subclass gives the strength m of a fact's memory (the first model's
    activation, or the equivalent of a recall probability) and what a presentation changes;
    recall, answer times and the report go through the first model's link for both."""

    name = ""

    def __init__(self, link, between=1.0):
        self.link = link        # tau, s, F and the fixed time of the first model
        self.between = between  # how much a second away counts on the clock
        self.clock = 0.0

    def strength(self, fact, now):
        raise NotImplementedError

    def present(self, fact, right):
        raise NotImplementedError

    def recall(self, fact, now):
        return recall_probability(self.strength(fact, now), self.link)

    def answer(self, fact, rng):
        """Answers `fact` shown now: returns (line typed, right, latency in seconds). The
        presentation, answered or shown after a miss with the right answer, changes the memory
        of the fact."""
        link, (x, y) = self.link, fact
        u = rng.random()
        drawn = self.strength(fact, self.clock) + \
            (link["s"] * math.log(u / (1.0 - u)) if u > 0.0 else -math.inf)
        if drawn > link["tau"]:
            right, given = True, str(x * y)
        else:       # retrieval gives up at the threshold
            right, given, drawn = False, wrong_answer(fact, rng), link["tau"]
        latency = link["F"] * math.exp(-drawn) + link["fixed"]
        self.clock += latency
        self.present(fact, right)
        self.clock += 0.5 if right else 2.0       # reading the verdict (and the right answer)
        return given, right, latency

    def away(self, seconds):
        self.clock += seconds * self.between

    def share_after(self, seconds_away, facts=FACTS):
        """The share of `facts` recalled after `seconds_away` without practice: the mean of
        their recall probabilities."""
        at = self.clock + seconds_away * self.between
        return statistics.fmean(self.recall(f, at) for f in facts)


class PavlikAnderson(Learner):
    """The first model; its clock is in psychological seconds."""

    name = "pa"

    def __init__(self, kind, model):
        super().__init__(model, model["h"])
        self.model = model
        prior = {}
        for group, sessions in LEARNERS[kind].items():
            prior[group] = []
            for days_before, presentations in sessions:
                for i in range(presentations):
                    add_trace(prior[group], -days_before * DAY * model["h"] + 60.0 * i, model)
        self.traces = {f: list(prior["easy" if is_easy(f) else "hard"]) for f in FACTS}

    def strength(self, fact, now):
        return activation(self.traces[fact], now)

    def present(self, fact, right):
        add_trace(self.traces[fact], self.clock, self.model)


class Fsrs(Learner):
    """The second model: each fact's memory is None (never reviewed) or [S, D, time of the last
    review in seconds]; the clock is real time."""

    name = "fsrs"

    def __init__(self, kind, model):
        super().__init__(model["link"])
        self.w = model["w"]
        # The earlier presentations, played on a stand-in fact for each group.
        self.memory = {group: None for group in LEARNERS[kind]}
        for group, sessions in LEARNERS[kind].items():
            for self.clock in sorted(-days_before * DAY + 60.0 * i for days_before, presentations
                                     in sessions for i in range(presentations)):
                self.present(group, self.recall(group, self.clock) >= 0.5)
        self.clock = 0.0
        self.memory = {f: self.memory["easy" if is_easy(f) else "hard"] for f in FACTS}

    def recall(self, fact, now):
        memory = self.memory[fact]
        if memory is None:
            return 0.0
        stability, _difficulty, last = memory
        return fsrs_retrievability((now - last) / DAY, stability, self.w)

    def strength(self, fact, now):
        r = self.recall(fact, now)
        if r <= 0.0:
            return -math.inf
        r = min(r, 1.0 - 1e-15)
        return self.link["tau"] + self.link["s"] * math.log(r / (1.0 - r))

    def present(self, fact, right):
        memory = self.memory[fact]
        state, days, same_day = None, 0.0, False
        if memory is not None:
            state, last = memory[:2], memory[2]
            days = (self.clock - last) / DAY
            same_day = math.floor(self.clock / DAY) == math.floor(last / DAY)
        stability, difficulty = fsrs_review(state, GOOD if right else AGAIN, days, same_day,
                                            self.w)
        self.memory[fact] = (stability, difficulty, self.clock)


FSRS = {"w": FSRS_W, "link": {k: MODEL[k] for k in ("tau", "s", "F", "fixed")}}
MODELS = {"pa": PavlikAnderson, "fsrs": Fsrs}
MODEL_TITLES = {"pa": "Pavlik & Anderson (2005)", "fsrs": "FSRS-6"}


def wrong_answer(fact, rng):
    """What a learner who cannot recall `fact` types: now and then nothing, else a neighbouring
    product or the product off by one or by ten."""
    x, y = fact
    if rng.random() < 0.15:
        return ""
    guesses = {x * (y + 1), x * (y - 1), (x + 1) * y, (x - 1) * y}
    guesses |= {x * y + 1, x * y - 1, x * y + 10, x * y - 10}
    return str(rng.choice(sorted(g for g in guesses if g > 0 and g != x * y)))


# ---------------------------------------------------------------------------------------------
# The journal, changed from outside between sessions.
# ---------------------------------------------------------------------------------------------

JOURNAL_HEADER = "time\tcategory\tquestion\tanswer\tgiven\tright\tseconds"
JOURNAL_TIME = re.compile(r"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})([+-]\d{2}:\d{2})\Z")


def read_journal(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", newline="") as f:
        return f.read().split("\n")[:-1]


def write_journal(path, lines):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("".join(line + "\n" for line in lines))


def seconds_field(latency, decimals, rng):
    """The `seconds` field for a latency: rounded to `decimals`, as the program writes it; with
    0, whole seconds as a clock of whole seconds would give them (2.3 s reads 2 seven times in
    ten, else 3)."""
    if decimals:
        return f"{latency:.{decimals}f}"
    whole = math.floor(latency)
    return str(whole + (rng.random() < latency - whole))


def set_seconds(path, first_new, answers, decimals, rng):
    """Writes each answer's latency into the journal line the session added for it, lines from
    `first_new` on, after checking that the line is that answer."""
    lines = read_journal(path)
    if len(lines) - first_new != len(answers):
        raise RuntimeError(f"{path}: {len(answers)} answers but {len(lines) - first_new} lines")
    for i, (fact, given, _right, latency) in enumerate(answers, first_new):
        fields = lines[i].split("\t")
        # An empty line is judged, and kept, as the answer 0.
        if len(fields) != 7 or fields[2] != f"{fact[0]} * {fact[1]}" or \
                fields[4] != (given or "0"):
            raise RuntimeError(f"{path}: line {i + 1} {lines[i]!r} is not the answer {given!r} "
                               f"to {fact[0]} * {fact[1]}")
        fields[6] = seconds_field(latency, decimals, rng)
        lines[i] = "\t".join(fields)
    write_journal(path, lines)


def make_yesterday(path):
    """Moves every time in the journal by whole days, so that its last line is dated yesterday,
    keeping each time's clock reading and offset."""
    lines = read_journal(path)
    if len(lines) < 2:
        return
    last = datetime.date.fromisoformat(lines[-1][:10])
    shift = datetime.timedelta(days=(datetime.date.today() - last).days - 1)
    for i, line in enumerate(lines[1:], 1):
        stamp, rest = line.split("\t", 1)
        found = JOURNAL_TIME.match(stamp)
        if not found:
            raise RuntimeError(f"{path}: line {i + 1} has a time of another form: {stamp!r}")
        moved = datetime.datetime.fromisoformat(found.group(1)) + shift
        lines[i] = f"{moved.isoformat()}{found.group(2)}\t{rest}"
    write_journal(path, lines)


# ---------------------------------------------------------------------------------------------
# The program, driven as a learner at a keyboard would. Standard input is a pseudo-terminal
# with echo off, so the program flushes what it wrote before it waits for a line; standard
# output is a pipe, so it shows no colours.
# ---------------------------------------------------------------------------------------------

MENU_PROMPT = re.compile(re.escape("Выберите сложность : ") + r"\Z")
QUESTION = re.compile(r"(\d+) \* (\d+) = \Z")
VERDICT = re.compile(r" (правельно|неправельно \(ответ -?\d+\)) \(-?\d+ секунд\)\n")
CLOSING = re.compile("Нажмите ENTER")
MULTIPLICATION = "16"
MODES = {"plain": [], "retry": ["--retry"], "focus": ["--focus"]}
TIMEOUT = 30


def environment():
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "NO_COLOR"}
    env["LANG"] = "C.UTF-8"
    return env


class Session:
    """One run of the program."""

    def __init__(self, argv):
        self.master, slave = os.openpty()
        attributes = termios.tcgetattr(slave)
        attributes[3] &= ~termios.ECHO
        termios.tcsetattr(slave, termios.TCSANOW, attributes)
        self.process = subprocess.Popen(argv, stdin=slave, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, env=environment(),
                                        start_new_session=True)
        os.close(slave)
        self.raw = b""
        self.text = ""
        self.read_to = 0        # where the text not yet matched begins

    def read_more(self):
        """Reads what the program wrote; returns False at the end of its output."""
        if not select.select([self.process.stdout], [], [], TIMEOUT)[0]:
            raise RuntimeError(f"the program wrote nothing for {TIMEOUT} s after "
                               f"{self.text[-300:]!r}")
        chunk = os.read(self.process.stdout.fileno(), 65536)
        self.raw += chunk
        self.text = self.raw.decode("utf-8", errors="replace")
        return bool(chunk)

    def wait_for(self, pattern):
        """Reads until the text not yet matched matches `pattern`."""
        while not (found := pattern.search(self.text, self.read_to)):
            if not self.read_more():
                raise RuntimeError(f"the output ended before {pattern.pattern!r}: "
                                   f"{self.text[-300:]!r}")
        self.read_to = found.end()
        return found

    def type(self, line):
        os.write(self.master, line.encode() + b"\n")

    def finish(self):
        """Reads the rest of the output; returns the exit status."""
        while self.read_more():
            pass
        status = self.process.wait(timeout=TIMEOUT)
        self.release()
        return status

    def release(self):
        """Closes the terminal and the pipe, and ends the program if it still runs."""
        os.close(self.master)
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()


def run_session(schet, mode, journal, learner, rng, count, tables=None):
    """One day's session of `count` answers, of the tables (lo, hi) only when given: returns the
    answers as (fact, line typed, right, latency) and the time the category was chosen, when the
    program seeds its questions."""
    argv = [schet] + MODES[mode] + [f"--journal={journal}", f"--questions={count}"]
    if tables:
        argv.append(f"--tables={tables[0]}-{tables[1]}")
    session = Session(argv)
    try:
        session.wait_for(MENU_PROMPT)
        seeded_at = time.time()
        session.type(MULTIPLICATION)
        answers = []
        for _ in range(count):
            question = session.wait_for(QUESTION)
            fact = (int(question.group(1)), int(question.group(2)))
            if tables and not in_tables(fact, tables):
                raise RuntimeError(f"{' '.join(argv)}: asked {fact[0]} * {fact[1]}")
            given, right, latency = learner.answer(fact, rng)
            session.type(given)
            answers.append((fact, given, right, latency))
        session.wait_for(CLOSING)
        session.type("")
        status = session.finish()
    except BaseException:
        session.release()
        raise
    verdicts = [v == "правельно" for v in VERDICT.findall(session.text)]
    if status != 0 or verdicts != [a[2] for a in answers]:
        raise RuntimeError(f"{' '.join(argv)}: status {status}, verdicts {verdicts} for the "
                           f"answers {[a[:3] for a in answers]}")
    return answers, seeded_at


def refuses_tables(schet):
    """None when the program takes --tables=2-5 (it shows its menu), else its exit status."""
    with tempfile.TemporaryDirectory(prefix="schet-learners-") as directory:
        session = Session([schet, "--tables=2-5", "--questions=1",
                           f"--journal={os.path.join(directory, 'journal.tsv')}"])
        try:
            session.wait_for(MENU_PROMPT)
            return None
        except RuntimeError:
            return session.process.wait(timeout=TIMEOUT)
        finally:
            session.release()


# ---------------------------------------------------------------------------------------------
# Runs: one model, learner, answers a day, mode and seed, for the longest number of days asked;
# the shorter ones are its first days, measured a week after their last session.
# ---------------------------------------------------------------------------------------------

class Run:
    def __init__(self, key, directory, settings):
        self.key = key          # (model, learner, answers a day, mode, seed)
        model, learner, rate, mode, seed = key
        self.learner = MODELS[model](learner, settings["models"][model])
        self.rng = random.Random(f"{settings['seed']}/{model}/{learner}/{rate}/{mode}/{seed}")
        self.journal = os.path.join(directory, f"{model}-{learner}-{rate}-{mode}-{seed}.tsv")
        self.days_done = 0
        self.results = {}       # day -> (shares of the facts of measures(learner), answers, right)
        self.answers = self.right = 0

    def day(self, settings):
        """Runs the next day's session; returns the time the program seeded its questions."""
        _model, kind, rate, mode, _seed = self.key
        make_yesterday(self.journal)
        before = len(read_journal(self.journal)) or 1
        start = self.learner.clock
        answers, seeded_at = run_session(settings["schet"], mode, self.journal, self.learner,
                                         self.rng, rate, tables_on(kind, self.days_done + 1))
        set_seconds(self.journal, before, answers, settings["decimals"], self.rng)
        self.days_done += 1
        self.answers += len(answers)
        self.right += sum(a[2] for a in answers)
        if self.days_done in settings["days"]:
            self.results[self.days_done] = (
                tuple(self.learner.share_after(7 * DAY, facts) for _, facts in measures(kind)),
                self.answers, self.right)
        self.learner.away(DAY - (self.learner.clock - start))   # until the same hour tomorrow
        return seeded_at


def simulate(keys, settings):
    """Runs the runs `keys` one session at a time; returns {key: results}.

    Two sessions begun within one second ask the same questions. The runs of one row (model,
    learner, answers a day, mode) differ only by their seeds and must not, or their spread would
    be understated, so no two sessions of a row begin within one second; runs of different rows
    may. The row with the most sessions left goes first."""
    days = max(settings["days"])
    with tempfile.TemporaryDirectory(prefix="schet-learners-") as directory:
        rows = {}
        for key in keys:
            rows.setdefault(key[:4], []).append(Run(key, directory, settings))
        used = {row: set() for row in rows}
        while True:
            left = {row: sum(days - r.days_done for r in runs) for row, runs in rows.items()}
            if not any(left.values()):
                break
            now = time.time()
            second = int(now)
            free = [row for row in rows if left[row] and second not in used[row]]
            if not free or now - second > 0.8:
                # Waits for the next second: a session begun late in one may be seeded in the
                # next.
                time.sleep(second + 1.001 - now)
                continue
            row = max(free, key=left.get)
            run = min((r for r in rows[row] if r.days_done < days), key=lambda r: r.days_done)
            used[row].update((second, int(run.day(settings))))
        return {run.key: run.results for runs in rows.values() for run in runs}


def simulate_all(keys, settings, workers):
    """Shares the rows among `workers` processes, each running one session at a time."""
    rows = sorted({key[:4] for key in keys})
    groups = [[k for k in keys if rows.index(k[:4]) % workers == i] for i in range(workers)]
    groups = [g for g in groups if g]
    with multiprocessing.get_context("fork").Pool(len(groups)) as pool:
        outcomes = pool.starmap(simulate, [(g, settings) for g in groups])
    return {key: results for outcome in outcomes for key, results in outcome.items()}


# ---------------------------------------------------------------------------------------------
# Statistics and the report.
# ---------------------------------------------------------------------------------------------

# Student's t at 97.5 % for 1..30 degrees of freedom; 1.96 beyond.
T975 = [12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228, 2.201, 2.179,
        2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064,
        2.060, 2.056, 2.052, 2.048, 2.045, 2.042]


def t975(df):
    return T975[df - 1] if 1 <= df <= len(T975) else 1.96


def mean_se(values):
    """The mean and its standard error."""
    return statistics.fmean(values), statistics.stdev(values) / math.sqrt(len(values))


def difference(a, b):
    """mean(a) - mean(b) and the half-width of its 95 % interval (Welch)."""
    (ma, sa), (mb, sb) = mean_se(a), mean_se(b)
    se = math.hypot(sa, sb)
    if se == 0:
        return ma - mb, 0.0
    df = se ** 4 / (sa ** 4 / (len(a) - 1) + sb ** 4 / (len(b) - 1))
    return ma - mb, t975(int(df)) * se


def ratio(a, b):
    """mean(a) / mean(b) and the half-width of its 95 % interval (to first order)."""
    (ma, sa), (mb, sb) = mean_se(a), mean_se(b)
    if mb == 0:
        return (math.inf if ma > 0 else 1.0), math.inf
    if ma == 0:
        return 0.0, t975(min(len(a), len(b)) - 1) * sa / mb
    r = ma / mb
    return r, t975(min(len(a), len(b)) - 1) * r * math.hypot(sa / ma, sb / mb)


def pct(x):
    return f"{100 * x:5.1f}"


def print_parameters(name, settings):
    model = settings["models"][name]
    link = model["link"] if name == "fsrs" else model
    if name == "pa":
        decays, m, agree = check_model()
        print("Memory model: Pavlik & Anderson (2005), Cognitive Science 29:559-586")
        print("  " + ", ".join(f"{k} = {v:g}" for k, v in model.items()) +
              " (F and the fixed time in seconds)")
        print("  confirmed from sources: a, c; not confirmed: tau, s (rounded), h, F, fixed time")
        print(f"  the paper's example: decays {', '.join(f'{d:.4f}' for d in decays)}, "
              f"m = {m:.4f}: {'reproduced' if agree else 'NOT REPRODUCED'}")
    else:
        w = model["w"]
        decay, factor = fsrs_decay_factor(w)
        print("Memory model: FSRS-6 (open-spaced-repetition), its default weights as py-fsrs 6 "
              "and fsrs-rs give them")
        print("  w0..w20 = " + ", ".join(f"{x:g}" for x in w))
        print(f"  R(t, S) = (1 + {factor:.4f} t/S)^{decay:g}, t in real days; a miss is Again, "
              f"a right answer Good; no h")
        print(f"  recall R through the first model's link: m = tau + s ln(R/(1-R)), "
              f"tau = {link['tau']:g}, s = {link['s']:g}, F = {link['F']:g} s, "
              f"fixed = {link['fixed']:g} s")
        checks = check_fsrs(w)
        print("  fsrs-rs's test values of FSRS-6: " + ", ".join(
            f"{what} {'reproduced' if agree else 'NOT REPRODUCED'}" for what, agree in checks))
        print("  confirmed from sources: the formulas and w0..w20 (py-fsrs 6, fsrs-rs 6.x); "
              "this program's own: the grades, days, the link")
    fast = -math.log((FLUENT_SECONDS - link["fixed"]) / link["F"]) + 0.0
    print(f"  a right answer within {FLUENT_SECONDS:g} s needs m > {fast:.2f} "
          f"({'R' if name == 'fsrs' else 'p'} > {recall_probability(fast, link):.2f}); "
          f"a miss takes {link['F'] * math.exp(-link['tau']) + link['fixed']:.1f} s")
    for kind in LEARNERS:
        learner = MODELS[name](kind, model)
        print(f"  learner {kind}: recall on day 1: easy facts "
              f"{pct(learner.share_after(0, EASY_FACTS)).strip()} %, hard facts "
              f"{pct(learner.share_after(0, HARD_FACTS)).strip()} %")


def report(args, settings, outcome, elapsed):
    print(f"schet: {settings['schet']}")
    print(f"{len(outcome)} runs of {max(settings['days'])} days, {args.seeds} seeds a row, "
          f"in {elapsed:.0f} s")
    decimals = settings["decimals"]
    print(f"Journal: each session's simulated answer times written in afterwards, "
          f"{'to 3 decimals' if decimals else 'in whole seconds'}; sessions end with "
          f"--questions=N")
    if "tables" in args.learners:
        print("Learner tables: --tables=" + ", then ".join(
            f"{lo}-{hi} from day {first}" for first, (lo, hi) in TABLES["tables"]) +
            ", in every mode")
    missed = {}
    for name in args.models:
        print(f"\n{'=' * 30} {MODEL_TITLES[name]} {'=' * 30}")
        print_parameters(name, settings)
        print()
        missed[name] = report_model(name, args, settings, outcome)
    print("\nGoals: " + ", ".join(f"{MODEL_TITLES[name]} {'MISSED' if missed[name] else 'met'}"
                                  for name in args.models))
    return 1 if any(missed.values()) else 0


def report_model(name, args, settings, outcome):
    """Prints the tables and the goals of one model; returns the number of goals missed."""
    print("Share of the facts recalled a week after the last session (%): mean ± standard error "
          "over the seeds")
    header = (f"{'learner':<8}{'days':>4} {'/day':>4}  {'mode':<6}{'all 81 facts':>14}"
              f"{'hard 30 facts':>15}{'right %':>9}")
    print(header)
    print("-" * len(header))
    rows = {}
    for learner in args.learners:
        for days in sorted(settings["days"]):
            for rate in args.rates:
                for mode in args.modes:
                    runs = [outcome[(name, learner, rate, mode, s)][days]
                            for s in range(args.seeds)]
                    shares = list(zip(*(r[0] for r in runs)))
                    rows[(learner, days, rate, mode)] = shares
                    (ma, sa), (mh, sh) = mean_se(shares[0]), mean_se(shares[1])
                    right = sum(r[2] for r in runs) / sum(r[1] for r in runs)
                    print(f"{learner:<8}{days:>4} {rate:>4}  {mode:<6}{pct(ma)} ± {100 * sa:4.1f}"
                          f"  {pct(mh)} ± {100 * sh:4.1f}{100 * right:9.1f}")
    print("(right %: the answers right over those days)")
    for learner in (k for k in args.learners if k in TABLES):
        names = [m for m, _ in measures(learner)][2:]
        print(f"\nLearner {learner}: the facts of tables " + " and ".join(names) +
              " (a or b among them, 56 facts each), recalled a week after (%)")
        header = f"{'learner':<8}{'days':>4} {'/day':>4}  {'mode':<6}{'tables':>7}" + "".join(
            f"{'tables ' + n:>15}" for n in names)
        print(header)
        print("-" * len(header))
        for days in sorted(settings["days"]):
            for rate in args.rates:
                for mode in args.modes:
                    shares = rows[(learner, days, rate, mode)]
                    lo, hi = tables_on(learner, days)
                    print(f"{learner:<8}{days:>4} {rate:>4}  {mode:<6}{f'{lo}-{hi}':>7}" +
                          "".join(f"  {pct(m)} ± {100 * se:4.1f}"
                                  for m, se in map(mean_se, shares[2:])))
        print("(tables: those drilled on the last of those days)")
    print()
    return check_goals(rows, args)


def check_goals(rows, args):
    if not {"focus", "plain"} <= set(args.modes):
        print("Goals: not checked (they compare focus with plain)")
        return 0
    missed = 0
    print("Goal 1: focus never below plain: focus - plain in percentage points, ± the half-width "
          "of its 95 % interval;\nmissed when the whole interval is below 0")
    for (learner, days, rate, mode), shares in rows.items():
        if mode != "focus":
            continue
        plain = rows[(learner, days, rate, "plain")]
        for (what, _), f, p in zip(measures(learner), shares, plain):
            d, half = difference(f, p)
            missed += d + half < 0
            print(f"  {learner:<6}{days:>3} days {rate:>3}/day  {what:<5}{100 * d:+6.1f} ± "
                  f"{100 * half:4.1f}  {'MISSED' if d + half < 0 else 'met'}")
    print("Goal 2: learner easy, 14 days, hard facts: focus / plain >= 1.3 (the ratio of the "
          "means, ± the half-width\nof its 95 % interval); where plain's share is above 50 %, "
          "instead the share forgotten:\n(1 - focus) / (1 - plain) <= 0.7")
    for rate in args.rates:
        key = ("easy", 14, rate)
        if key + ("focus",) not in rows:
            print(f"  {rate:>3}/day: not checked (needs the learner easy and 14 days)")
            continue
        f, p = rows[key + ("focus",)][1], rows[key + ("plain",)][1]
        mf, mp = statistics.fmean(f), statistics.fmean(p)
        if mp > 0.5:
            r, half = ratio([1.0 - x for x in f], [1.0 - x for x in p])
            miss, form = r > 0.7, "forgotten (1 - focus) / (1 - plain)"
            goal = "<= 0.7"
        else:
            r, half = ratio(f, p)
            miss, form, goal = r < 1.3, "focus / plain", ">= 1.3"
        missed += miss
        print(f"  {rate:>3}/day: focus {pct(mf)} %, plain {pct(mp)} %, {form} = {r:.2f} ± "
              f"{half:.2f} (goal {goal})  {'MISSED' if miss else 'met'}")
    print(f"Goals of this model: {'MISSED' if missed else 'met'}")
    return missed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("schet", nargs="?", help="the program (default: $SCHET, else "
                        "build/schet)")
    parser.add_argument("--quick", action="store_true",
                        help="a fast look: 7 and 14 days, 3 seeds")
    parser.add_argument("--model", default="pa,fsrs",
                        help="memory models, of pa (Pavlik & Anderson) and fsrs (FSRS-6) "
                        "(default pa,fsrs)")
    parser.add_argument("--seeds", type=int, help="runs a row (default 8; --quick 3)")
    parser.add_argument("--days", help="numbers of days (default 7,14,28; --quick 7,14)")
    parser.add_argument("--rates", default="20,40", help="answers a day (default 20,40)")
    parser.add_argument("--modes", default="plain,retry,focus", help="of plain, retry, focus")
    parser.add_argument("--learners", default="none,easy,tables",
                        help="of none, easy, tables (default all three)")
    parser.add_argument("--jobs", type=int, default=2, help="sessions at once (default 2)")
    parser.add_argument("--seconds-decimals", type=int, default=3, choices=(0, 3),
                        help="decimals of the journal's seconds (default 3, as the program "
                        "writes them; 0 for whole seconds)")
    parser.add_argument("--h", type=float, default=MODEL["h"],
                        help=f"the first model's scaling of time between sessions (default "
                        f"{MODEL['h']})")
    parser.add_argument("--seed", default="schet", help="the learners' base seed")
    args = parser.parse_args()
    args.seeds = args.seeds or (3 if args.quick else 8)
    args.rates = [int(r) for r in args.rates.split(",")]
    args.modes = args.modes.split(",")
    args.learners = args.learners.split(",")
    args.models = args.model.split(",")
    days = {int(d) for d in (args.days or ("7,14" if args.quick else "7,14,28")).split(",")}
    if args.seeds < 2:
        parser.error("--seeds must be 2 or more, for a spread")
    if not set(args.modes) <= set(MODES) or not set(args.learners) <= set(LEARNERS) or \
            not set(args.models) <= set(MODELS):
        parser.error("unknown mode, learner or model")
    schet = os.path.abspath(args.schet or os.environ.get("SCHET") or
                            os.path.join(HERE, "..", "build", "schet"))
    if not os.access(schet, os.X_OK):
        sys.exit(f"no program at {schet}: build it (make build) or name it")
    if any(k in TABLES for k in args.learners):
        status = refuses_tables(schet)
        if status is not None:
            sys.exit(f"{schet} does not take --tables=2-5 (exit status {status}), which the "
                     f"learner tables needs: build a program that does, or leave that learner "
                     f"out (--learners none,easy)")
    settings = {"schet": schet, "days": days, "decimals": args.seconds_decimals,
                "seed": args.seed, "models": {"pa": dict(MODEL, h=args.h), "fsrs": FSRS}}
    keys = [(model, learner, rate, mode, seed) for model in args.models
            for learner in args.learners for rate in args.rates for mode in args.modes
            for seed in range(args.seeds)]
    started = time.monotonic()
    outcome = simulate_all(keys, settings, max(1, args.jobs))
    return report(args, settings, outcome, time.monotonic() - started)


if __name__ == "__main__":
    sys.exit(main())
