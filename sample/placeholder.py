"""Placeholder pictures: a coloured PNG with a border that shows its own name.

Written with zlib and struct only, so the sample set builds before anything else.
"""

import struct
import zlib

# 5 x 7 glyphs, rows top to bottom, "#" is ink.
_GLYPHS = {
    "A": ".###. #...# #...# ##### #...# #...# #...#",
    "B": "####. #...# #...# ####. #...# #...# ####.",
    "C": ".###. #...# #.... #.... #.... #...# .###.",
    "D": "####. #...# #...# #...# #...# #...# ####.",
    "E": "##### #.... #.... ####. #.... #.... #####",
    "F": "##### #.... #.... ####. #.... #.... #....",
    "G": ".###. #...# #.... #.### #...# #...# .####",
    "H": "#...# #...# #...# ##### #...# #...# #...#",
    "I": ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",
    "J": "..### ...#. ...#. ...#. ...#. #..#. .##..",
    "K": "#...# #..#. #.#.. ##... #.#.. #..#. #...#",
    "L": "#.... #.... #.... #.... #.... #.... #####",
    "M": "#...# ##.## #.#.# #.#.# #...# #...# #...#",
    "N": "#...# #...# ##..# #.#.# #..## #...# #...#",
    "O": ".###. #...# #...# #...# #...# #...# .###.",
    "P": "####. #...# #...# ####. #.... #.... #....",
    "Q": ".###. #...# #...# #...# #.#.# #..#. .##.#",
    "R": "####. #...# #...# ####. #.#.. #..#. #...#",
    "S": ".#### #.... #.... .###. ....# ....# ####.",
    "T": "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    "U": "#...# #...# #...# #...# #...# #...# .###.",
    "V": "#...# #...# #...# #...# #...# .#.#. ..#..",
    "W": "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.",
    "X": "#...# #...# .#.#. ..#.. .#.#. #...# #...#",
    "Y": "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",
    "Z": "##### ....# ...#. ..#.. .#... #.... #####",
    "a": "..... ..... .###. ....# .#### #...# .####",
    "b": "#.... #.... #.##. ##..# #...# #...# ####.",
    "c": "..... ..... .###. #.... #.... #...# .###.",
    "d": "....# ....# .##.# #..## #...# #...# .####",
    "e": "..... ..... .###. #...# ##### #.... .###.",
    "f": "..##. .#..# .#... ###.. .#... .#... .#...",
    "g": "..... .#### #...# #...# .#### ....# .###.",
    "h": "#.... #.... #.##. ##..# #...# #...# #...#",
    "i": "..#.. ..... .##.. ..#.. ..#.. ..#.. .###.",
    "j": "...#. ..... ..##. ...#. ...#. #..#. .##..",
    "k": "#.... #.... #..#. #.#.. ##... #.#.. #..#.",
    "l": ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",
    "m": "..... ..... ##.#. #.#.# #.#.# #...# #...#",
    "n": "..... ..... #.##. ##..# #...# #...# #...#",
    "o": "..... ..... .###. #...# #...# #...# .###.",
    "p": "..... ..... ####. #...# ####. #.... #....",
    "q": "..... ..... .##.# #..## .#### ....# ....#",
    "r": "..... ..... #.##. ##..# #.... #.... #....",
    "s": "..... ..... .###. #.... .###. ....# ####.",
    "t": ".#... .#... ###.. .#... .#... .#..# ..##.",
    "u": "..... ..... #...# #...# #...# #..## .##.#",
    "v": "..... ..... #...# #...# #...# .#.#. ..#..",
    "w": "..... ..... #...# #...# #.#.# #.#.# .#.#.",
    "x": "..... ..... #...# .#.#. ..#.. .#.#. #...#",
    "y": "..... ..... #...# #...# .#### ....# .###.",
    "z": "..... ..... ##### ...#. ..#.. .#... #####",
    "0": ".###. #...# #..## #.#.# ##..# #...# .###.",
    "1": "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",
    "2": ".###. #...# ....# ...#. ..#.. .#... #####",
    "3": "##### ...#. ..#.. ...#. ....# #...# .###.",
    "4": "...#. ..##. .#.#. #..#. ##### ...#. ...#.",
    "5": "##### #.... ####. ....# ....# #...# .###.",
    "6": "..##. .#... #.... ####. #...# #...# .###.",
    "7": "##### ....# ...#. ..#.. .#... .#... .#...",
    "8": ".###. #...# #...# .###. #...# #...# .###.",
    "9": ".###. #...# #...# .#### ....# ...#. .##..",
    "_": "..... ..... ..... ..... ..... ..... #####",
    ".": "..... ..... ..... ..... ..... .##.. .##..",
    "-": "..... ..... ..... ##### ..... ..... .....",
    "/": "....# ....# ...#. ..#.. .#... #.... #....",
    " ": "..... ..... ..... ..... ..... ..... .....",
}
_UNKNOWN = "##### #...# #...# #...# #...# #...# #####"

GLYPH_W = 5
GLYPH_H = 7


def glyph_rows(ch):
    """The glyph of ch as 7 strings of 5 cells; an unknown character shows a box."""
    return _GLYPHS.get(ch, _UNKNOWN).split(" ")


