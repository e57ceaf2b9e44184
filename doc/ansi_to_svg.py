#!/usr/bin/env python3
"""Draws a terminal screen, as `tmux capture-pane -e -p` prints it, as an SVG picture.

The screen is text with SGR escape sequences (ESC [ ... m) for its colours. Each word is placed at
its own column and stretched to exactly its width, so the grid stays true in whatever monospace
font the viewer has. The sixteen colours are those of the Windows console's default scheme, the
console the drill was first written for, and the window is drawn as a dark terminal; the colours
of the 256-colour palette are drawn as xterm defines them.

Usage: ansi_to_svg.py [--title TEXT] [--cursor COLUMN,ROW] < screen.ans > screen.svg
"""

import argparse
import re
import sys
from xml.sax.saxutils import escape

# The sixteen colours: 30-37 and 90-97 as foreground, 40-47 and 100-107 as background.
PALETTE = [
    "#0c0c0c", "#c50f1f", "#13a10e", "#c19c00", "#0037da", "#881798", "#3a96dd", "#cccccc",
    "#767676", "#e74856", "#16c60c", "#f9f1a5", "#3b78ff", "#b4009e", "#61d6d6", "#f2f2f2",
]
DEFAULT_FOREGROUND = PALETTE[7]
DEFAULT_BACKGROUND = PALETTE[0]


def colour_256(number):
    """The colour `number` of the 256-colour palette: the sixteen, a 6x6x6 cube, 24 greys."""
    if number < 16:
        return PALETTE[number]
    if number < 232:
        levels = [0, 95, 135, 175, 215, 255]
        red, green, blue = (number - 16) // 36, (number - 16) // 6 % 6, (number - 16) % 6
        return f"#{levels[red]:02x}{levels[green]:02x}{levels[blue]:02x}"
    grey = 8 + 10 * (number - 232)
    return f"#{grey:02x}{grey:02x}{grey:02x}"

CELL_WIDTH = 8.4
CELL_HEIGHT = 18
FONT_SIZE = 14
PADDING = 14
TITLE_BAR = 28
FONT = "'DejaVu Sans Mono', Consolas, Menlo, 'Liberation Mono', monospace"

SGR = re.compile(r"\x1b\[([0-9;]*)m")


class Style:
    """The colours in force: a foreground, a background and boldness."""

    def __init__(self):
        self.foreground = DEFAULT_FOREGROUND
        self.background = DEFAULT_BACKGROUND
        self.bold = False

    def key(self):
        return (self.foreground, self.background, self.bold)

    def apply(self, parameters):
        """Applies the parameters of one SGR sequence; those it does not know are left alone."""
        codes = [int(p) if p else 0 for p in parameters.split(";")] if parameters else [0]
        i = 0
        while i < len(codes):
            code = codes[i]
            if code == 0:
                self.__init__()
            elif code == 1:
                self.bold = True
            elif code == 22:
                self.bold = False
            elif 30 <= code <= 37:
                self.foreground = PALETTE[code - 30]
            elif 90 <= code <= 97:
                self.foreground = PALETTE[code - 90 + 8]
            elif code == 39:
                self.foreground = DEFAULT_FOREGROUND
            elif 40 <= code <= 47:
                self.background = PALETTE[code - 40]
            elif 100 <= code <= 107:
                self.background = PALETTE[code - 100 + 8]
            elif code == 49:
                self.background = DEFAULT_BACKGROUND
            elif code in (38, 48) and i + 1 < len(codes):
                # 256-colour (5;n) and true-colour (2;r;g;b) forms.
                colour = None
                if codes[i + 1] == 5 and i + 2 < len(codes):
                    colour = colour_256(codes[i + 2])
                    i += 2
                elif codes[i + 1] == 2 and i + 4 < len(codes):
                    colour = "#" + "".join(f"{c:02x}" for c in codes[i + 2:i + 5])
                    i += 4
                if colour and code == 38:
                    self.foreground = colour
                elif colour:
                    self.background = colour
            i += 1


