"""The gacha side of the sample set: draw tables and their featured lists, the gacha's texts,
pictures, the sixth reveal sound and the gacha animations (with frame counts of their own,
since the game waits for frame 300 of the start and frame 100 of each opening)."""

import battle
import formation
import media
import placeholder
import tables

# Texts 8 (level as integer, maximum level as text) and 9 (speed as text) come with the
# formation's tables, which take the same conversions.
TEXTS = {
    24: "ノーマルガチャ",
    57: "スペシャルガチャ",
    69: "このキャラクターでよろしいですか？",
    70: "「はい」でこの仲間と冒険を始めます。$「いいえ」でもう一度引きなおします。",
    80: "ノーマル11連ガチャ",
    94: "属性ガチャ",
    95: "属性11連ガチャ",
}

# Characters of rarity 4 (ids 4 and 9) stand in every table so that the eleven-draw's
# guarantee always has rows; id 10 (rarity 5) stands in each with weight 0.
RARITY_FOUR = (4, 9)
NEVER = 10


def _draw_rows(ids, level):
    rows = [[cid, level + tables.chara_rarity(cid), 40 // tables.chara_rarity(cid)] for cid in ids]
    rows += [[cid, level + 4, 4] for cid in RARITY_FOUR if cid not in ids]
    rows.append([NEVER, level + 5, 0])
    return rows


def draw_tables():
    """{table name: rows} of the seven draw tables."""
    out = {"gacha": _draw_rows([1, 2, 3, 5, 6, 7, 8, 11, 12], 1),
           "spgacha": _draw_rows([5, 6, 7, 8], 5)}
    for a in range(1, 6):
        ids = [cid for cid in range(1, tables.CHARA_COUNT + 1) if tables.chara_attribute(cid) == a]
        out["gacha%d" % a] = _draw_rows(ids, 2)
    return out


def add_tables(t):
    tables.set_texts(t, TEXTS)
    header = (["chara_id", "level", "weight"], ["int", "int", "int"])
    for name, rows in draw_tables().items():
        t[name] = {"header": [",".join(h) for h in header], "rows": rows}
        # Three featured characters, each of its own table.
        featured = []
        for row in rows:
            if row[2] > 0 and row[0] not in featured:
                featured.append(row[0])
        t[name + "_featured"] = {"header": ["chara_id", "int"], "rows": [[cid] for cid in featured[:3]]}


BG = (640, 1136)
TAB = (140, 80)
ATTRIBUTE_TAB = (120, 90)
DRAW = (300, 110)

PICTURES = [
    ("bg_gacha%d.png" % a,) + BG for a in range(1, 6)
] + [
    ("frame_info2.png", 600, 290), ("txt_gacha.png", 560, 70), ("infobar.png", 640, 40),
    ("txt_gachaskip.png", 320, 40), ("icon_try.png", 26, 26), ("btn_info1.png",) + formation.INFO_BUTTON,
    ("btn_gachanomal.png",) + TAB, ("btn_gachaeleven.png",) + TAB, ("btn_gachasp.png",) + TAB,
    ("btn_gachastart.png",) + DRAW, ("btn_gachastart_eleven.png",) + DRAW,
    ("btn_gachastart2.png",) + DRAW, ("btn_gachastart_attr.png",) + DRAW,
    ("btn_gachastart_attr_eleven.png",) + DRAW, ("icon_jewel.png", 60, 60), ("icon_crystal.png", 60, 60),
    ("shopitem/shopitem_2.png", 60, 60),
] + [("btn_gacha%d.png" % a,) + ATTRIBUTE_TAB for a in range(1, 6)] + [
    ("rare%d.png" % r, 300, 80) for r in range(1, 7)
]

# Frames of the gacha animations: more than the game waits for, at 60 frames a second.
START_FRAMES = 310
OPENING_FRAMES = 110
BALL_FRAMES = 40
FPS = 60


def _animation(folder, name, frames, pictures):
    return (FPS, ["%s/%s_%d.png" % (folder, name.replace("/", "_"), i) for i in range(pictures)], frames)


def animations():
    """(ssbp path, {animation name: (fps, pictures, frames)}, picture size) of the gacha
    animations: the start covers the screen, eleven balls fit side by side."""
    out = []
    for key in ("ss_gacha_start", "ss_gacha_start2"):
        folder = "ss/gacha/%s" % key
        out.append(("%s/%s.ssbp" % (folder, key), {"ss_gacha/start": _animation(folder, key, START_FRAMES, 3)}, BG))
    folder = "ss/gacha/ss_gacha_ball"
    out.append(("%s/ss_gacha_ball.ssbp" % folder,
                {"ss_gacha/ball%d" % b: _animation(folder, "ball%d" % b, BALL_FRAMES, 2) for b in range(1, 6)},
                (140, 140)))
    folder = "ss/gacha/ss_gacha_fin"
    out.append(("%s/ss_gacha_fin.ssbp" % folder,
                {"ss_gacha/ball%d_open" % b: _animation(folder, "ball%d_open" % b, OPENING_FRAMES, 2)
                 for b in range(1, 6)}, (400, 400)))
    return out


def pictures():
    """{path below the tree: bytes} of the gacha's pictures, animations and the extra sound."""
    files = {"ui/" + path: placeholder.render(w, h, path) for path, w, h in PICTURES}
    # Grade bars right of the stat labels, which end at 0.72 of the card's width.
    files["ui/bar_frame_back.png"] = battle.board_picture(120, 20, (30, 26, 40), (30, 26, 40))
    files["ui/bar_frame.png"] = battle.bar_frame(120, 20)
    files["ui/bar_color2.png"] = battle.bar(116, 16, (70, 140, 230))
    for ssbp_path, anims, (w, h) in animations():
        files[ssbp_path] = media.ssbp(anims)
        for _fps, names, _frames in anims.values():
            for pic in names:
                files[pic] = placeholder.render(w, h, pic.rsplit("/", 1)[-1][:-4])
    files["sound/se/se_gacha_get_6.mp3"] = media.tone_wav("se/se_gacha_get_6.mp3")
    return files
