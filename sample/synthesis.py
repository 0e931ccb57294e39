"""The skill synthesis screen's part of the sample set: its title and pictures."""

import battle
import placeholder
import swap
import tables

# 12 is the synthesis screen's title.
TEXTS = {
    12: "スキル合成",
}

DIAMOND = (120, 200, 250, 255)


def start_button():
    """"btn_gouseistart.png": its word on the left, the price (drawn by the screen, right-aligned
    at 0.88 of the width) between it and a diamond mark."""
    w, h = 220, 70
    c = battle.Canvas(w, h, (150, 60, 110, 255))
    light = (240, 180, 210, 255)
    c.shade((lambda x, y: x < 3 or y < 3 or x > w - 3 or y > h - 3, (0, 0, w, h)), light)
    c.text("SYNTH", w * 0.25, h * 0.5, 3, (255, 255, 255, 255))
    cx, cy, r = w * 0.94, h * 0.5, 8
    c.shade((lambda x, y: abs(x - cx) + abs(y - cy) <= r, (cx - r, cy - r, cx + r, cy + r)), DIAMOND)
    return c.png()


def add_tables(t):
    tables.set_texts(t, TEXTS)


def pictures():
    """{path below the tree: PNG bytes}."""
    return {
        "ui/frame_gousei.png": swap.swap_frame((70, 40, 80, 255), ("BASE", "MATERIAL")),
        "ui/btn_gouseistart.png": start_button(),
    }
