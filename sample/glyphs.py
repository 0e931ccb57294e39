"""Words in a TrueType font, drawn into the placeholder pictures: a small reader of the font's
outlines (cmap, loca, glyf, hmtx) and a scanline filler with anti-aliased coverage.

Plain Python (struct only), so the sample set still builds before anything else.
"""

import struct

# Sub-rows per pixel row of the filler; horizontal coverage is exact.
_SUBROWS = 4
# Line segments per quadratic curve.
_CURVE_STEPS = 6


class Font:
    """The outlines and advances of one TrueType font file (glyf outlines)."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        count = struct.unpack(">H", self.data[4:6])[0]
        self.tables = {}
        for i in range(count):
            tag, _sum, offset, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (offset, length)
        for needed in ("head", "maxp", "cmap", "loca", "glyf", "hhea", "hmtx"):
            if needed not in self.tables:
                raise ValueError("%s has no %s table" % (path, needed))
        head = self.tables["head"][0]
        self.units_per_em = self._u16(head + 18)
        self.long_loca = self._s16(head + 50) == 1
        self.glyph_count = self._u16(self.tables["maxp"][0] + 4)
        hhea = self.tables["hhea"][0]
        self.ascent = self._s16(hhea + 4)
        self.descent = self._s16(hhea + 6)
        self.metric_count = self._u16(hhea + 34)
        self.cmap = self._read_cmap()

    def _u16(self, at):
        return struct.unpack(">H", self.data[at:at + 2])[0]

    def _s16(self, at):
        return struct.unpack(">h", self.data[at:at + 2])[0]

    def _u32(self, at):
        return struct.unpack(">I", self.data[at:at + 4])[0]

    def _read_cmap(self):
        base = self.tables["cmap"][0]
        subtables = {}
        for i in range(self._u16(base + 2)):
            platform, encoding, offset = struct.unpack(">HHI", self.data[base + 4 + 8 * i:base + 12 + 8 * i])
            subtables[(platform, encoding)] = base + offset
        mapping = {}
        if (3, 10) in subtables and self._u16(subtables[(3, 10)]) == 12:
            at = subtables[(3, 10)]
            for g in range(self._u32(at + 12)):
                first, last, glyph = struct.unpack(">III", self.data[at + 16 + 12 * g:at + 28 + 12 * g])
                for code in range(first, last + 1):
                    mapping[code] = glyph + code - first
            return mapping
        for key in ((3, 1), (0, 3)):
            at = subtables.get(key)
            if at is None or self._u16(at) != 4:
                continue
            segments = self._u16(at + 6) // 2
            ends, starts = at + 14, at + 16 + 2 * segments
            deltas, ranges = starts + 2 * segments, starts + 4 * segments
            for s in range(segments):
                end, start = self._u16(ends + 2 * s), self._u16(starts + 2 * s)
                delta, range_offset = self._s16(deltas + 2 * s), self._u16(ranges + 2 * s)
                for code in range(start, end + 1):
                    if code == 0xFFFF:
                        continue
                    if range_offset == 0:
                        glyph = (code + delta) & 0xFFFF
                    else:
                        glyph = self._u16(ranges + 2 * s + range_offset + 2 * (code - start))
                        glyph = (glyph + delta) & 0xFFFF if glyph else 0
                    mapping[code] = glyph
            return mapping
        raise ValueError("no Unicode character map")

    def glyph_of(self, ch):
        return self.cmap.get(ord(ch), 0)

    def advance(self, glyph):
        metrics = self.tables["hmtx"][0]
        return self._u16(metrics + 4 * min(glyph, self.metric_count - 1))

    def _glyph_range(self, glyph):
        loca = self.tables["loca"][0]
        if self.long_loca:
            start, end = self._u32(loca + 4 * glyph), self._u32(loca + 4 * glyph + 4)
        else:
            start, end = 2 * self._u16(loca + 2 * glyph), 2 * self._u16(loca + 2 * glyph + 2)
        return self.tables["glyf"][0] + start, end - start

    def contours(self, glyph, depth=0):
        """The glyph's closed outlines in font units: lists of (x, y, on_curve)."""
        if glyph >= self.glyph_count or depth > 8:
            return []
        at, length = self._glyph_range(glyph)
        if length == 0:
            return []
        count = self._s16(at)
        if count < 0:
            return self._composite(at + 10, depth)
        ends = [self._u16(at + 10 + 2 * i) for i in range(count)]
        points = ends[-1] + 1 if ends else 0
        p = at + 10 + 2 * count
        p += 2 + self._u16(p)  # instructions
        flags = []
        while len(flags) < points:
            flag = self.data[p]
            p += 1
            flags.append(flag)
            if flag & 8:
                repeat = self.data[p]
                p += 1
                flags.extend([flag] * repeat)
        coords = []
        for short_bit, same_bit in ((2, 16), (4, 32)):
            value, column = 0, []
            for flag in flags[:points]:
                if flag & short_bit:
                    step = self.data[p]
                    p += 1
                    value += step if flag & same_bit else -step
                elif not flag & same_bit:
                    value += self._s16(p)
                    p += 2
                column.append(value)
            coords.append(column)
        out, first = [], 0
        for end in ends:
            out.append([(coords[0][i], coords[1][i], bool(flags[i] & 1)) for i in range(first, end + 1)])
            first = end + 1
        return out

    def _composite(self, p, depth):
        out = []
        while True:
            flags, glyph = self._u16(p), self._u16(p + 2)
            p += 4
            if flags & 1:
                dx, dy = self._s16(p), self._s16(p + 2)
                p += 4
            else:
                dx, dy = struct.unpack(">bb", self.data[p:p + 2])
                p += 2
            if not flags & 2:
                dx = dy = 0  # point matching: rare enough to place the part unmoved
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = d = self._s16(p) / 16384.0
                p += 2
            elif flags & 0x40:
                a, d = self._s16(p) / 16384.0, self._s16(p + 2) / 16384.0
                p += 4
            elif flags & 0x80:
                a, b, c, d = (self._s16(p + 2 * i) / 16384.0 for i in range(4))
                p += 8
            for contour in self.contours(glyph, depth + 1):
                out.append([(a * x + c * y + dx, b * x + d * y + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                return out


def _flatten(contour):
    """A closed outline as a polygon: quadratic pieces cut into short lines."""
    if not contour:
        return []
    pts = list(contour)
    if not pts[0][2]:
        # Start on a curve point: the last one, or the midpoint of two off-curve points.
        if pts[-1][2]:
            pts = [pts[-1]] + pts[:-1]
        else:
            mid = ((pts[0][0] + pts[-1][0]) / 2.0, (pts[0][1] + pts[-1][1]) / 2.0, True)
            pts = [mid] + pts
    polygon = [(pts[0][0], pts[0][1])]
    current = pts[0]
    control = None
    for point in pts[1:] + [pts[0]]:
        if point[2]:
            if control is None:
                polygon.append((point[0], point[1]))
            else:
                polygon.extend(_curve(current, control, point))
                control = None
            current = point
        else:
            if control is not None:
                mid = ((control[0] + point[0]) / 2.0, (control[1] + point[1]) / 2.0, True)
                polygon.extend(_curve(current, control, mid))
                current = mid
            control = point
    return polygon


def _curve(p0, p1, p2):
    out = []
    for i in range(1, _CURVE_STEPS + 1):
        t = i / float(_CURVE_STEPS)
        u = 1 - t
        out.append((u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
                    u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]))
    return out


def text_width(font, text, pixel_size):
    scale = pixel_size / float(font.units_per_em)
    return sum(font.advance(font.glyph_of(ch)) for ch in text) * scale


def coverage(font, text, pixel_size, width, height, left, baseline):
    """Ink coverage (0..1 floats, rows top down) of `text` set at `pixel_size` with its pen
    starting at (left, baseline) in pixels of a width x height picture."""
    scale = pixel_size / float(font.units_per_em)
    edges = []
    pen = float(left)
    for ch in text:
        glyph = font.glyph_of(ch)
        for contour in font.contours(glyph):
            polygon = [(pen + x * scale, baseline - y * scale) for x, y in _flatten(contour)]
            for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
                if y0 != y1:
                    edges.append((x0, y0, x1, y1))
        pen += font.advance(glyph) * scale
    cover = [0.0] * (width * height)
    if not edges:
        return cover
    top = max(0, int(min(min(e[1], e[3]) for e in edges)))
    bottom = min(height, int(max(max(e[1], e[3]) for e in edges)) + 1)
    weight = 1.0 / _SUBROWS
    for row in range(top, bottom):
        for sub in range(_SUBROWS):
            y = row + (sub + 0.5) / _SUBROWS
            crossings = []
            for x0, y0, x1, y1 in edges:
                if (y0 <= y < y1) or (y1 <= y < y0):
                    crossings.append((x0 + (y - y0) * (x1 - x0) / (y1 - y0), 1 if y1 > y0 else -1))
            crossings.sort()
            winding = 0
            for i, (x, direction) in enumerate(crossings):
                before = winding
                winding += direction
                if before != 0 and i > 0:
                    _span(cover, row * width, width, crossings[i - 1][0], x, weight)
    return cover


def _span(cover, offset, width, x0, x1, weight):
    x0, x1 = max(0.0, x0), min(float(width), x1)
    if x1 <= x0:
        return
    first, last = int(x0), int(x1)
    if first == last:
        cover[offset + first] += (x1 - x0) * weight
        return
    cover[offset + first] += (first + 1 - x0) * weight
    for x in range(first + 1, min(last, width)):
        cover[offset + x] += weight
    if last < width:
        cover[offset + last] += (x1 - last) * weight
