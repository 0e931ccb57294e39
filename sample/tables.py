"""The CSV tables of the sample resource set.

Every table is a dict {"header": [two header lines], "rows": [[field, ...], ...]}
under its name as the game asks for it ("chara_master", "chara/chara_3" ...).
Fields are plain Python values; `csv_bytes` turns a table into the game's format
(two header lines, "\n" lines, "," fields, a backslash before a comma in a field).

The data is small but consistent: every id a row refers to has its own row.
"""

from texts import TEXTS

ATTRIBUTES = ["火", "水", "木", "光", "闇"]  # attribute ids 1 to 5

CHARA_NAMES = [
    "ほむら", "しずく", "このは", "ひかり", "よみ", "かぐら",
    "みなも", "つばき", "あさひ", "くろね", "ほたる", "うしお",
]
CHARA_COUNT = len(CHARA_NAMES)
MAX_LEVEL = 30
EVOLVED_ICON_BASE = (100, 200)  # phase 1 and 2 icons and animation sets: 100 + id, 200 + id

SKILLS = [
    # name, description, icon, effects, target, category, filter, phys, magic, heal,
    # turns, status, chance, bd kind, bd change, needNum
    ("フレイムスラッシュ", "敵単体に火属性の物理攻撃", 1, "1", 1, 1, 0, 150, 0, 0, 0, 0, 0, 0, 0, 3),
    ("アクアショット", "敵単体に水属性の魔法攻撃", 2, "2", 1, 2, 0, 0, 150, 0, 0, 0, 0, 0, 0, 3),
    ("リーフストーム", "敵全体に木属性の魔法攻撃", 3, "3", 2, 3, 0, 0, 80, 0, 0, 0, 0, 0, 0, 5),
    ("ホーリーライト", "味方全体のHPを回復", 4, "4", 4, 4, 0, 0, 0, 30, 0, 0, 0, 0, 0, 5),
    ("ダークバイト", "敵単体に闇属性の攻撃$毒を与えることがある", 5, "5+6", 1, 5, 0, 120, 0, 0, 3, 1, 50, 0, 0, 4),
    ("パワーアップ", "自分の攻撃力を上げる", 6, "6", 0, 0, 0, 0, 0, 0, 3, 0, 0, 1, 30, 2),
    ("ガードアップ", "味方全体の防御力を上げる", 7, "6", 4, 0, 0, 0, 0, 0, 3, 0, 0, 2, 30, 4),
    ("スロウ", "敵全体の素早さを下げる", 8, "2+6", 2, 0, 0, 0, 0, 0, 2, 2, 70, 0, 0, 4),
    ("メテオ", "敵全体に火属性の大ダメージ", 9, "1+3", 2, 1, 0, 130, 0, 0, 0, 0, 0, 0, 0, 8),
    ("ヒール", "味方単体のHPを大きく回復", 10, "4", 3, 0, 0, 0, 0, 60, 0, 0, 0, 0, 0, 3),
]
SKILL_COUNT = len(SKILLS)

ABILITIES = [
    # name, description, target, filter, status, resist, stat kind, amount
    ("攻撃の心得", "自分の攻撃力が10%上がる", 0, 0, 0, 0, 1, 10),
    ("鉄壁", "自分の防御力が10%上がる", 0, 0, 0, 0, 2, 10),
    ("疾風", "自分の素早さが上がる", 0, 0, 0, 0, 5, 10),
    ("毒耐性", "味方全体の毒耐性が上がる", 4, 0, 1, 30, 0, 0),
    ("会心", "自分の会心率が5上がる", 0, 0, 0, 0, 6, 5),
    ("生命力", "自分の最大HPが10%上がる", 0, 0, 0, 0, 8, 10),
    ("威圧", "敵全体の攻撃力が5%下がる", 2, 0, 0, 0, 1, -5),
    ("火の加護", "味方の火属性キャラの攻撃力が15%上がる", 4, 1, 0, 0, 1, 15),
]

