"""Whole-process comparison of schet with BSD arithmetic(6), side by side in one run.

Both programs run alternately, so they see the same machine load, each through
measure_process (input through a pipe, output to /dev/null). Prints each pair's medians and
their ratio, and exits 1 when a goal is missed: each within 1.25 x arithmetic's
  start-up     time and peak memory (empty input: start, first prompt, end)
  full run     time and peak memory (65535 answers), where a slow path would show
  --learner    start-up as above of a learner's drill by name, which opens their journal
"""

# How much more than arithmetic's time and memory each goal allows.
GOAL = 1.25

import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile

ANSWERS = 65535


def measure(helper, input_path, command, home):
    """Returns (seconds, peak resident kilobytes) of one run of `command`, whose home is `home`."""
    done = subprocess.run([helper, input_path] + command, capture_output=True, text=True,
                          env={"LANG": "C.UTF-8", "PATH": "/usr/bin:/bin", "HOME": home},
                          check=False)
    if done.returncode != 0:
        sys.exit(f"{command[0]} failed with status {done.returncode}: {done.stderr}")
    nanoseconds, kilobytes = done.stdout.split()[:2]
    return int(nanoseconds) / 1e9, int(kilobytes)


def compare(name, helper, pairs, rounds, home):
    times = ([], [])
    memory = ([], [])
    for _ in range(rounds):
        for i, (command, input_path) in enumerate(pairs):
            seconds, kilobytes = measure(helper, input_path, command, home)
            times[i].append(seconds)
            memory[i].append(kilobytes)
    t = [statistics.median(x) for x in times]
    m = [statistics.median(x) for x in memory]
    time_ok = t[0] <= t[1] * GOAL
    memory_ok = m[0] <= m[1] * GOAL
    print(f"{name:<9} time    schet {t[0] * 1000:7.2f} ms   arithmetic {t[1] * 1000:7.2f} ms"
          f"   ratio {t[0] / t[1]:4.2f}   goal <= {GOAL:.2f}: {'met' if time_ok else 'MISSED'}")
    print(f"{name:<9} memory  schet {m[0]:7.0f} KB   arithmetic {m[1]:7.0f} KB"
          f"   ratio {m[0] / m[1]:4.2f}   goal <= {GOAL:.2f}: {'met' if memory_ok else 'MISSED'}")
    return time_ok and memory_ok


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("schet", help="the release binary")
    parser.add_argument("measure_process", help="the measuring helper built beside it")
    parser.add_argument("--arithmetic", default="/usr/games/arithmetic")
    parser.add_argument("--rounds", type=int, default=31)
    args = parser.parse_args()

    # The same answers for both: numbers 1..20, most of them wrong for the drill's questions.
    rng = random.Random(1)
    answers = "".join(f"{rng.randint(1, 20)}\n" for _ in range(ANSWERS)).encode()
    with tempfile.TemporaryDirectory() as folder:
        paths = {}
        for name, data in (("schet", b"63\n" + answers + b"\n"), ("arithmetic", answers),
                           ("empty", b"")):
            paths[name] = os.path.join(folder, name)
            with open(paths[name], "wb") as f:
                f.write(data)
        schet = [os.path.abspath(args.schet)]
        arithmetic = [args.arithmetic, "-o", "+-x/"]
        helper = os.path.abspath(args.measure_process)
        print(f"{ANSWERS} answers; medians of {args.rounds} runs (start-up: "
              f"{args.rounds * 5} runs)")
        ok = compare("full run", helper, [(schet, paths["schet"]),
                                          (arithmetic, paths["arithmetic"])], args.rounds, folder)
        ok &= compare("start-up", helper, [(schet, paths["empty"]), (arithmetic, paths["empty"])],
                      args.rounds * 5, folder)
        # A learner's drill, whose journal is made by the first run and opened by the others.
        ok &= compare("--learner", helper, [(schet + ["--learner=Маша"], paths["empty"]),
                                            (arithmetic, paths["empty"])], args.rounds * 5, folder)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
