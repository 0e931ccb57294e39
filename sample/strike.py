"""What the battle's hits, kills and drops show: the opening of the drop box and the egg, the
particle effects of every skill effect id, the arrows of the buff icon, the rarity star and the
text of a skill that finds no target.

The arrows are a green triangle up and a red one down, the star a yellow five-point star; an
opening box or egg is drawn open with its lid raised, in the box's or the egg's colour.
"""

import math

import battle
import catalog
import media
import tables

TEXTS = {32: "対象がいません"}

DROPS = {
    # file: ({animation: (fps, picture stem, frames)}, colour)
    "ss/drop/ss_drop_box/ss_drop_box.ssbp": (
        {"ss_drop/box1": (8, "box1", 3), "ss_drop/box1_open": (8, "box1_open", 3)}, (160, 40, 40)),
    "ss/drop/ss_drop_egg/ss_drop_egg.ssbp": (
        {"ss_drop/box2": (8, "box2", 3), "ss_drop/box2_open": (8, "box2_open", 3)}, (230, 220, 190)),
}


def add_tables(t):
    tables.set_texts(t, TEXTS)


def triangle(w, h, up, rgb):
    c = battle.Canvas(w, h)
    points = [(w / 2, 2), (w - 2, h - 2), (2, h - 2)] if up else [(2, 2), (w - 2, 2), (w / 2, h - 2)]
    c.shade(battle.in_polygon(points), rgb + (255,))
    return c.png()


def star(size, rgb):
    c = battle.Canvas(size, size)
    centre, outer, inner = size / 2, size / 2 - 1, size / 5
    points = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = math.pi / 2 + k * math.pi / 5
        points.append((centre + r * math.cos(a), centre - r * math.sin(a)))
    c.shade(battle.in_polygon(points), rgb + (255,))
    return c.png()


def drop_frame(stem, frame, rgb):
    """A box or an egg (colour rgb) with the frame's label; the opening ones show the lid up."""
    c = battle.Canvas(120, 120)
    lift = frame * 12 if stem.endswith("_open") else 0
    c.shade(battle.in_polygon([(20, 60), (100, 60), (100, 110), (20, 110)]), rgb + (255,))
    c.shade(battle.in_polygon([(14, 40 - lift), (106, 40 - lift), (106, 56 - lift), (14, 56 - lift)]),
            battle.lighter(rgb) + (255,))
    c.text(stem.upper(), 60, 86, 1, (20, 20, 20, 255))
    return c.png()


def files(t):
    """{tree path: bytes}: the drop files with their openings, particles, arrows, star."""
    out = {}
    for path, (anims, rgb) in DROPS.items():
        folder = path.rsplit("/", 1)[0]
        described = {}
        for name, (fps, stem, frames) in anims.items():
            pictures = ["%s/%s_%d.png" % (folder, stem, i) for i in range(frames)]
            described[name] = (fps, pictures)
            for i, picture in enumerate(pictures):
                out[picture] = drop_frame(stem, i, rgb)
        out[path] = media.ssbp(described)
    colours = sorted(catalog.PARTICLE_COLOURS.items())
    for eid in tables.effect_ids(t):
        _, colour = colours[int(eid) % len(colours)]
        out["ss/peffect/%s.plist" % eid] = media.particle_plist("effect%s.png" % eid, colour)
        out["ss/peffect/effect%s.png" % eid] = battle.sparkle(32, (255, 255, 255))
    out["ui/buff/up.png"] = triangle(20, 20, True, (60, 220, 90))
    out["ui/buff/down.png"] = triangle(20, 20, False, (230, 60, 60))
    out["ui/icon_try.png"] = star(29, (250, 210, 40))
    return out
