"""The real binary under valgrind's memcheck on long runs: no memory errors and no leaks, of any
kind, at the end of input, after the closing line, and when the output cannot be written."""

import os
import random
import subprocess
import unittest

from schet_e2e import CLOSING, MAX_QUESTIONS, MENU, SCHET, assert_every_line_judged, run_pipe

# memcheck's own status for an error or a leak, apart from any status of the drill's.
ERRORS_STATUS = 99
MEMCHECK = [os.environ.get("VALGRIND", "valgrind"), "-q", "--tool=memcheck",
            f"--error-exitcode={ERRORS_STATUS}", "--leak-check=full", "--show-leak-kinds=all",
            "--errors-for-leak-kinds=all",
            "--suppressions=" + os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                             "valgrind.supp")]
GUARD_SECONDS = 300


def memcheck(stdin, stdout=subprocess.PIPE, **env):
    """Runs the drill under memcheck; returns (stdout bytes, stderr text, exit status)."""
    out, err, status = run_pipe(stdin, command=MEMCHECK + [SCHET], timeout=GUARD_SECONDS,
                                stdout=stdout, **env)
    return out, err.decode(errors="replace"), status


class Memcheck(unittest.TestCase):
    def test_thousands_of_answers_a_1_mb_line_and_input_ending_mid_line(self):
        rng = random.Random(3)
        # Lines in some dress around a number n, and what each reads as.
        dresses = [(b"%d", lambda n: n), (b" \t\v%d\r", lambda n: n), (b"%d\0\xff", lambda n: n),
                   (b"\xd0%d", lambda n: 0), (b"--%d", lambda n: 0), (b"", lambda n: 0),
                   (b"9" * 20, lambda n: 2**31 - 1)]
        cases = [(rng.choice(dresses), rng.randint(1, 9)) for _ in range(5000)]
        lines = [dress.replace(b"%d", str(n).encode()) for (dress, _), n in cases]
        values = [reads_as(n) for (_, reads_as), n in cases]
        lines[2500] = b" " * (1 << 19) + b"4" + b"x" * (1 << 19)
        values[2500] = 4
        out, err, status = memcheck(b"2\n" + b"\n".join(lines) + b"\n7")
        self.assertEqual((status, err), (0, ""))
        text = out.decode()
        self.assertTrue(text.startswith(MENU))
        assert_every_line_judged(text[len(MENU):], values + [7])

    def test_a_whole_run_to_the_closing_line_in_a_koi8_r_locale(self):
        # Every text goes through a loaded character-set conversion; the run ends after the
        # closing line and one more line of input.
        out, err, status = memcheck(b"63\n" + b"1\n" * MAX_QUESTIONS + b"\n", LANG="ru_RU.KOI8-R")
        self.assertEqual((status, err), (0, ""))
        self.assertTrue(out.endswith(CLOSING.encode("koi8-r")))
        self.assertEqual(out.count(" секунд)\n".encode("koi8-r")), MAX_QUESTIONS)

    def test_output_that_cannot_be_written(self):
        # Standard output open for reading only: the first write fails and the drill stops.
        with open(SCHET, "rb") as read_only:
            _, err, status = memcheck(b"63\n" + b"5\n" * 1000, stdout=read_only)
        self.assertEqual((status, err), (1, "schet: standard output: Bad file descriptor\n"))


if __name__ == "__main__":
    unittest.main()