ITEMS = [
    # name, description, target, filter, status, resist, stat kind, amount, stage, rate,
    # special stage, special rate, coins when owned
    ("勇者の剣", "味方全体の攻撃力が5%上がる", 4, 0, 0, 0, 1, 5, 2, 10, 1, 20, 500),
    ("守りの盾", "味方全体の防御力が5%上がる", 4, 0, 0, 0, 2, 5, 4, 10, 2, 20, 500),
    ("疾風の靴", "味方全体の素早さが上がる", 4, 0, 0, 0, 5, 5, 6, 8, 3, 15, 800),
    ("命の指輪", "味方全体の最大HPが5%上がる", 4, 0, 0, 0, 8, 5, 8, 8, 1, 15, 800),
    ("呪いの人形", "敵全体の攻撃力が5%下がる", 2, 0, 0, 0, 1, -5, 10, 5, 2, 10, 1000),
    ("解毒草", "味方全体の毒耐性が上がる", 4, 0, 1, 20, 0, 0, 3, 10, 3, 20, 300),
]

STAGES = [
    # name, background, music, waves before the boss, escorts
    ("はじまりの草原", "1", "1", 2, 1), ("風の丘", "1", "1", 2, 1),
    ("しずかな森", "2", "2", 3, 1), ("霧の湖", "2", "2", 3, 2),
    ("炎の洞窟", "3", "3", 3, 2), ("氷の神殿", "3", "3", 4, 2),
    ("星降る谷", "4", "1", 4, 2), ("闇の城門", "4", "2", 4, 3),
    ("魔王の回廊", "5", "3", 5, 3), ("魔王城", "5", "3", 5, 3),
]
SPSTAGES = [
    ("コインの洞窟", "2", "1", 2, 1), ("経験の塔", "3", "2", 3, 2), ("進化の祭壇", "5", "3", 3, 2),
]

# Boosts of the shop: item id -> (key, name, description, default row value, amounts).
SHOP_ITEMS = [
    ("coinlimit", "コイン上限アップ", "所持できるコインの上限が増えます", 999999, [100000, 100000, 200000]),
    ("unused", "予備", "未使用", 0, [0]),
    ("feverstandby", "フィーバー待ち短縮", "次のフィーバーまでの時間が短くなります", 3600, [5, 5, 10]),
    ("feverduration", "フィーバー延長", "フィーバーの時間が長くなります", 30, [5, 5, 10]),
    ("feverdrop", "フィーバードロップ", "フィーバー中のドロップ率が上がります", 10, [5, 5, 10]),
    ("tapdamage", "タップダメージ", "タップダメージが上がります", 100, [10, 10, 20]),
    ("coindrop", "コインドロップ", "コインのドロップ量が増えます", 0, [5, 5, 10]),
    ("charadrop", "キャラドロップ", "キャラクターのドロップ率が上がります", 0, [1, 1, 2]),
    ("itemdrop", "アイテムドロップ", "アイテムのドロップ率が上がります", 0, [1, 1, 2]),
]

MISSIONS = [
    (1, "敵をたおせ", "敵を%d体たおす"), (2, "コインを集めろ", "コインを%d枚集める"),
    (3, "アイテムを見つけろ", "アイテムを%d個見つける"), (4, "キャラを育てろ", "レベルアップを%d回する"),
    (5, "予備のミッション", "%d回達成する"), (6, "仲間を増やせ", "キャラクターを%d体手に入れる"),
    (7, "ステージを進め", "ステージを%d個クリアする"),
]

ARENA_DAYS = 7
HELP_BASE = "http://127.0.0.1:8080/apps/brask_android/help/"
HELP_PAGES = ["遊び方", "バトル", "パズル", "キャラクター", "強化", "進化", "合成", "ガチャ",
              "ショップ", "アリーナ"]


def _t(header_names, header_types, rows):
    return {"header": [",".join(header_names), ",".join(header_types)], "rows": rows}


