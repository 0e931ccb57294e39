"""Pictures of the battle that a player must read by eye.

The board's panels are flat-topped hexagons filled in their kind's colour with a mark of
their own; specials are dark hexagons with a bright mark and their number. Characters are
figures in their attribute's colour carrying their animation id; icons carry the icon id.
Pictures with transparency are RGBA PNGs written here with zlib and struct.
"""

import math
import struct
import zlib

import catalog
import placeholder
import tables as tb

# Attribute / panel colours 1-5: fire, water, wood, light, dark.
# Fire leans to orange so that it stands out on the board's red ground.
COLOURS = {1: (255, 125, 30), 2: (50, 120, 230), 3: (60, 180, 70), 4: (245, 225, 80), 5: (150, 70, 200)}
GREY = (120, 120, 130)
PANEL = 100
CHARA = 160


class Canvas:
    """An RGBA picture, rows top down."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(fill) * (w * h))

    def put(self, x, y, rgba):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            self.px[i:i + 4] = bytes(rgba)

    def shade(self, shape, rgba):
        """Paints every pixel of the shape's box whose centre lies inside it."""
        inside, (x0, y0, x1, y1) = shape
        colour = bytes(rgba)
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)) + 1)):
            row = y * self.w
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)) + 1)):
                if inside(x + 0.5, y + 0.5):
                    i = (row + x) * 4
                    self.px[i:i + 4] = colour

    def text(self, label, cx, cy, scale, rgba):
        width = len(label) * (placeholder.GLYPH_W + 1) * scale - scale
        left = int(cx - width / 2)
        top = int(cy - placeholder.GLYPH_H * scale / 2)
        for ci, ch in enumerate(label):
            x0 = left + ci * (placeholder.GLYPH_W + 1) * scale
            for gy, row in enumerate(placeholder.glyph_rows(ch)):
                for gx, cell in enumerate(row):
                    if cell == "#":
                        for dy in range(scale):
                            for dx in range(scale):
                                self.put(x0 + gx * scale + dx, top + gy * scale + dy, rgba)

    def png(self):
        raw = bytearray()
        stride = self.w * 4
        for y in range(self.h):
            raw.append(0)
            raw += self.px[y * stride:(y + 1) * stride]

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        ihdr = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
                + chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))


def in_hexagon(cx, cy, r):
    """Flat-topped hexagon of circumradius r around (cx, cy)."""
    half = r * math.sqrt(3) / 2

    def inside(x, y):
        dx, dy = abs(x - cx), abs(y - cy)
        return dy <= half and half * dx + r / 2 * dy <= half * r
    return inside, (cx - r, cy - half, cx + r, cy + half)


def in_circle(cx, cy, r):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r), (cx - r, cy - r, cx + r, cy + r)


def in_ring(cx, cy, r, width):
    return ((lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r),
            (cx - r, cy - r, cx + r, cy + r))


def in_polygon(points):
    def inside(x, y):
        hit = False
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return inside, (min(xs), min(ys), max(xs), max(ys))


def near_segment(ax, ay, bx, by, width):
    def inside(x, y):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        return (x - ax - t * vx) ** 2 + (y - ay - t * vy) ** 2 <= width * width
    return inside, (min(ax, bx) - width, min(ay, by) - width, max(ax, bx) + width, max(ay, by) + width)


def without(shape, hole):
    """The shape with the hole cut out."""
    inside, box = shape
    cut = hole[0]
    return (lambda x, y: inside(x, y) and not cut(x, y)), box


def either(first, second):
    a, (ax0, ay0, ax1, ay1) = first
    b, (bx0, by0, bx1, by1) = second
    return (lambda x, y: a(x, y) or b(x, y)), (min(ax0, bx0), min(ay0, by0), max(ax1, bx1), max(ay1, by1))


def lighter(rgb, amount=90):
    return tuple(min(255, c + amount) for c in rgb)


def darker(rgb, amount=70):
    return tuple(max(0, c - amount) for c in rgb)


