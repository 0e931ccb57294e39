"""The arena's part of the sample set: its texts, period reward tables and pictures."""

import placeholder
import tables

# Text ids the arena fills printf-style: 36, 38, 41 and 122 take an integer, 39 a string,
# 125 an integer and a string, 126 three integers, 128 an integer.
TEXTS = {
    36: "%d",
    37: "--位",
    38: "%d位",
    39: "%s",
    40: "まだ記録がありません",
    41: "%dラウンド",
    71: "チケット回復",
    72: "ダイヤ%d個でチケットを回復しますか？",
    121: "まだ記録がありません",
    122: "%dpt",
    123: "対戦ランキング",
    124: "ななしさん",
    125: "%d位 %s",
    126: "%d勝 %d敗 %dpt",
    127: "データエラー",
    128: "キャラクターID %dが見つかりません。$アプリを再起動してください。",
    129: "ランキングを読み込み中…",
}

RANK_HEADER = [["rank", "diamond", "crystal", "coin"], ["int", "int", "int", "int"]]
JOIN_HEADER = [["least", "diamond", "crystal", "coin"], ["int", "int", "int", "int"]]

# Kind prefix -> (rank rows for ranks 1, 2, 3, 4-10, 11-50; participation rows by least value).
REWARDS = {
    "arenadaily": ([[1, 5, 30, 10000], [2, 3, 20, 8000], [3, 2, 15, 6000], [4, 1, 10, 4000],
                    [11, 0, 5, 2000]],
                   [[1, 0, 1, 500], [3, 0, 2, 1000], [5, 1, 3, 2000]]),
    "arena": ([[1, 10, 60, 30000], [2, 7, 40, 20000], [3, 5, 30, 15000], [4, 3, 20, 10000],
               [11, 1, 10, 5000]],
              [[1, 0, 2, 1000], [5, 1, 5, 3000], [10, 2, 10, 6000]]),
    "arenavs": ([[1, 10, 50, 30000], [2, 7, 35, 20000], [3, 5, 25, 15000], [4, 3, 15, 10000],
                 [11, 1, 8, 5000]],
                [[0, 0, 1, 300], [3, 0, 3, 1000], [10, 1, 5, 3000]]),
}

BG = (640, 1136)
TAB = (160, 100)
SMALL = (120, 50)

PICTURES = [
    ("bg_arena.png",) + BG, ("bg_arena_vs.png",) + BG,
    ("btn_arenapresent.png",) + SMALL, ("btn_arenagacha.png",) + SMALL,
    ("btn_arenaitem.png",) + SMALL, ("btn_arena_weekly.png",) + TAB,
    ("btn_arena_daily.png",) + TAB, ("btn_arena_vs.png",) + TAB, ("btn_arena_kyoto.png",) + TAB,
    ("list_stageselect.png", 640, 91), ("btn_arena.png", 200, 80), ("btn_tab6.png",) + TAB,
    ("btn_arena_namechange.png", 140, 50),
] + [("bg_arena_daily%d.png" % d,) + BG for d in range(1, 8)]

# Frames lie over the background: opaque where their labels and buttons sit (fractions of
# the height, from the bottom), see-through elsewhere.
FRAMES = ["frame_arena.png", "frame_arena_daily.png", "frame_arena_vs.png"]
FRAME_BANDS = [(0.93, 1.0), (0.18, 0.31)]



def add_tables(t):
    """Rewrites the arena's texts in the "text" table and adds the reward tables."""
    tables.set_texts(t, TEXTS)
    for prefix, (rank, join) in REWARDS.items():
        t[prefix + "_ranking"] = {"header": [",".join(h) for h in RANK_HEADER], "rows": rank}
        t[prefix + "_join"] = {"header": [",".join(h) for h in JOIN_HEADER], "rows": join}


def frame(width, height, name, bands=FRAME_BANDS):
    """An RGBA frame: the name's placeholder in each band, transparent between them."""
    rgba = bytearray(width * height * 4)
    for low, high in bands:
        top, bottom = int(height * (1 - high)), int(height * (1 - low))
        band = placeholder.raster(width, bottom - top, name)
        for y in range(bottom - top):
            for x in range(width):
                i = ((top + y) * width + x) * 4
                j = (y * width + x) * 3
                rgba[i:i + 3] = band[j:j + 3]
                rgba[i + 3] = 255
    return placeholder.encode_png(width, height, rgba, channels=4)


# Panels: (width, height) and caption boxes (left, top, width, height, text) in picture pixels,
# standing where the real pictures print what the numbers mean. The reward panel (centred on
# the screen) has its amount columns at screen x 247, 345 and 448 and its rank rows from
# screen y 862 down by 46; the result popup its amounts at screen x 115, 237 and 358, y 557.
PANELS = {
    "frame_arena_present.png": ((600, 820), [
        (222, 40, 70, 26, "DIA"), (320, 40, 70, 26, "CRY"), (423, 40, 70, 26, "COIN"),
        (8, 85, 96, 26, "1st"), (8, 131, 96, 26, "2nd"), (8, 177, 96, 26, "3rd"),
        (8, 223, 96, 26, "4-10"), (8, 269, 96, 26, "11-50"), (8, 380, 96, 26, "JOIN")]),
    "frame_arena_presentget.png": ((600, 760), [
        (95, 330, 80, 26, "DIA"), (217, 330, 80, 26, "CRY"), (338, 330, 80, 26, "COIN")]),
}


def panel(size, name, captions):
    """An opaque panel: the name in a strip along the top, caption boxes on a plain body."""
    width, height = size
    body = placeholder.colour_for(name)
    rgb = bytearray(bytes(body) * (width * height))

    def paste(left, top, w, h, label):
        box = placeholder.raster(w, h, label)
        for y in range(h):
            start = ((top + y) * width + left) * 3
            rgb[start:start + w * 3] = box[y * w * 3:(y + 1) * w * 3]

    paste(0, 0, width, 30, name)
    for left, top, w, h, label in captions:
        paste(left, top, w, h, label)
    return placeholder.encode_png(width, height, rgb)


def pictures():
    """{path below the tree: PNG bytes} of the arena's pictures."""
    files = {"ui/" + path: placeholder.render(w, h, path) for path, w, h in PICTURES}
    for name in FRAMES:
        files["ui/" + name] = frame(BG[0], BG[1], name)
    for name, (size, captions) in PANELS.items():
        files["ui/" + name] = panel(size, name, captions)
    return files