def parse(screen):
    """Splits a captured screen into rows of cells (character, style key); the style carries on
    from one row to the next, as tmux writes it."""
    style = Style()
    rows = []
    for line in screen.split("\n"):
        cells = []
        at = 0
        for match in SGR.finditer(line):
            cells += [(ch, style.key()) for ch in line[at:match.start()]]
            style.apply(match.group(1))
            at = match.end()
        cells += [(ch, style.key()) for ch in line[at:]]
        rows.append(cells)
    return rows


def runs(cells):
    """Yields (column, text, style key) for each stretch of cells of one style."""
    start = 0
    while start < len(cells):
        end = start
        while end < len(cells) and cells[end][1] == cells[start][1]:
            end += 1
        yield start, "".join(ch for ch, _ in cells[start:end]), cells[start][1]
        start = end


def svg(rows, title, cursor, columns):
    """Returns the SVG document of the rows, `columns` cells wide."""
    while len(rows) > 1 and not rows[-1] and (cursor is None or cursor[1] < len(rows) - 1):
        rows.pop()
    width = round(2 * PADDING + columns * CELL_WIDTH)
    height = round(TITLE_BAR + 2 * PADDING + len(rows) * CELL_HEIGHT)
    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">',
        f"<title>{escape(title)}</title>",
        f'<rect width="{width}" height="{height}" rx="8" fill="{DEFAULT_BACKGROUND}"/>',
        f'<rect width="{width}" height="{TITLE_BAR}" rx="8" fill="#2b2b2b"/>',
        f'<rect y="{TITLE_BAR - 8}" width="{width}" height="8" fill="#2b2b2b"/>',
    ]
    out.append(f'<text x="{width / 2}" y="{TITLE_BAR / 2 + 5}" fill="#bbbbbb" '
               f'font-family="{FONT}" font-size="13" text-anchor="middle">{escape(title)}</text>')
    out.append(f'<g font-family="{FONT}" font-size="{FONT_SIZE}">')

    def x_of(column):
        return round(PADDING + column * CELL_WIDTH, 1)

    def y_of(row):
        return TITLE_BAR + PADDING + row * CELL_HEIGHT

    for row, cells in enumerate(rows):
        for column, text, (foreground, background, bold) in runs(cells):
            if background != DEFAULT_BACKGROUND:
                out.append(f'<rect x="{x_of(column)}" y="{y_of(row)}" '
                           f'width="{round(len(text) * CELL_WIDTH, 1)}" height="{CELL_HEIGHT}" '
                           f'fill="{background}"/>')
            weight = ' font-weight="bold"' if bold else ""
            for word in re.finditer(r"\S+", text):
                length = round(len(word.group()) * CELL_WIDTH, 1)
                out.append(
                    f'<text x="{x_of(column + word.start())}" y="{y_of(row) + CELL_HEIGHT - 5}" '
                    f'fill="{foreground}"{weight} textLength="{length}" '
                    f'lengthAdjust="spacingAndGlyphs">{escape(word.group())}</text>')
    out.append("</g>")
    if cursor is not None:
        out.append(f'<rect x="{x_of(cursor[0])}" y="{y_of(cursor[1])}" width="{CELL_WIDTH}" '
                   f'height="{CELL_HEIGHT}" fill="{DEFAULT_FOREGROUND}" opacity="0.8"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--title", default="")
    parser.add_argument("--cursor", help="COLUMN,ROW of the cursor, counted from 0")
    parser.add_argument("--columns", type=int, default=80)
    arguments = parser.parse_args()
    cursor = tuple(int(n) for n in arguments.cursor.split(",")) if arguments.cursor else None
    screen = sys.stdin.buffer.read().decode("utf-8").rstrip("\n")
    sys.stdout.write(svg(parse(screen), arguments.title, cursor, arguments.columns))


if __name__ == "__main__":
    main()