def chara_attribute(cid):
    return (cid - 1) % 5 + 1


def chara_rarity(cid):
    return (cid - 1) % 5 + 1


def chara_skill_at(cid, level):
    """Skill learned at a level: a first skill at 1, a second at 5, a third at 15."""
    if level == 1:
        return (cid - 1) % 5 + 1
    if level == 5:
        return 6 + (cid - 1) % 3
    if level == 15:
        return 9 + (cid - 1) % 2
    return 0


def chara_ability_at(cid, level):
    if level == 3:
        return (cid - 1) % len(ABILITIES) + 1
    if level == 10:
        return cid % len(ABILITIES) + 1
    return 0


def _chara_level_table(cid):
    rows = []
    base_hp = 90 + 10 * chara_rarity(cid) + 3 * cid
    for lv in range(1, MAX_LEVEL + 1):
        skill = chara_skill_at(cid, lv)
        rows.append([lv, skill, 3 if skill else 0, chara_ability_at(cid, lv),
                     50 * lv * chara_rarity(cid), 20 * lv + 50 * chara_rarity(cid),
                     base_hp + 12 * (lv - 1), 20 + 4 * lv + cid, 15 + 3 * lv,
                     "%.2f" % (1.0 + 0.05 * ((cid * 7) % 10) + 0.01 * lv)])
    return _t(["level", "skill_id", "skill_count", "ability_id", "lvup_coin", "sell_coin",
               "hp", "attack", "defense", "speed"],
              ["int", "int", "int", "int", "int", "int", "float", "float", "float", "float"], rows)


# The first story stages are a new party's (the tutorial draw and the first-launch characters,
# level 1, about 100-145 HP, attack 25-32, defense 18): stage number -> (HP, attack and defense
# of the three ordinary kinds, and of the boss). Their attacks stay near the damage floor and
# their defense low, so auto play wins them while a run of traces in colours nobody has still
# costs the party; from stage 3 on the enemies keep their own level values and the boss grows.
EARLY_STAGES = {
    1: ([(30, 14, 8), (35, 15, 8), (40, 16, 8)], (120, 20, 10)),
    2: ([(40, 15, 10), (45, 16, 10), (50, 17, 10)], (160, 22, 12)),
}


def _stats(values):
    """Wave table fields hp, attack, defense: the given values, or the character's own."""
    return ["%.1f" % v for v in values] if values else ["-1.0"] * 3


def _wave_table(stage_no, special):
    """Enemy kinds of a stage: three ordinary kinds and one boss row."""
    early = None if special else EARLY_STAGES.get(stage_no)
    rows = []
    for k in range(3):
        cid = (stage_no * 3 + k + (5 if special else 0)) % CHARA_COUNT + 1
        rows.append([cid, stage_no + k, 10 * (3 - k), 0, "%.1f" % (5.0 + k)]
                    + _stats(early and early[0][k]) + ["-1.0"])
    boss = (stage_no * 5 + (7 if special else 2)) % CHARA_COUNT + 1
    boss_stats = _stats(early[1]) if early else ["%.1f" % (400.0 + 60 * stage_no), "-1.0", "-1.0"]
    rows.append([boss, stage_no + 5, 0, 1, "0.0"] + boss_stats + ["-1.0"])
    return _t(["chara_id", "level", "weight", "boss", "drop_rate", "hp", "attack", "defense",
               "speed"], ["int", "int", "int", "int", "float", "float", "float", "float", "float"],
              rows)


def _arena_rows(rounds, salt):
    rows = []
    for rnd in range(1, rounds + 1):
        for k in range(1 + rnd % 3):
            cid = (rnd * 3 + k + salt) % CHARA_COUNT + 1
            rows.append([rnd, cid, min(MAX_LEVEL, 2 * rnd + k), "-1.0", "-1.0", "-1.0", "-1.0"])
    return _t(["round", "chara_id", "level", "hp", "attack", "defense", "speed"],
              ["int", "int", "int", "float", "float", "float", "float"], rows)


