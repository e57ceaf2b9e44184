"""The zip that `make package-windows` builds, built afresh by CPack from the Windows build into a
directory of its own: one folder with schet.exe, the read-me and the licence, the texts as
Windows editors want them."""

import glob
import os
import re
import subprocess
import tempfile
import unittest
import zipfile

from schet_e2e import VERSION, oem, run_wine_pipe

CPACK = os.environ.get("CPACK_COMMAND", "cpack")
BUILD_DIR = os.environ.get("BUILD_DIR", os.path.join(os.path.dirname(__file__), "..",
                                                     "build-windows"))
SOURCE_DIR = os.environ.get("SOURCE_DIR", os.path.join(os.path.dirname(__file__), ".."))
FOLDER = f"schet-{VERSION}-win64"
# Each text of the zip and its source, kept as UTF-8 with line feeds.
TEXTS = {"README.txt": "packaging/windows/README.txt", "LICENSE.txt": "LICENSE"}


class WindowsZip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work_holder = tempfile.TemporaryDirectory()
        work = cls.work_holder.name
        config = os.path.join(BUILD_DIR, "CPackConfig.cmake")
        subprocess.run([CPACK, "--config", config, "-B", work], check=True, capture_output=True,
                       timeout=300)
        cls.zips = glob.glob(os.path.join(work, "*.zip"))

    @classmethod
    def tearDownClass(cls):
        cls.work_holder.cleanup()

    def test_one_folder_with_the_program_the_read_me_and_the_licence(self):
        self.assertEqual([os.path.basename(z) for z in self.zips], [f"{FOLDER}.zip"])
        with zipfile.ZipFile(self.zips[0]) as archive:
            names = {name for name in archive.namelist() if not name.endswith("/")}
        self.assertEqual(names, {f"{FOLDER}/{name}" for name in ("schet.exe", *TEXTS)})

    def test_texts_are_their_sources_with_a_byte_order_mark_and_crlf(self):
        with zipfile.ZipFile(self.zips[0]) as archive:
            for name, source in TEXTS.items():
                with self.subTest(name), open(os.path.join(SOURCE_DIR, source), "rb") as original:
                    expected = b"\xef\xbb\xbf" + original.read().replace(b"\n", b"\r\n")
                    self.assertEqual(archive.read(f"{FOLDER}/{name}"), expected)


class ReadMe(unittest.TestCase):
    def test_the_lines_it_quotes_for_a_journal_are_those_that_schet_says(self):
        # Each line quoted in either half, run as it is, in the half's language, with a temporary
        # folder for its drive D: and the folders it names made there.
        with open(os.path.join(SOURCE_DIR, TEXTS["README.txt"]), encoding="utf-8") as file:
            quoted = re.findall(r"^   (schet: (journal|журнал) (.+?): .+?)$", file.read(), re.M)
        self.assertEqual(len(quoted), 6, quoted)
        with tempfile.TemporaryDirectory() as drive:
            for line, word, path in sorted(set(quoted)):
                with self.subTest(line):
                    if path.startswith("D:\\"):
                        os.makedirs(os.path.join(drive, *path[3:].split("\\")), exist_ok=True)
                        path = "Z:" + drive.replace("/", "\\") + path[2:]
                        line = line.replace("D:", "Z:" + drive.replace("/", "\\"), 1)
                    # Wine speaks the language of the locale's messages.
                    english = {"LC_MESSAGES": "en_US.UTF-8"} if word == "journal" else {}
                    _, err, status = run_wine_pipe("", arguments=[f"--journal={path}"], **english)
                    self.assertEqual((status, err), (1, oem(line + "\n")))


if __name__ == "__main__":
    unittest.main()