def colour_for(name):
    """A stable dark background colour for a name (crc32 keeps it the same every run)."""
    h = zlib.crc32(name.encode("utf-8"))
    return (40 + (h & 0x7F), 40 + ((h >> 8) & 0x7F), 40 + ((h >> 16) & 0x7F))


def encode_png(width, height, pixels, channels=3):
    """PNG bytes of an 8-bit RGB (channels 3) or RGBA (4) image; pixels is
    width * height * channels bytes, rows top down."""
    stride = width * channels
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # filter: none
        raw += pixels[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2 if channels == 3 else 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))


def _wrap(text, per_line):
    return [text[i:i + per_line] for i in range(0, len(text), per_line)] or [""]


# From this size on a picture is a backdrop for other nodes, not a word of its own.
BACKDROP_MIN = (240, 160)

# Whatever their size, frames, rows, bars, headers, footers, banners, lists and backgrounds
# carry the texts and buttons that screens lay over them, so their name stays in the corner.
# Buttons, icons and text pictures keep their word in the middle.
BACKDROP_PREFIXES = ("frame_", "header", "banner_", "list_", "bg_", "bar_", "bord_", "infobar",
                     "popup")
BACKDROP_SUFFIXES = ("_frame", "_footer", "_back", "_bg", "_list", "_banner", "_bar")
WORD_PREFIXES = ("btn_", "icon_", "txt_")
BACKDROP_NAMES = {"box_comment_620"}


def is_backdrop_name(label):
    """True when `label`, a picture's file name, names something screens draw over."""
    name = label.rsplit("/", 1)[-1]
    if name.endswith(".png"):
        name = name[:-4]
    if name.startswith(WORD_PREFIXES):
        return False
    return (name in BACKDROP_NAMES or name.startswith(BACKDROP_PREFIXES)
            or name.endswith(BACKDROP_SUFFIXES))


def render(width, height, label, background=None):
    """PNG bytes: background colour, a 2-pixel light border and label drawn centred."""
    return encode_png(width, height, raster(width, height, label, background))


def raster(width, height, label, background=None):
    """The RGB pixels of render(), width * height * 3 bytes, rows top down."""
    if width < 1 or height < 1:
        raise ValueError("picture size must be positive: %dx%d" % (width, height))
    bg = background or colour_for(label)
    border = tuple(min(255, c + 110) for c in bg)
    ink = (255, 255, 255)
    stride = width * 3
    px = bytearray(bytes(bg) * (width * height))

    def fill(x0, y0, x1, y1, colour):
        x0, y0 = max(0, x0), max(0, y0)
        x1, y1 = min(width, x1), min(height, y1)
        if x0 >= x1 or y0 >= y1:
            return
        run = bytes(colour) * (x1 - x0)
        for y in range(y0, y1):
            px[y * stride + x0 * 3:y * stride + x1 * 3] = run

    b = 2 if width > 8 and height > 8 else 1
    fill(0, 0, width, b, border)
    fill(0, height - b, width, height, border)
    fill(0, 0, b, height, border)
    fill(width - b, 0, width, height, border)

    # Largest scale at which the label fits, wrapping it over several lines when needed. A
    # frame, popup or background keeps its name small in the top left corner: the texts that
    # screens draw over it must stay readable.
    inner_w, inner_h = max(1, width - 2 * b - 4), max(1, height - 2 * b - 4)
    backdrop = (width >= BACKDROP_MIN[0] and height >= BACKDROP_MIN[1]) or is_backdrop_name(label)
    best = None
    for scale in range(2 if backdrop else 8, 0, -1):
        per_line = max(1, inner_w // ((GLYPH_W + 1) * scale))
        lines = _wrap(label, per_line)
        if len(lines) * (GLYPH_H + 2) * scale <= inner_h:
            best = (scale, lines)
            break
    if best is None:
        per_line = max(1, inner_w // (GLYPH_W + 1))
        best = (1, _wrap(label, per_line)[:max(1, inner_h // (GLYPH_H + 2))])
    scale, lines = best
    if backdrop and len(lines) > 1 and not (width >= BACKDROP_MIN[0] and height >= BACKDROP_MIN[1]):
        # A small bar keeps one line of its name, or it spills over the values drawn on it.
        scale, lines = 1, _wrap(label, max(1, inner_w // (GLYPH_W + 1)))[:1]

    line_h = (GLYPH_H + 2) * scale
    top = b + 2 if backdrop else (height - len(lines) * line_h) // 2 + scale
    for li, line in enumerate(lines):
        left = b + 2 if backdrop else (width - len(line) * (GLYPH_W + 1) * scale + scale) // 2
        y0 = top + li * line_h
        for ci, ch in enumerate(line):
            x0 = left + ci * (GLYPH_W + 1) * scale
            for gy, row in enumerate(glyph_rows(ch)):
                for gx, cell in enumerate(row):
                    if cell == "#":
                        fill(x0 + gx * scale, y0 + gy * scale,
                             x0 + (gx + 1) * scale, y0 + (gy + 1) * scale, ink)
    return px