def hex_base(fill, border):
    c = Canvas(PANEL, PANEL)
    c.shade(in_hexagon(50, 50, 49), border + (255,))
    c.shade(in_hexagon(50, 50, 43), fill + (255,))
    return c


# A mark of each colour, white on the panel: 1 flame, 2 drop, 3 leaf, 4 star, 5 moon.
def colour_mark(c, kind):
    white = (255, 255, 255, 255)
    if kind == 1:
        c.shade(in_polygon([(50, 22), (68, 58), (60, 76), (40, 76), (32, 58)]), white)
    elif kind == 2:
        c.shade(in_circle(50, 60, 16), white)
        c.shade(in_polygon([(50, 22), (64, 54), (36, 54)]), white)
    elif kind == 3:
        c.shade(in_polygon([(28, 70), (40, 36), (72, 28), (62, 62)]), white)
    elif kind == 4:
        points = []
        for i in range(10):
            r = 26 if i % 2 == 0 else 11
            a = -math.pi / 2 + i * math.pi / 5
            points.append((50 + r * math.cos(a), 52 + r * math.sin(a)))
        c.shade(in_polygon(points), white)
    else:
        c.shade(without(in_circle(50, 50, 24), in_circle(62, 42, 20)), white)


def special_mark(c, kind):
    gold = (255, 220, 90, 255)
    if kind in (6, 8, 9):
        c.shade(in_ring(50, 50, 30, 6), gold)
    elif kind == 7:  # recovery
        c.shade(either(in_polygon([(43, 26), (57, 26), (57, 74), (43, 74)]),
                       in_polygon([(26, 43), (74, 43), (74, 57), (26, 57)])), (120, 255, 140, 255))
    elif kind == 10:
        c.shade(near_segment(28, 28, 72, 72, 5), gold)
        c.shade(near_segment(28, 72, 72, 28, 5), gold)
    elif kind == 11:
        c.shade(near_segment(50, 14, 50, 86, 6), gold)
    elif kind == 12:  # every panel of one colour: the five colours
        for i, k in enumerate(sorted(COLOURS)):
            a = -math.pi / 2 + i * 2 * math.pi / 5
            c.shade(in_circle(50 + 22 * math.cos(a), 50 + 22 * math.sin(a), 9), COLOURS[k] + (255,))
    elif kind == 13:
        c.shade(in_ring(50, 50, 36, 5), gold)
        c.shade(in_ring(50, 50, 20, 5), gold)
    c.text(str(kind), 50, 84, 2, (255, 255, 255, 255))


def panel(kind):
    if kind in COLOURS:
        c = hex_base(COLOURS[kind], lighter(COLOURS[kind]))
        colour_mark(c, kind)
        return c.png()
    c = hex_base((45, 40, 60), (255, 220, 90))
    special_mark(c, kind)
    return c.png()


def outline(rgb):
    c = Canvas(PANEL, PANEL)
    c.shade(without(in_hexagon(50, 50, 50), in_hexagon(50, 50, 42)), rgb + (255,))
    return c.png()


def glow():
    c = Canvas(PANEL, PANEL)
    c.shade(in_hexagon(50, 50, 50), (255, 255, 255, 110))
    return c.png()


def dot():
    c = Canvas(24, 24)
    c.shade(in_circle(12, 12, 10), (255, 255, 255, 255))
    return c.png()


def line(kind):
    """Link lines: 2 vertical, 1 rising to the right, 3 falling to the right."""
    if kind == 2:
        c = Canvas(20, 60)
        c.shade(near_segment(10, 2, 10, 58, 5), (255, 255, 255, 255))
    else:
        c = Canvas(60, 40)
        ends = (4, 36, 56, 4) if kind == 1 else (4, 4, 56, 36)
        c.shade(near_segment(*ends, 5), (255, 255, 255, 255))
    return c.png()


def board_picture(w, h, fill, border):
    c = Canvas(w, h, border + (255,))
    inner = bytes(border + (255,)) * 4 + bytes(fill + (255,)) * (w - 8) + bytes(border + (255,)) * 4
    for y in range(4, h - 4):
        c.px[y * w * 4:(y + 1) * w * 4] = inner
    return c.png()


