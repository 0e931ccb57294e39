"""The party formation's part of the sample set: its texts, the stage backgrounds behind the
sub-screen host, and the pictures of the formation, the detail sheet and the skill lists."""

import battle
import placeholder
import tables

# 8 takes the level and the cap text, 9 the speed text, 11 the member count and 4, 14 the
# kind's name, 15 and 16 a level and a name, 19 the coin price text, 20 a skill name, 21 the
# chance text and the count, 92 and 93 one number each.
TEXTS = {
    8: "Lv.%d/%s",
    9: "素早さ %s",
    10: "編成",
    11: "%d/%d",
    14: "%sのスキル",
    15: "Lv.%d スキル %s",
    16: "Lv.%d アビリティ %s",
    17: "キャラ詳細",
    18: "合成完了",
    19: "次のLvUP %sコイン",
    20: "%s",
    21: "発動率%s%%  所持%d",
    92: "%d分の休憩",
    93: "ホームにもどりますか？$（%d回目）",
    118: "進化完了",
    119: "MAX",
}

BG = (640, 1136)
SLOT = (640, 360)
ROW = (640, 167)
SLOT_BUTTON = (150, 56)
# Low enough that the two stacked in a shop row and the marks above it stay clear.
INFO_BUTTON = (150, 36)
LEVEL_BUTTON = (200, 70)
MARK = (30, 30)
BAR = (140, 20)
BANNER = (240, 50)

# The rarity mark "icon_try.png" is the battle's star (strike.py).
PICTURES = [
    ("frame_hensei.png",) + SLOT, ("frame_hensei_evolution.png",) + SLOT,
    ("frame_info2.png", 600, 280), ("frame_mini1.png",) + ROW, ("frame_mini2.png",) + ROW,
    ("btn_evolution.png", 150, 50), ("btn_lvup.png",) + LEVEL_BUTTON,
    ("btn_lvbreakthrough.png",) + LEVEL_BUTTON, ("btn_lvmax.png",) + LEVEL_BUTTON,
    ("btn_info1.png",) + INFO_BUTTON, ("btn_info2.png",) + INFO_BUTTON, ("btn_leader.png",) + SLOT_BUTTON,
    ("btn_leader_selected.png",) + SLOT_BUTTON, ("btn_gousei.png",) + SLOT_BUTTON,
    ("btn_irekae.png",) + SLOT_BUTTON, ("icon_evolution.png",) + MARK,
    ("txt_lvupfin.png",) + BANNER, ("txt_gouseifin.png",) + BANNER, ("txt_evolution.png",) + BANNER,
]


def add_tables(t):
    tables.set_texts(t, TEXTS)


def pictures(t):
    """{path below the tree: PNG bytes}: the pictures above and a background per stage."""
    files = {"ui/" + path: placeholder.render(w, h, path) for path, w, h in PICTURES}
    # The stat bars: a dark back, the fill and a frame the fill shows through.
    files["ui/bar_frame_back.png"] = battle.bar(BAR[0], BAR[1], (40, 40, 50))
    files["ui/bar_color2.png"] = battle.bar(BAR[0], BAR[1], (70, 200, 120))
    files["ui/bar_frame.png"] = battle.bar_frame(*BAR)
    for row in t["stage_master"]["rows"] + t["spstage_master"]["rows"]:
        name = "bg/bg_%s.png" % row[2]
        files["ui/" + name] = placeholder.render(BG[0], BG[1], name)
    return files
