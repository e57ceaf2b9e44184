"""The build that `make build` and `make run` configure: the release preset without the tests, which
must need no GoogleTest and build the program alone."""

import os
import re
import subprocess
import tempfile
import unittest

CMAKE = os.environ.get("CMAKE_COMMAND", "cmake")
SOURCE_DIR = os.environ.get("SOURCE_DIR", os.path.join(os.path.dirname(__file__), ".."))


def configure(build, *options):
    """Configures as `make build` does, but into `build`, with GoogleTest out of reach (any
    find_package(GTest) fails) and with `options`; returns the finished process."""
    return subprocess.run([CMAKE, "--preset", "release", "-B", build, "--no-warn-unused-cli",
                           "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", *options],
                          cwd=SOURCE_DIR, capture_output=True, text=True, timeout=300)


class ProgramAlone(unittest.TestCase):
    def test_configures_without_googletest_and_builds_only_the_program(self):
        with tempfile.TemporaryDirectory() as build:
            done = configure(build)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertNotIn("CMake Warning", done.stderr)
            # What building everything would do, without doing it: the executables it links.
            plan = subprocess.run([CMAKE, "--build", build, "--", "-n"], capture_output=True,
                                  text=True, check=True, timeout=300).stdout
            self.assertEqual(set(re.findall(r"Linking CXX executable (\S+)", plan)), {"schet"})

    def test_the_tests_ask_for_googletest(self):
        # The other side of the above: the same configure with the tests fails for want of
        # GoogleTest, so the configure above really had none within reach.
        with tempfile.TemporaryDirectory() as build:
            done = configure(build, "-DBUILD_TESTING=ON", "-DSCHET_GTEST_FROM_SOURCE=OFF")
            self.assertNotEqual(done.returncode, 0)
            self.assertIn("GTest", done.stderr)


if __name__ == "__main__":
    unittest.main()
