"""What the battle's ending shows: the stage-clear and lose banners, the reward icons of the
diamond packs, and the texts of the victory, the continue offer and the skill window.
"""

import placeholder
import tables

TEXTS = {
    31: "残り%d回",
    33: "ステージクリア！",
    103: "コンティニュー",
    104: "ダイヤを%d個使って復活しますか？",
}

BANNER = (520, 120)


def add_tables(t):
    tables.set_texts(t, TEXTS)


def pictures(t):
    """{tree path: bytes}: the two banners and one reward icon per "shop_kakin" row."""
    files = {
        "ui/txt_stageclear.png": placeholder.render(BANNER[0], BANNER[1], "STAGE CLEAR", (200, 160, 30)),
        "ui/puzzle/txt_lose.png": placeholder.render(BANNER[0], BANNER[1], "LOSE", (70, 70, 140)),
    }
    for row in t["shop_kakin"]["rows"]:
        files["ui/shopitem/shopitem_%d.png" % row[0]] = placeholder.render(96, 96, "DIA x%d" % row[1], (60, 150, 220))
    return files
