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
    ("btn_sort.png", 110, 90, "SORT"),
    ("btn_info3.png", 100, 44, "INFO"),
]


# The status sheet's captions, left of where its values end: (text, x of the value's right
# edge, y from the bottom), as fractions of the 640 x 360 panel.
STATUS_CAPTIONS = [
    ("ATK", 0.612, 0.764), ("DEF", 0.927, 0.764), ("M.ATK", 0.612, 0.634), ("M.DEF", 0.927, 0.634),
    ("CRIT", 0.927, 0.509), ("C.DMG", 0.612, 0.386), ("HP", 0.927, 0.386),
    ("HEAL", 0.612, 0.263), ("WEAK", 0.927, 0.263), ("STRONG", 0.612, 0.14),
]


def status_frame():
    """The status sheet's panel: a dark frame with the captions the sheet itself does not draw."""
    w, h = 640, 360
    c = battle.Canvas(w, h, (40, 40, 48, 255))
    border = (150, 150, 160, 255)
    c.shade((lambda x, y: x < 2 or y < 2 or x > w - 2 or y > h - 2, (0, 0, w, h)), border)
    for text, right, y in STATUS_CAPTIONS:
        c.text(text, right * w - 110, (1 - y) * h, 2, (200, 200, 210, 255))
    return c.png()


# The comparison frame: two 312 x 300 half panels side by side, their stats right-aligned at
# 0.92 of a half; the captions stand left of them.
SWAP_CAPTIONS = [("HP", 0.66), ("ATK", 0.433), ("DEF", 0.322)]


def swap_frame(fill=(30, 70, 80, 255), titles=()):
    """The comparison frame: a frame, a divider between the halves and each half's captions;
    titles, when given, name the halves in their top left corners."""
    w, h, half, panel_h = 624, 310, 312, 300
    c = battle.Canvas(w, h, fill)
    light = (150, 200, 210, 255)
    c.shade((lambda x, y: x < 3 or y < 3 or x > w - 3 or y > h - 3 or abs(x - half) < 2, (0, 0, w, h)), light)
    for left in (0, half):
        for text, y in SWAP_CAPTIONS:
            c.text(text, left + half * 0.68, h - panel_h * y, 2, (200, 220, 225, 255))
    for left, title in zip((0, half), titles):
        c.text(title, left + half * 0.2, h - panel_h * 0.92, 2, (250, 230, 150, 255))
    return c.png()


def add_tables(t):
    tables.set_texts(t, TEXTS)


def pictures():
    """{path below the tree: PNG bytes}."""
    files = {"ui/" + path: placeholder.render(w, h, word) for path, w, h, word in PICTURES}
    files["ui/frame_status.png"] = status_frame()
    files["ui/frame_change.png"] = swap_frame()
    for k, word in enumerate(ATTRIBUTE_WORDS, 1):
        files["ui/btn_sort_cate%d.png" % k] = placeholder.render(56, 50, word, battle.COLOURS[k])
    for m, word in enumerate(SORT_WORDS, 1):
        files["ui/btn_sort_%d.png" % m] = placeholder.render(140, 48, word)
    return files