def bar(w, h, fill):
    return board_picture(w, h, fill, darker(fill, 40))


def bar_frame(w, h):
    """A light border around a transparent middle, laid over a bar."""
    c = Canvas(w, h, (240, 230, 200, 255))
    clear = bytes(4)
    for y in range(2, h - 2):
        c.px[(y * w + 2) * 4:(y * w + w - 2) * 4] = clear * (w - 4)
    return c.png()


def attribute_frame(colour):
    """A border in the attribute's colour with a badge in the corner; the icon shows through."""
    c = Canvas(110, 110)
    c.shade(without(in_polygon([(0, 0), (110, 0), (110, 110), (0, 110)]),
                    in_polygon([(6, 6), (104, 6), (104, 104), (6, 104)])), colour + (255,))
    c.shade(in_circle(92, 18, 14), colour + (255,))
    c.shade(in_ring(92, 18, 14, 2), (255, 255, 255, 255))
    return c.png()


def sparkle(size, rgb):
    """A four-pointed star on a clear ground."""
    c = Canvas(size, size)
    m, r, w = size / 2, size / 2 - 1, size / 8
    c.shade(in_polygon([(m, m - r), (m + w, m - w), (m + r, m), (m + w, m + w), (m, m + r), (m - w, m + w),
                        (m - r, m), (m - w, m - w)]), rgb + (255,))
    return c.png()


def ready_marker():
    """A small arrow under a member who may act."""
    c = Canvas(40, 24)
    c.shade(in_polygon([(2, 2), (38, 2), (20, 22)]), (255, 240, 120, 255))
    return c.png()


def attribute_of_set(sid):
    return tb.chara_attribute(sid % 100) if sid % 100 else 0


_FIGURES = {}


def mirrored_text(c, label, cx, cy, scale, rgba):
    """The label as a mirror shows it: a mirrored sprite shows it the right way round."""
    w = len(label) * (placeholder.GLYPH_W + 1) * scale
    h = (placeholder.GLYPH_H + 1) * scale
    probe = Canvas(w, h)
    probe.text(label, w / 2, h / 2, scale, rgba)
    left, top = int(cx - w / 2), int(cy - h / 2)
    for y in range(h):
        for x in range(w):
            i = (y * w + x) * 4
            if probe.px[i + 3]:
                c.put(left + w - 1 - x, top + y, tuple(probe.px[i:i + 4]))


def both_ways(c, label, cx, cy, scale, rgba):
    """The id as written and, under it, mirrored: the party's sprites are shown mirrored."""
    c.text(label, cx, cy, scale, rgba)
    mirrored_text(c, label, cx, cy + (placeholder.GLYPH_H + 2) * scale, scale, rgba)


def _figure_base(colour, pose, frame):
    """Head and body in the colour, facing left; odd frames bob a little. Drawn once."""
    key = (colour, pose, frame)
    if key not in _FIGURES:
        c = Canvas(CHARA, CHARA)
        bob = 4 if frame % 2 else 0
        lean = -{"attack": 18, "run": 8}.get(pose, 0)
        dark = darker(colour) + (255,)
        c.shade(in_polygon([(48 + lean, 62 + bob), (112 + lean, 62 + bob), (122, 150), (38, 150)]), dark)
        c.shade(in_polygon([(52 + lean, 66 + bob), (108 + lean, 66 + bob), (117, 146), (43, 146)]), colour + (255,))
        c.shade(in_circle(80 + lean, 38 + bob, 24), dark)
        c.shade(in_circle(80 + lean, 38 + bob, 20), lighter(colour, 60) + (255,))
        c.shade(in_circle(72 + lean, 34 + bob, 4), (20, 20, 20, 255))
        c.text(pose[0].upper(), 140, 16, 2, (255, 255, 255, 255))
        _FIGURES[key] = bytes(c.px)
    return _FIGURES[key]


def figure(sid, pose, frame):
    """A character of animation set sid in its attribute's colour, the id on its body and the
    pose's letter above."""
    c = Canvas(CHARA, CHARA)
    c.px[:] = _figure_base(COLOURS.get(attribute_of_set(sid), GREY), pose, frame)
    both_ways(c, str(sid), 80, 96, 2, (255, 255, 255, 255))
    return c.png()


