"""Shared helpers of the end-to-end tests of the Windows build: schet.exe run by Wine."""

import os

from schet_e2e import run_pipe

BUILD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build-windows")
EXE = os.environ.get("SCHET", os.path.join(BUILD, "schet.exe"))
COMMAND = [os.environ.get("SCHET_EMULATOR") or "wine", EXE]

# A Russian locale, where Wine's OEM code page is 866; the build's own Wine prefix; no debug noise
# and no offer to install Wine's .NET and HTML engines.
WINE_ENV = {
    "LANG": "ru_RU.UTF-8",
    "WINEPREFIX": os.environ.get("WINEPREFIX") or os.path.join(BUILD, "wineprefix"),
    "WINEDEBUG": "-all",
    "WINEDLLOVERRIDES": "mscoree,mshtml=",
}


def oem(text):
    """`text` as the drill writes it to a file or a pipe: code page 866, each line ending in CR LF."""
    return text.replace("\n", "\r\n").encode("cp866")


def run_wine_pipe(stdin, timeout=60):
    """Runs schet.exe with `stdin` on a pipe; returns (stdout bytes, exit status)."""
    return run_pipe(stdin, timeout=timeout, command=COMMAND, **WINE_ENV)
