#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
"""Reads the text of the companion's panel from a window, as xwd dumped it.

  window_panel_text.py WINDOW.xwd LEFT TOP WIDTH HEIGHT SCALE

LEFT, TOP, WIDTH and HEIGHT give the panel's place in the window, SCALE its window pixels a panel
unit. Prints the panel's lines, trailing blanks dropped; a cell that is no character of the game's
font prints as '#'. The font is read from the game's own source, next to this file.
"""

import os
import re
import sys

from window_picture import read_xwd

TOP_MARGIN = 6
TEXT_LEFT = 12
LINE_HEIGHT = 9
COLUMNS = 30


def read_font():
    """Glyph bits (eight rows of eight) for each character, from the font's source."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'platform', 'font.cpp')
    rows = re.findall(r'row\("([X.]{8})"\)', open(source).read())
    glyphs = {}
    for index in range(len(rows) // 8):
        glyphs[tuple(rows[index * 8:index * 8 + 8])] = chr(32 + index)
    return glyphs


def main(arguments):
    _, window_height, window = read_xwd(arguments[0])
    left, top, width, height, scale = (int(a) for a in arguments[1:6])
    glyphs = read_font()
    lines = []
    for row in range((height // scale - TOP_MARGIN) // LINE_HEIGHT):
        text = ''
        for column in range(COLUMNS):
            cell = []
            for y in range(8):
                pixels = ''
                for x in range(8):
                    px = left + (TEXT_LEFT + column * 8 + x) * scale
                    py = top + (TOP_MARGIN + row * LINE_HEIGHT + y) * scale
                    lit = py < window_height and window[py][3 * px:3 * px + 3] != b'\0\0\0'
                    pixels += 'X' if lit else '.'
                cell.append(pixels)
            text += glyphs.get(tuple(cell), '#')
        lines.append(text.rstrip())
    print('\n'.join(lines))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
