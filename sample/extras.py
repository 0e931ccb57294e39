"""The home extras of the sample set: mission levels with their diamonds, the texts of the
mission list, the other menu and the books, and the pictures of those screens, the campaign's
boxes and the banners."""

import placeholder
import tables

# 43, 96 and 98 title the shop's tabs too: the shop's set gives them.
TEXTS = {
    26: "ミッション",
    27: "%d/%s %s",
    28: "受け取る",
    29: "未達成",
    42: "その他",
    44: "ダイヤを購入します",
    45: "キャラクター図鑑",
    46: "出会ったキャラクターを確認します",
    47: "アイテム図鑑",
    48: "集めたアイテムとドロップ場所を確認します",
    49: "ヘルプ",
    50: "遊び方を確認します",
    52: "キャラクター図鑑",
    53: "No.%s",
    54: "%d/%d",
    55: "アイテム図鑑",
    73: "？？？",
    88: "???",
    97: "ダイヤでコインを購入します",
    99: "アイテムを購入します",
    107: "キャラクターショップ",
    108: "キャラクターを購入します",
}

# Short counted-event names: they follow the progress on one line beside the claim button.
MISSION_EVENTS = {1: "討伐", 2: "コイン", 3: "アイテム", 4: "強化", 5: "達成", 6: "仲間", 7: "クリア"}
# The first-launch grant brings three characters: a fresh run can claim mission 6 at once.
FIRST_NEEDS = {6: 3}
LEVELS = 5

BUTTON = (160, 64)
ICON = (100, 100)
BANNER = (320, 100)

PICTURES = [
    ("frame_mission.png", 640, 147), ("btn_mission.png", 240, 70), ("frame_menu.png", 640, 136),
    ("frame_item.png", 600, 200), ("icon_chance_atari.png",) + ICON,
    ("icon_chance_hazure.png",) + ICON,
    ("banner/banner_spstage.png",) + BANNER, ("banner/banner_gacha.png",) + BANNER,
    ("banner/banner_arena.png",) + BANNER,
] + [("icon_another_%s.png" % k,) + ICON
     for k in ("shop", "shop_gold", "shop_chara", "shop_item", "chara", "item", "help")]


def mission_rows(mid):
    """Levels 1-5: (level, count needed, diamonds)."""
    first = FIRST_NEEDS.get(mid, 10)
    return [[lv, first * lv * lv, 5 * lv] for lv in range(1, LEVELS + 1)]


def add_tables(t):
    """The mission level tables with diamonds in column 2, and the texts."""
    tables.set_texts(t, TEXTS)
    for row in t["mission_master"]["rows"]:
        row[2] = MISSION_EVENTS.get(int(row[0]), row[2])
        t["mission/mission_%d" % int(row[0])] = {
            "header": ["level,need,diamond", "int,int,int"], "rows": mission_rows(int(row[0]))}


def files(t):
    """{path below the tree: bytes}: the pictures of the extras' screens, the campaign and the
    banners (the book's panel, bars and stars, the stage backgrounds and the box animation
    come with the party screens and the battle)."""
    return {"ui/" + path: placeholder.render(w, h, path.rsplit("/", 1)[-1]) for path, w, h in PICTURES}