def chara_icon(icon_id):
    cid = icon_id % 100
    colour = COLOURS.get(tb.chara_attribute(cid) if cid else 0, GREY)
    c = Canvas(100, 100, darker(colour, 40) + (255,))
    c.shade(in_circle(50, 40, 24), lighter(colour, 60) + (255,))
    c.shade(in_circle(58, 36, 4), (20, 20, 20, 255))
    both_ways(c, str(icon_id), 50, 70, 2, (255, 255, 255, 255))
    return c.png()


def pictures(t):
    """{tree path: PNG bytes} replacing the plain placeholders of these pictures."""
    files = {}
    for kind in range(1, 6):
        files["ui/puzzle/puzzle_icon%d.png" % kind] = panel(kind)
        files["ui/puzzle/block_white%d.png" % kind] = outline(lighter(COLOURS[kind], 60))
    for kind in range(6, 14):
        files["ui/puzzle/puzzle_icon%d_1.png" % kind] = panel(kind)
    files["ui/puzzle/block_white.png"] = glow()
    files["ui/puzzle/pazzle_dot.png"] = dot()
    for kind in (1, 2, 3):
        files["ui/puzzle/puzzle_line%d.png" % kind] = line(kind)
    files["ui/puzzle/bg_masu1.png"] = board_picture(640, 660, (30, 26, 40), (90, 80, 110))
    files["ui/puzzle/bg_masu2.png"] = board_picture(600, 560, (48, 44, 66), (110, 100, 140))
    # Gauges sized to their places: party gauges 112 apart, each leaving the room on its left
    # where its member's HP number stands (the gauge on that side is drawn over it); the
    # super-time bar under its button.
    for name, (w, h) in (("bar_frame_back", (64, 20)), ("bar_frame_supertime_back", (160, 20))):
        files["ui/puzzle/%s.png" % name] = board_picture(w, h, (30, 26, 40), (30, 26, 40))
    files["ui/puzzle/bar_frame.png"] = bar_frame(64, 20)
    files["ui/puzzle/bar_supertime_frame.png"] = bar_frame(160, 20)
    files["ui/puzzle/bar_color1.png"] = bar(60, 16, (70, 200, 90))
    files["ui/puzzle/bar_color2.png"] = bar(60, 16, (70, 140, 230))
    files["ui/puzzle/bar_supertime.png"] = bar(156, 16, (250, 200, 60))
    files["ui/puzzle/btn_feaver.png"] = placeholder.render(120, 56, "SUPER")
    # Frames laid over or beside icons and text: only their edges are drawn.
    for attribute, colour in COLOURS.items():
        files["ui/box/box_zokusei_%d.png" % attribute] = attribute_frame(colour)
    files["ui/icon_selectchara.png"] = ready_marker()
    files["ui/puzzle/kirakira4.png"] = sparkle(64, (255, 250, 200))
    for name in ("drop1", "drop2", "drop3", "drop4", "drop5", "enagy"):
        files["ss/peffect/%s.png" % name] = sparkle(32, (255, 255, 255))
    for name, label in (("btn_gohelp", "HELP"), ("btn_gobuff", "BUFF"), ("btn_setting", "SET"),
                        ("puzzle/btn_auto", "AUTO")):
        files["ui/%s.png" % name] = placeholder.render(52, 52, label)
    files["ui/puzzle/btn_auto_no.png"] = placeholder.render(52, 52, "AUTO", (60, 60, 60))
    files["ui/box_comment_620.png"] = board_picture(620, 80, (40, 30, 20), (240, 220, 170))
    for icon_id in tb.icon_ids(t):
        files["ui/chara/%d.png" % icon_id] = chara_icon(icon_id)
    for sid in tb.animation_set_ids(t):
        for pose, frames, _fps in catalog.CHARA_ANIMATIONS:
            for i in range(frames):
                files["ss/chara/chara%d/%s_%d.png" % (sid, pose, i)] = figure(sid, pose, i)
    return files
