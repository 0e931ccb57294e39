"""The home side of the sample set: guide tables, stage subtitles and open flags, item boxes,
help pages, home texts and the pictures of the home screen and the stage select."""

import battle
import placeholder
import tables

# Text ids: 1 takes the stage id, 62 the item id as text.
TEXTS = {
    1: "STAGE %d",
    23: "ステージ選択",
    56: "ヘルプ",
    58: "スペシャルステージ",
    62: "%s",
    100: "ホーム",
}

# The main tutorial's steps (title, text); the popup hangs 300 points below the top.
TUTORIAL = [
    ("ようこそ", "冒険のはじまりです"), ("ホーム", "ここがホーム画面です"),
    ("パーティ", "仲間を確認しよう"), ("ガチャ", "仲間を増やそう"), ("ステージ", "ステージを選ぼう"),
    ("バトル", "バトルに出発！"), ("パネル", "パネルをなぞろう"), ("攻撃", "なぞった色で攻撃！"),
    ("スキル", "スキルを使おう"), ("オート", "オートで戦おう"), ("ボス", "ボスが現れた！"),
    ("クリア", "ステージクリア！"), ("アリーナ", "アリーナに挑戦しよう"),
]
HOME_GUIDES = [
    ("ホーム", "ここがホーム画面です$仲間がここに並びます"),
    ("ガチャ", "ガチャで仲間を増やそう"),  # points at the first command button, the gacha's
    ("編成", "パーティを編成しよう"),
    ("編成画面", "リーダーを選ぼう"),
    ("メンバー", "メンバーを入れ替えよう"),
    ("ステータス", "ステータスを確認しよう"),
    ("もどる", "ホームにもどろう"),
]
SECOND_HOME_GUIDE = [("ミッション", "ミッションの報酬を受け取ろう")]
# The battle's guides in the order they come up: (type, step) -> row as the guide layer maps it.
BATTLE_GUIDES = [
    ("バトル", "同じ色のパネルを3つ以上なぞろう！"),
    ("敵のターン", "敵のターンです"),
    ("攻撃", "なぞった色のキャラクターが攻撃するよ"),
    ("スキル一覧", "使いたいスキルを選ぼう"),
    ("スキル発動", "スキルを発動しよう"),
    ("スキル", "スキルはキャラをタップして使おう"),
    ("スーパータイム", "スーパータイム発動！$パネルをどんどん消そう"),
    ("特殊パネル", "特殊パネルはタップで消せるよ"),
    ("オート", "オートで自動バトル！"),
    ("クリア", "ステージクリア！"),
]
# Home guides hang between the next-stage button and the command buttons; battle guides
# below the battle's header and the party's icons.
HOME_TOP = 300
BATTLE_TOP = 520

# Special stages: subtitle (the first wider than the 300-point marquee box) and open flag.
SPSTAGE_EXTRA = [
    ("コインがたくさん手に入る洞窟、期間限定で開放中！お見逃しなく", 1),
    ("経験値がたくさん手に入る塔", 0),
    ("進化の素材が手に入る祭壇", 1),
]
# A box picture per item; the last item drops nowhere (its special stage "03" is not 3).
ITEM_BOXES = ["1", "2", "3", "1", "2", "3"]
NOWHERE_ITEM = ("幻の宝珠", "どこにも落ちていない宝珠", 4, 0, 0, 0, 1, 5, 0, 0, "03", 0, 100)

HELP_BASE = "http://127.0.0.1:8080/apps/brask_android/help/"
HELP_PAGES = ["その他", "バトル", "編成", "強化", "合成", "売却", "アリーナ", "ガチャ", "ショップ",
              "遊び方", "パズル", "キャラクター", "ステータス", "アイテム図鑑"]

BG = (640, 1136)
BUTTON = (160, 64)
TAB = (120, 100)
COMMAND = (180, 110)
SMALL = (80, 80)
FOOTER_BUTTON = (110, 90)

PICTURES = [
    ("bg/bg_main.png",) + BG, ("bg_gacha.png",) + BG, ("btn_plus.png", 44, 44),
    ("puzzle/btn_gonextstage.png", 300, 70), ("puzzle/btn_main_kyouka.png",) + COMMAND,
    ("puzzle/btn_main_arena.png",) + COMMAND, ("puzzle/btn_main_change.png",) + COMMAND,
    ("btn_main_mission.png", 120, 90), ("icon_stagernew.png",) + SMALL,
    ("icon_stagerclear.png",) + SMALL, ("btn_stagenomal.png",) + BUTTON, ("btn_stagesp.png",) + BUTTON,
    ("btn_change.png",) + FOOTER_BUTTON, ("btn_kyouka.png",) + FOOTER_BUTTON,
    ("btn_gousei2.png",) + FOOTER_BUTTON, ("btn_gosell.png",) + FOOTER_BUTTON,
    ("frame_webview.png", 600, 800),
] + [("btn_tab%d.png" % i,) + TAB for i in (1, 2, 3, 5, 6)]


def _guide_rows(rows, top):
    return [[i + 1, title, text, top] for i, (title, text) in enumerate(rows)]


def add_tables(t):
    """Adds the guide tables and help pages, and the home columns of the stage and item tables."""
    tables.set_texts(t, TEXTS)

    guide_header = (["step", "title", "text", "top"], ["int", "string", "string", "int"])
    for name, rows_, top in (("tutorial", TUTORIAL, HOME_TOP), ("tutorialtype2", HOME_GUIDES, HOME_TOP),
                             ("tutorialtype3", SECOND_HOME_GUIDE, HOME_TOP),
                             ("tutorialtype4", BATTLE_GUIDES, BATTLE_TOP)):
        t[name] = {"header": [",".join(h) for h in guide_header], "rows": _guide_rows(rows_, top)}

    sp = t["spstage_master"]
    sp["header"] = [sp["header"][0] + ",subtitle,open", sp["header"][1] + ",string,int"]
    for row, (subtitle, is_open) in zip(sp["rows"], SPSTAGE_EXTRA):
        row += [subtitle, is_open]

    items = t["item_master"]
    items["rows"].append([len(items["rows"]) + 1] + list(NOWHERE_ITEM) + [""])
    items["header"] = [items["header"][0] + ",box", items["header"][1] + ",string"]
    for row, box in zip(items["rows"], ITEM_BOXES + ["3"]):
        row[14] = str(row[0])  # the picture is "item/item_%s.png"
        row.append(box)

    t["helpwebview"]["rows"] = [[i + 1, title, HELP_BASE + "help_%d.html" % (i + 1)]
                                for i, title in enumerate(HELP_PAGES)]


def target_ring():
    """The guide marker: a ring, so what it points at shows (and is pressed) through it."""
    c = battle.Canvas(100, 100)
    c.shade(battle.in_ring(50, 50, 46, 8), (255, 60, 60, 255))
    return c.png()


def pictures(t):
    """{path below the tree: PNG bytes} of the home screen and the stage select."""
    files = {"ui/" + path: placeholder.render(w, h, path) for path, w, h in PICTURES}
    for row in t["spstage_master"]["rows"]:
        name = "spstageicon/%s.png" % row[0]
        files["ui/" + name] = placeholder.render(80, 80, "SP%s" % row[0])
    for box in sorted({row[15] for row in t["item_master"]["rows"]}):
        files["ui/box/box_item_%s.png" % box] = placeholder.render(100, 100, "BOX%s" % box)
    files["ui/target.png"] = target_ring()
    return files