def build_tables():
    """Every table of the sample set: name -> table dict."""
    T = {}
    T["text"] = _t(["id", "text"], ["int", "string"],
                   [[i, TEXTS[i]] for i in sorted(TEXTS)])
    T["rate"] = _t(["id", "name", "rate"], ["int", "string", "float"], [
        [1, "会心率", "10.0"], [2, "会心ダメージ", "150.0"], [3, "毒ダメージ", "5.0"],
        [4, "スロウ速度", "50.0"], [5, "スロウ行動不能", "20.0"], [6, "麻痺行動不能", "30.0"],
        [7, "挑発", "30.0"], [8, "混乱", "30.0"], [9, "物理反射", "20.0"], [10, "魔法反射", "20.0"],
        [11, "リジェネ", "5.0"], [12, "予備", "0.0"], [13, "毒下限", "3.0"], [14, "毒上限", "8.0"]])
    T["default"] = _t(["name", "value"], ["string", "int"],
                      [[name, value] for _key, name, _d, value, _a in SHOP_ITEMS])
    T["shop_item"] = _t(["id", "key", "name", "description", "picture", "display"],
                        ["int", "string", "string", "string", "string", "int"],
                        [[i + 1, key, name, desc, "boost_%d" % (i + 1), 0 if key == "unused" else 1]
                         for i, (key, name, desc, _v, _a) in enumerate(SHOP_ITEMS)])
    for key, _name, _desc, _value, amounts in SHOP_ITEMS:
        T["shop_item/item_" + key] = _t(["level", "price", "amount"], ["int", "int", "int"],
                                        [[lv + 1, 10 * (lv + 1), amt]
                                         for lv, amt in enumerate(amounts)])
    T["local_notification"] = _t(["type", "text", "seconds"], ["int", "string", "int"], [
        [1, "アリーナのチケットが回復しました！", 0],
        [2, "今日のログインボーナスを受け取ろう！", 86400],
        [3, "しばらく冒険していません。仲間が待っています！", 259200]])
    T["attribute"] = _t(["id", "name", "strong", "strong_rate", "weak", "weak_rate"],
                        ["int", "string", "int", "int", "int", "int"], [
        [0, "無", 0, 100, 0, 100], [1, "火", 3, 150, 2, 50], [2, "水", 1, 150, 3, 50],
        [3, "木", 2, 150, 1, 50], [4, "光", 5, 150, 0, 100], [5, "闇", 4, 150, 0, 100]])

    rows = []
    for cid in range(1, CHARA_COUNT + 1):
        name = CHARA_NAMES[cid - 1]
        p1, p2 = EVOLVED_ICON_BASE[0] + cid, EVOLVED_ICON_BASE[1] + cid
        rows.append([cid, name, "%sは%s属性の冒険者。" % (name, ATTRIBUTES[chara_attribute(cid) - 1]),
                     cid, cid, chara_attribute(cid), chara_rarity(cid),
                     3 + cid % 7, 2 + cid % 8, 4 + cid % 6, 1 + cid % 9,
                     str(chara_attribute(cid)), 3, p1, p1, 0, 0, 6, p2, p2])
    T["chara_master"] = _t(
        ["id", "name", "description", "icon_id", "ss_id", "attribute", "rarity", "rate_hp",
         "rate_attack", "rate_defense", "rate_speed", "effects", "evo1_count", "evo1_icon",
         "evo1_ss", "reserved1", "reserved2", "evo2_count", "evo2_icon", "evo2_ss"],
        ["int", "string", "string", "int", "int", "int", "int", "int", "int", "int", "int",
         "string", "int", "int", "int", "int", "int", "int", "int", "int"], rows)
    for cid in range(1, CHARA_COUNT + 1):
        T["chara/chara_%d" % cid] = _chara_level_table(cid)
    T["evolution"] = _t(["count", "hp", "attack", "defense", "speed"],
                        ["int", "int", "int", "int", "int"],
                        [[n, 100 + 10 * n, 100 + 10 * n, 100 + 8 * n, 100 + 5 * n]
                         for n in range(1, 7)])

    T["skill_master"] = _t(
        ["id", "name", "description", "icon", "effects", "target", "category", "filter",
         "physics", "magic", "heal", "turns", "status", "status_rate", "bd_kind", "bd_rate",
         "need_num"],
        ["int", "string", "string", "int", "string", "int", "int", "int", "int", "int", "int",
         "int", "int", "int", "int", "int", "int"],
        [[i + 1] + list(s) for i, s in enumerate(SKILLS)])
    T["ability_master"] = _t(
        ["id", "name", "description", "target", "filter", "status", "resist", "stat", "amount"],
        ["int", "string", "string", "int", "int", "int", "int", "int", "int"],
        [[i + 1] + list(a) for i, a in enumerate(ABILITIES)])
    T["item_master"] = _t(
        ["id", "name", "description", "target", "filter", "status", "resist", "stat", "amount",
         "stage", "drop_rate", "spstage", "spdrop_rate", "coin", "picture"],
        ["int", "string", "string", "int", "int", "int", "int", "int", "int", "int", "int",
         "int", "int", "int", "string"],
        [[i + 1] + list(it) + ["item_%d" % (i + 1)] for i, it in enumerate(ITEMS)])

    master_header = (["id", "name", "bg", "bgm", "waves", "escorts"],
                     ["int", "string", "string", "string", "int", "int"])
    T["stage_master"] = _t(*master_header, [[i + 1] + list(s) for i, s in enumerate(STAGES)])
    T["spstage_master"] = _t(*master_header, [[i + 1] + list(s) for i, s in enumerate(SPSTAGES)])
    for i in range(len(STAGES)):
        T["stage/stage_%d" % (i + 1)] = _wave_table(i + 1, False)
    for i in range(len(SPSTAGES)):
        T["spstage/spstage_%d" % (i + 1)] = _wave_table(i + 1, True)

    for day in range(1, ARENA_DAYS + 1):
        T["arenadaily_%d" % day] = _arena_rows(5, day)
    T["arena"] = _arena_rows(10, 0)
    T["arenavs"] = _t(["gap", "hp", "attack", "defense", "speed"],
                      ["int", "int", "int", "int", "int"],
                      [[-20, 80, 80, 80, 90], [-10, 90, 90, 90, 95], [0, 100, 100, 100, 100],
                       [10, 110, 110, 110, 105], [20, 120, 120, 120, 110]])
    T["loginbonus"] = _t(["day", "kind", "amount"], ["int", "int", "int"],
                         [[d, [1, 2, 3][(d - 1) % 3], [1000, 5, 10][(d - 1) % 3] * (1 + d // 5)]
                          for d in range(1, 11)])
    T["first_gacha"] = _t(["chara_id", "level", "weight"], ["int", "int", "int"],
                          [[1, 1, 30], [2, 1, 30], [3, 1, 30], [4, 1, 5], [5, 1, 5]])
    T["first_chara"] = _t(["chara_id"], ["int"], [[6], [7], [8]])
    T["lvbreakthrough"] = _t(["level", "diamond"], ["int", "int"], [[11, 3], [21, 5]])
    T["gousei_gewel"] = _t(["skills", "diamond"], ["int", "int"], [[0, 10], [3, 20], [5, 50]])
    T["coin"] = _t(["unit", "most"], ["int", "int"], [[10, 20]])
    T["shop_kakin"] = _t(["id", "diamond", "price", "name"], ["int", "int", "int", "string"], [
        [1, 5, 120, "ダイヤ5個"], [2, 30, 600, "ダイヤ30個"], [3, 65, 1200, "ダイヤ65個"],
        [4, 140, 2400, "ダイヤ140個"]])
    T["mission_master"] = _t(["id", "title", "description"], ["int", "string", "string"],
                             [list(m) for m in MISSIONS])
    for mid, _title, _desc in MISSIONS:
        T["mission/mission_%d" % mid] = _t(
            ["level", "progress", "reward_kind", "reward"], ["int", "int", "int", "int"],
            [[lv, 10 * lv * lv, 2 if lv % 2 else 1, 5 if lv % 2 else 1000 * lv]
             for lv in range(1, 6)])
    T["helpwebview"] = _t(["page", "title", "url"], ["int", "string", "string"],
                          [[i + 1, title, HELP_BASE + "help_%d.html" % (i + 1)]
                           for i, title in enumerate(HELP_PAGES)])
    T["tutorialtype4"] = _t(["type", "step", "text"], ["int", "int", "string"], [
        [4, 1, "同じ色のパネルを3つ以上なぞろう！"], [4, 2, "敵のターンです"],
        [4, 3, "なぞった色のキャラクターが攻撃するよ"], [4, 4, "スキルはキャラをタップして使おう"],
        [4, 5, "特殊パネルはタップで消せるよ"], [5, 1, "使いたいスキルを選ぼう"],
        [6, 1, "スーパータイム発動！$パネルをどんどん消そう"], [7, 1, "オートで自動バトル！"]])
    # Kinds 1-5 are the colours, 6-13 special panels; columns 2-6 weigh the chain classes.
    drop_rows = [[k, "color%d" % k, 100, 0, 0, 0, 0] for k in range(1, 6)]
    special_weights = {6: [1, 10, 0, 0, 0], 7: [1, 10, 0, 0, 0], 8: [1, 10, 0, 0, 0],
                       9: [1, 10, 0, 0, 0], 10: [0, 0, 10, 0, 0], 11: [0, 0, 10, 0, 0],
                       12: [0, 0, 0, 10, 0], 13: [0, 0, 0, 0, 10]}
    drop_rows += [[k, "special%d" % k] + w for k, w in sorted(special_weights.items())]
    T["puzzle/puzzle_drop"] = _t(["kind", "name", "class1", "class2", "class3", "class4",
                                  "class5"], ["int", "string", "int", "int", "int", "int", "int"],
                                 drop_rows)
    return T


def set_texts(t, texts):
    """Writes texts (id -> text) into the "text" table, replacing rows with the same id."""
    rows = {row[0]: row for row in t["text"]["rows"]}
    for tid, text in texts.items():
        if tid in rows:
            rows[tid][1] = text
        else:
            t["text"]["rows"].append([tid, text])
    t["text"]["rows"].sort(key=lambda r: r[0])


def escape_field(value):
    """A field as the game splits it: commas and line feeds are kept with a backslash."""
    text = str(value)
    return text.replace(",", "\\,").replace("\n", "\\\n")


def csv_bytes(table):
    lines = list(table["header"])
    lines += [",".join(escape_field(f) for f in row) for row in table["rows"]]
    return ("\n".join(lines) + "\n").encode("utf-8")


def effect_ids(tables):
    """Skill effect ids named by "skill_master" column 4 and "chara_master" column 11."""
    ids = {"0"}
    for row in tables["skill_master"]["rows"]:
        ids.update(p for p in str(row[4]).split("+") if p)
    for row in tables["chara_master"]["rows"]:
        ids.update(p for p in str(row[11]).split("+") if p)
    return sorted(ids, key=int)


def icon_ids(tables):
    """Character icon ids ("chara/%d.png"): base icons and both evolution phases."""
    ids = set()
    for row in tables["chara_master"]["rows"]:
        ids.update(int(row[c]) for c in (3, 13, 18) if int(row[c]) > 0)
    return sorted(ids)


def animation_set_ids(tables):
    """Animation sets ("ss/chara/chara%s/chara%s.ssbp"): 0 is the placeholder character."""
    ids = {0}
    for row in tables["chara_master"]["rows"]:
        ids.update(int(row[c]) for c in (4, 14, 19) if int(row[c]) > 0)
    return sorted(ids)
