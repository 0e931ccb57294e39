"""The member swap, the sort popup and the party status sheet in the sample set: their texts
and pictures. The sort buttons carry the word of what they choose; the attribute buttons the
attribute's colour."""

import battle
import placeholder
import tables

# 13 the swap screen's title, 82 the status sheet's (no conversions), 34 a cell's level.
TEXTS = {
    13: "メンバー入れ替え",
    34: "Lv.%d",
    82: "パーティステータス",
}

ATTRIBUTE_WORDS = ["FIRE", "WATER", "WOOD", "LIGHT", "DARK"]
SORT_WORDS = ["NEW", "OLD", "LV HI", "LV LO", "RARE HI", "RARE LO", "HP HI", "HP LO",
              "ATK HI", "ATK LO"]

PICTURES = [
    ("frame_change.png", 624, 310, "SWAP FRAME"),
    ("btn_sort.png", 110, 90, "SORT"),
    ("btn_irekae.png", 160, 64, "SWAP"),
    ("btn_info3.png", 100, 44, "INFO"),
    ("frame_status.png", 640, 360, ""),
    ("icon_try.png", 30, 30, "R"),
    ("icon_evolution.png", 30, 30, "E"),
]


def add_tables(t):
    tables.set_texts(t, TEXTS)


def pictures():
    """{path below the tree: PNG bytes}."""
    files = {"ui/" + path: placeholder.render(w, h, word) for path, w, h, word in PICTURES}
    for k, word in enumerate(ATTRIBUTE_WORDS, 1):
        files["ui/btn_sort_cate%d.png" % k] = placeholder.render(56, 50, word, battle.COLOURS[k])
    for m, word in enumerate(SORT_WORDS, 1):
        files["ui/btn_sort_%d.png" % m] = placeholder.render(140, 48, word)
    return files
