"""The growth screens' part of the sample set: their texts and pictures."""

import placeholder
import tables

# 7 is the level-up screen's title.
TEXTS = {
    7: "強化",
}

PANEL = (620, 280)

PICTURES = [
    ("frame_kyouka.png",) + PANEL, ("frame_kyouka_evolution.png",) + PANEL,
    ("btn_sort.png", 120, 56), ("icon_select.png", 60, 60),
]


def add_tables(t):
    tables.set_texts(t, TEXTS)


def pictures():
    """{path below the tree: PNG bytes}."""
    return {"ui/" + path: placeholder.render(w, h, path) for path, w, h in PICTURES}
