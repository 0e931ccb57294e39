"""The growth screens' part of the sample set: their texts and pictures."""

import placeholder
import tables

# 7 and 83 are the level-up and sale screens' titles, 85 takes the count picked.
TEXTS = {
    7: "強化",
    83: "売却",
    85: "%d体選択中",
}

PANEL = (620, 280)

PICTURES = [
    ("frame_kyouka.png",) + PANEL, ("frame_kyouka_evolution.png",) + PANEL,
    ("btn_sort.png", 120, 56), ("icon_select.png", 60, 60),
    ("btn_sell.png", 160, 70),
]


def add_tables(t):
    tables.set_texts(t, TEXTS)


def pictures():
    """{path below the tree: PNG bytes}."""
    return {"ui/" + path: placeholder.render(w, h, path) for path, w, h in PICTURES}
