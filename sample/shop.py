"""The shop's side of the sample set: the packs, boosts, special items and characters on sale,
their texts and the pictures of the shop's rows, buttons and tabs."""

import placeholder
import tables

# Text ids: 51 takes the price in yen as text, 66 the level the next purchase reaches,
# 120 the copies owned outside the party.
TEXTS = {
    43: "ダイヤ購入",
    51: "¥%s",
    66: "Lv.%d",
    67: "Lv.MAX",
    68: "購入済み",
    96: "コイン購入",
    98: "アイテム購入",
    114: "ダイヤが足りません",
    115: "ダイヤが不足しています。",
    116: "ダイヤを購入しますか？",
    120: "所持数 %d",
}

# Diamond packs beyond the base four: key, diamonds, yen, name.
MORE_PACKS = [(5, 300, 4800, "ダイヤ300個"), (6, 650, 9800, "ダイヤ650個"), (7, 1400, 19800, "ダイヤ1400個")]
# Every pack's description and bonus crystals, by key.
PACK_EXTRA = {
    1: ("お試しのダイヤです", 0),
    2: ("おトクなダイヤセット", 0),
    3: ("クリスタル10個つき！", 10),
    4: ("クリスタル30個つき！", 30),
    5: ("クリスタル70個つき！", 70),
    6: ("クリスタル150個つき！", 150),
    7: ("いちばんおトク！クリスタル300個つき", 300),
}

# Coin packs: key, price in diamonds, coins, name, description.
COIN_PACKS = [
    (1, 5, 5000, "コイン5000枚", "ダイヤ5個でコインに交換"),
    (2, 10, 12000, "コイン12000枚", "ダイヤ10個でおトクに交換"),
    (3, 30, 40000, "コイン40000枚", "ダイヤ30個でたっぷり交換"),
    (4, 50, 70000, "コイン70000枚", "ダイヤ50個でまとめて交換"),
    (5, 100, 150000, "コイン150000枚", "ダイヤ100個で大量に交換"),
    (6, 200, 320000, "コイン320000枚", "ダイヤ200個でいちばんおトク"),
    (7, 500, 850000, "コイン850000枚", "ダイヤ500個で山ほど交換"),
]

# Special items: item_master id, price in crystals, description.
SP_ITEMS = [
    (1, 20, "バトルで攻撃力が上がる剣"),
    (2, 20, "バトルで防御力が上がる盾"),
    (4, 40, "最大HPが上がる指輪"),
]

# Characters on sale: chara_master id, price in diamonds.
SHOP_CHARAS = [(3, 30), (5, 50), (10, 80)]

# Banners sized for their places at the bottom edge: the diamond tab half the width, the
# coin and item tabs a quarter each, so no two overlap.
BANNERS = [("banner_shop_jewel.png", 320, 100), ("banner_shop_g.png", 160, 100),
           ("banner_shop_item.png", 160, 100)]

ROW = (640, 136)
BUY = (200, 64)
PICTURE = (100, 100)


def add_tables(t):
    """Adds the shop's tables and texts, and the description and crystal columns of the packs."""
    tables.set_texts(t, TEXTS)
    kakin = t["shop_kakin"]
    kakin["header"] = [kakin["header"][0] + ",description,crystal",
                       kakin["header"][1] + ",string,int"]
    kakin["rows"] += [list(p) for p in MORE_PACKS]
    for row in kakin["rows"]:
        description, crystals = PACK_EXTRA[row[0]]
        row += [description, crystals]
    t["shop_g"] = tables._t(["id", "price", "coin", "name", "description"],
                            ["int", "int", "int", "string", "string"], [list(p) for p in COIN_PACKS])
    t["sp_item"] = tables._t(["id", "item_id", "price", "description"],
                             ["int", "int", "int", "string"],
                             [[i + 1, item, price, desc] for i, (item, price, desc) in enumerate(SP_ITEMS)])
    t["shop_chara"] = tables._t(["id", "chara_id", "price"], ["int", "int", "int"],
                                [[i + 1, chara, price] for i, (chara, price) in enumerate(SHOP_CHARAS)])


def pictures(t):
    """{path below the tree: PNG bytes} of the shop's rows and buttons (the information
    buttons and the rarity star come with the character screens)."""
    files = {
        "ui/frame_menu.png": placeholder.render(*ROW, ""),
        # The price is written on the buy buttons: a colour each and no word of their own.
        "ui/btn_buy.png": placeholder.render(*BUY, "", (40, 90, 170)),
        "ui/btn_buy1.png": placeholder.render(*BUY, "", (30, 130, 70)),
        "ui/btn_buy2.png": placeholder.render(*BUY, "", (120, 50, 150)),
    }
    for row in t["shop_kakin"]["rows"]:
        files["ui/shopitem/shopitem_%s.png" % row[0]] = placeholder.render(*PICTURE, "D%s" % row[1])
    for row in t["shop_g"]["rows"]:
        files["ui/shopgold/shopitem_g%s.png" % row[0]] = placeholder.render(*PICTURE, "G%s" % row[0])
    for row in t["shop_item"]["rows"]:
        files["ui/item/item_%s.png" % row[4]] = placeholder.render(*PICTURE, "BOOST%s" % row[0])
    return files


def banners():
    """(file, width, height) of the shop's tabs on the ad server."""
    return BANNERS
