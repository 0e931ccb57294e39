"""The island town's part of the sample set: "town/data" (property lists), "town/res"
(pictures, the frame atlas, the particle and the layouts) and "town/sound", plus the
main game's copy of the splash, "ui/town_splash.png".

The layouts ("csb/*.csb") are our own JSON: {"size", "nodes", "timeline"}.
"""

import json
import struct
import zlib

import media
import placeholder
import words

BUILDINGS = 107
MISSIONS = 31
CATS = 12
TYPES = 10
GROUND = (1000, 1500)          # nine of them: a map 3000 x 4500
FONT = "font/LOGOG_UG.TTF"
CYCLES = [45, 59, 60, 61, 90, 300]
FRAME_TIMES = [0.05, 0.25, 0.3, 0.7, 0.9, 0.1, 0.5]
RANKS = [(0, 1), (3, 2), (8, 3), (15, 4), (30, 5)]
ITEMS = 8
MATERIALS = 10
SOUNDS = ["bgm_main", "bgm_item", "bgm_mix", "bgm_shop", "bgm_story", "SE_tap", "SE_coin", "se_mow",
          "se_item_in", "SE_buy", "se_levelup", "rankup", "sell", "SE_mix", "se_mix_success",
          "se_mix_failure"]
# A building whose first level has no _0 picture: it shows its _1 picture with a sign.
SIGN_TYPE_LEVEL = (3, 1)
CELL = 100
ATLAS_COLUMNS = 16


def plist(rows):
    """An XML property list whose root is an array of dictionaries."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<array>"]
    for row in rows:
        lines.append("\t<dict>")
        for key in sorted(row):
            lines.append("\t\t<key>%s</key>" % key)
            lines.append(media._plist_value(row[key], 2))
        lines.append("\t</dict>")
    lines += ["</array>", "</plist>", ""]
    return "\n".join(lines).encode("utf-8")


def building_type(n):
    return (n - 1) % TYPES + 1


def image_name(type_id, level):
    return "house%d_lv%d" % (type_id, level)


def level_count(n):
    return 1 + n % 5


def building_levels(n):
    rows = []
    for level in range(1, level_count(n) + 1):
        cycle = CYCLES[(n + level) % len(CYCLES)]
        rate = [0, 100, 30][n % 3]
        rows.append({
            "level": level, "image_name": image_name(building_type(n), level),
            "price": 0 if level == 1 and n <= 3 else 100 * level + n,
            "need_wood": 0 if level == 1 else 10 * level,
            "material_id": "m_%d" % (1 + n % MATERIALS) if level >= 2 else "",
            "material_number": 2 if level >= 2 else 0,
            "item_id": "i_%d" % (1 + n % ITEMS) if level >= 3 else "",
            "item_number": 1 if level >= 3 else 0,
            "plus_cat_number": level,
            "collecting_second": cycle,
            "collecting_coin": 10 * level + n % 7,
            "collecting_wood": 5 * level,
            "collecting_material_rate": rate,
            "collecting_material": "1+2" if n % 2 else "3",
        })
    return rows


def buildings_all():
    rows = []
    for n in range(1, BUILDINGS + 1):
        i = n - 1
        rows.append({"id": n, "type_id": building_type(n), "name": "建物%d" % n,
                     "x": 100.0 + (i % 9) * 320, "y": 300.0 + (i // 9) * 340,
                     "rank": 1 + i // 25})
    return rows


def missions():
    rows = []
    for m in range(1, MISSIONS + 1):
        row = {"id": m, "name": "ミッション%d" % m, "detail": "ねこのおねがい%dです。" % m,
               "character_id": 100 + m, "need_rank": 1 + (m - 1) // 8,
               "need_clear_mission": 0 if m <= 3 else m - 3,
               "reward_coin": 25 * m, "reward_wood": 5 * m, "reward_diamond": 3 if m % 3 == 1 else 0,
               "c_x": 900.0 + ((m - 1) % 3) * 400, "c_y": 1500.0 + ((m - 1) // 3 % 6) * 300}
        # Mission 2 needs nothing, mission 3 all four slots; the others one or two.
        needs = {2: 0, 3: 4}.get(m, 1 + m % 2)
        for k in range(1, 5):
            row["need_item_id_%d" % k] = "m_%d" % k if k <= needs else ""
            row["need_item_number_%d" % k] = 1 if k <= needs else 0
        rows.append(row)
    return rows


# Names of these many bytes for the items 2 to 5 (the list shrinks long titles).
NAME_BYTES = {2: 20, 3: 21, 4: 26, 5: 31}
# Recipes: item 6 names material 1 twice, item 7 takes item 1, item 8 is mixed as item 2 is.
RECIPES = {6: ("m_1", "m_1", 3), 7: ("i_1", "m_2", 4), 8: ("m_2", "m_3", 3)}


def items():
    rows = []
    for i in range(1, ITEMS + 1):
        name = "アイテム%d" % i
        name += "ABCDEFGHIJKLMNOPQRSTUVWXYZ"[:max(0, NAME_BYTES.get(i, 0) - len(name.encode("utf-8")))]
        first, second, mix = RECIPES.get(i, ("m_%d" % i, "m_%d" % (i + 1), 1 + i % 4))
        rows.append({"id": "i_%d" % i, "name": name, "detail": "アイテム%dの説明" % i,
                     "image_name": "item%d" % i, "sell_price": 50 * i, "mix_id": mix,
                     "material_id_1": first, "material_id_2": second, "material_id_3": "",
                     "mix_hint_title": "ヒント%d" % i, "mix_hint_detail": "素材を混ぜよう"})
    return rows


def characters():
    return [{"id": c, "start_x": 200.0 + c * 180, "start_y": 500.0 + c * 250,
             "end_x": 400.0 + c * 180, "end_y": 560.0 + c * 250} for c in range(1, CATS + 1)]


def cat_frame_count(c):
    return 3 + c % 5


def animations():
    rows = []
    for c in range(1, CATS + 1):
        row = {"id": c, "walking": c % 4 != 0}
        for k in range(1, 8):
            row[str(k)] = FRAME_TIMES[(c + k) % len(FRAME_TIMES)]
        rows.append(row)
    return rows


def data_files():
    files = {
        "rank.plist": plist([{"number": n, "rank": r} for n, r in RANKS]),
        "building_all.plist": plist(buildings_all()),
        "items.plist": plist(items()),
        "materials.plist": plist([{"id": "m_%d" % i, "name": "素材%d" % i, "detail": "素材%dの説明" % i,
                                   "image_name": "material%d" % i, "sell_price": 10 * i}
                                  for i in range(1, MATERIALS + 1)]),
        "mix.plist": plist([{"id": i, "price": 100 * i} for i in range(1, 5)]),
        "characters.plist": plist(characters()),
        "missions.plist": plist(missions()),
        "animations.plist": plist(animations()),
    }
    for n in range(1, BUILDINGS + 1):
        files["building%d.plist" % n] = plist(building_levels(n))
    for m in range(1, MISSIONS + 1):
        files["mission%d_serif_before.plist" % m] = plist(
            [{"serif": "こんにちは、ミッション%dのねこです。" % m}, {"serif": "おねがいがあるニャ。"}])
        files["mission%d_serif_after.plist" % m] = plist([{"serif": "ありがとうニャ！"}])
    return {"town/data/" + name: data for name, data in files.items()}


def _pixels(png):
    """RGB rows of a PNG that placeholder.encode_png wrote (8-bit RGB, filter none)."""
    pos, idat = 8, b""
    width = height = 0
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        body = png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    return [raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)] for y in range(height)]


def atlas_frames():
    names = []
    for c in range(1, CATS + 1):
        names += ["chara%d_%d.png" % (c, k) for k in range(1, cat_frame_count(c) + 1)]
    for m in range(1, MISSIONS + 1):
        names += ["special_chara%d_1.png" % (100 + m), "special_chara%d_2.png" % (100 + m)]
    names += ["coin%d.png" % i for i in range(1, 6)] + ["wood%d.png" % i for i in range(1, 6)]
    names.append("icon_jewel.png")
    return names


def atlas():
    """pack1.png and pack1.plist: every frame a 100 x 100 cell that shows its name."""
    names = atlas_frames()
    rows = (len(names) + ATLAS_COLUMNS - 1) // ATLAS_COLUMNS
    width, height = ATLAS_COLUMNS * CELL, rows * CELL
    canvas = [bytearray(width * 3) for _ in range(height)]
    frames = {}
    for i, name in enumerate(names):
        x, y = (i % ATLAS_COLUMNS) * CELL, (i // ATLAS_COLUMNS) * CELL
        label = name[:-4].replace("special_chara", "sp").replace("chara", "c")
        for dy, row in enumerate(_pixels(placeholder.render(CELL, CELL, label))):
            canvas[y + dy][x * 3:(x + CELL) * 3] = row
        frames[name] = {"x": x, "y": y, "width": CELL, "height": CELL, "offsetX": 0, "offsetY": 0,
                        "originalWidth": CELL, "originalHeight": CELL}
    png = placeholder.encode_png(width, height, b"".join(bytes(r) for r in canvas))
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>",
             "\t<key>frames</key>", "\t<dict>"]
    for name in names:
        lines.append("\t\t<key>%s</key>" % name)
        lines.append("\t\t<dict>")
        for key in sorted(frames[name]):
            lines += ["\t\t\t<key>%s</key>" % key, "\t\t\t<integer>%d</integer>" % frames[name][key]]
        lines.append("\t\t</dict>")
    lines += ["\t</dict>", "\t<key>metadata</key>", "\t<dict>", "\t\t<key>format</key>",
              "\t\t<integer>0</integer>", "\t\t<key>textureFileName</key>", "\t\t<string>pack1.png</string>",
              "\t</dict>", "</dict>", "</plist>", ""]
    return {"pack1.png": png, "pack1.plist": "\n".join(lines).encode("utf-8")}


def node(kind, name, position, size=None, **extra):
    n = {"type": kind, "name": name, "position": list(position)}
    if size:
        n["size"] = list(size)
    n.update(extra)
    return n


def text(name, position, size, words, font_size=28, align="center"):
    return node("Text", name, position, size, text=words, font=FONT, fontSize=font_size, hAlign=align,
                vAlign="center")


def button(name, position, picture):
    return node("Button", name, position, normal=picture)


def sprite(name, position, picture, **extra):
    return node("Sprite", name, position, file=picture, **extra)


def layouts():
    full = (640, 1136)
    centre = (320, 568)
    header = {"size": [640, 170], "nodes": [
        sprite("HeaderBGSprite", (320, 85), "town_header.png"),
        text("RankCaption", (70, 145), (100, 30), "ランク", 20),
        text("RankLabel", (70, 100), (100, 40), "1", 36),
        text("CatCaption", (200, 145), (140, 30), "ねこ", 20),
        text("CatNumberLabel", (200, 110), (140, 40), "0人"),
        text("NextCaption", (200, 70), (160, 30), "次のランクまで", 16),
        text("NextLevelCatNumberLabel", (200, 40), (140, 40), "0人", 22),
        sprite("HeaderCoinBGSprite", (500, 120), "header_coin_bg.png"),
        text("CoinLabel", (500, 120), (220, 40), "0G"),
        sprite("HeaderWoodBGSprite", (500, 50), "header_wood_bg.png"),
        text("WoodLabel", (500, 50), (220, 40), "0枚"),
    ]}
    footer = {"size": [640, 120], "nodes": [
        sprite("FooterBGSprite", (320, 60), "town_footer.png"),
        button("StoryButton", (80, 60), "btn_story.png"),
        button("ItemButton", (240, 60), "btn_item.png"),
        button("MixButton", (400, 60), "btn_mix.png"),
        button("ShopButton", (560, 60), "btn_shop.png"),
        sprite("NewIconSprite", (610, 100), "icon_new.png"),
    ]}
    back = {"size": [640, 100], "nodes": [
        sprite("BackToBGSprite", (320, 50), "town_backto.png"),
        button("GoouttownButton", (110, 50), "btn_goouttown.png"),
        sprite("DiamondIconSprite", (440, 50), "icon_jewel_bar.png"),
        text("DiamondLabel", (540, 50), (140, 40), "0"),
    ]}
    alert = {"size": list(full), "nodes": [
        sprite("BlackSprite", centre, "black.png"),
        sprite("PopSprite", centre, "town_popup.png"),
        text("MessageLabel", (320, 600), (480, 160), "", 28),
        button("CloseButton", (320, 440), "btn_close.png"),
    ]}
    rank_up = {"size": list(full), "nodes": [
        sprite("BlackSprite", centre, "black.png"),
        sprite("RankUpSprite", centre, "rankup.png"),
        button("CloseButton", (320, 380), "btn_close.png"),
    ], "timeline": {"frames": 40, "fps": 60, "tracks": {
        "scale": [{"frame": 0, "value": 0.2, "ease": "sineOut"}, {"frame": 40, "value": 1.0}],
        "opacity": [{"frame": 0, "value": 0}, {"frame": 20, "value": 255}]}}}
    help_layer = {"size": list(full), "nodes": [
        sprite("BlackSprite", centre, "black.png"),
        sprite("HelpSprite", (320, 640), "help1.png"),
    ] + [text("HelpText" + page, (320, 640) if page == "1" else (320, 700), (440, 170) if page == "1" else (500, 560),
              words, 30 if page == "1" else 28) for page, words in HELP_WORDS] + [
        sprite("FingerSprite", (560, 260), "finger.png"),
        button("CloseButton", (320, 240), "btn_close.png"),
        button("NextButton", (320, 240), "btn_next.png"),
    ], "timeline": {"frames": 60, "fps": 60, "tracks": {
        "position": [{"frame": 0, "value": [560, 300], "ease": "sineInOut"}, {"frame": 30, "value": [560, 250]},
                     {"frame": 60, "value": [560, 300]}]}}}
    detail = {"size": [560, 760], "nodes": [
        sprite("PopSprite", (280, 380), "detail_popup.png"),
        sprite("BuildingSprite", (280, 500), "map/house1_lv1_0.png"),
        text("NameLabel", (280, 725), (480, 50), "名前", 36),
        text("LevelLabel", (140, 260), (240, 40), "Lv.1"),
        text("PlusCatLabel", (420, 260), (240, 40), "+0人"),
        text("CoinLabel", (140, 205), (240, 40), "0/0秒"),
        text("TimeLabel", (420, 205), (240, 40), "あと00:00"),
        button("LevelUpButton", (280, 130), "btn_levelup.png"),
        button("CloseButton", (280, 50), "btn_close.png"),
    ]}
    level_nodes = [
        sprite("PopSprite", (320, 400), "levelup_popup.png"),
        sprite("BuildingSprite", (160, 640), "map/house1_lv1_0.png"),
        text("TitleLabel", (320, 770), (500, 50), "名前", 34),
        text("BeforeLevelLabel", (380, 680), (120, 40), "Lv.1"),
        text("AfterLevelLabel", (540, 680), (120, 40), "Lv.2"),
        text("PlusCatLabel", (460, 620), (240, 40), "+0人"),
        text("GetCoinLabel", (460, 560), (240, 40), "0/0秒"),
        text("CostCaption", (320, 520), (400, 36), "レベルアップに必要なもの", 24),
        text("CoinLabel", (180, 470), (240, 40), "0G"),
        text("WoodLabel", (460, 470), (240, 40), "0枚"),
        button("LevelUpButton", (200, 90), "btn_levelup.png"),
        button("CloseButton", (440, 90), "btn_close.png"),
    ]
    for d in range(1, 5):
        x = 90 + (d - 1) * 150
        level_nodes += [sprite("ItemSprite%d" % d, (x, 350), "item_slot.png"),
                        text("ItemNeedNumberLabel%d" % d, (x, 270), (140, 36), "0個", 24),
                        text("ItemOwnNumberLabel%d" % d, (x, 230), (140, 36), "(所持0個)", 20)]
    level_up = {"size": [640, 820], "nodes": level_nodes}
    review = {"size": list(full), "nodes": [
        sprite("PopSprite", centre, "town_popup.png"),
        button("YesButton", (200, 480), "btn_yes_town.png"),
        button("NoButton", (440, 480), "btn_no_town.png"),
        button("CloseButton", (560, 760), "btn_close.png"),
    ]}
    docs = {"HeaderLayer": header, "FooterLayer": footer, "BackToLayer": back, "AlertLayer": alert,
            "RankUpLayer": rank_up, "HelpLayer": help_layer, "BuildingDetailPopLayer": detail,
            "LevelUpLayer": level_up, "ReviewLayer": review}
    return {"csb/%s.csb" % name: (json.dumps(doc, indent=1, ensure_ascii=False, sort_keys=True) + "\n").encode("utf-8")
            for name, doc in docs.items()}


# The words of each help picture, drawn over it by the help layout.
HELP_WORDS = [
    ("1", "ようこそ、ねこの島へ！\nまずはショップで\n建物を買ってみよう。"),
    ("2_1", "建物ショップ\n\nコインで建物を買うと、\n島の地図に建ちます。\n\n建物はねこを呼び、\n"
            "時間がたつとコインや木材を\nつくってくれます。"),
    ("2_2", "集めかた\n\nできあがった建物を\nタップするかなぞると、\nコインや木材が集まります。\n\n"
            "ねこがふえると島のランクが上がり、\n買える建物がふえます。"),
    ("3", "アイテム\n\n集めた素材と、\n調合で作ったアイテムです。\n\n売るとコインになります。"),
    ("4", "調合\n\n素材をえらび、調合のしかたを\nえらぶと、アイテムが\nできるかもしれません。\n\n"
          "失敗すると、素材とコインは\nなくなります。"),
    ("5", "ストーリー\n\nねこたちのおねがいです。\n必要なアイテムをそろえて、\nおねがいをかなえよう。"),
]

# Grounds that carry texts are plain, so the texts on them stay readable.
BACKGROUNDS = [
    ("town_header.png", 640, 170, (120, 80, 40)), ("header_coin_bg.png", 220, 50, (90, 60, 20)),
    ("header_wood_bg.png", 220, 50, (70, 90, 30)), ("town_footer.png", 640, 120, (120, 80, 40)),
    ("town_backto.png", 640, 100, (60, 40, 20)),
    ("town_popup.png", 560, 400, (250, 235, 200)), ("detail_popup.png", 560, 760, (250, 235, 200)),
    ("levelup_popup.png", 620, 820, (250, 235, 200)), ("item_slot.png", 100, 100, (200, 180, 150)),
    ("help1.png", 480, 200, (60, 90, 140)),
] + [("help%s.png" % p, 560, 800, (60, 90, 140)) for p in ("2_1", "2_2", "3", "4", "5")]
PICTURES = [
    ("town_splash.png", 640, 1136), ("btn_story.png", 140, 100),
    ("btn_item.png", 140, 100), ("btn_mix.png", 140, 100), ("btn_shop.png", 140, 100), ("icon_new.png", 50, 30),
    ("btn_goouttown.png", 200, 80), ("icon_jewel_bar.png", 50, 50),
    ("btn_close.png", 200, 70), ("btn_next.png", 200, 70),
    ("rankup.png", 500, 300), ("finger.png", 80, 100),
    ("btn_levelup.png", 220, 80),
    ("icon_story.png", 60, 60), ("sign.png", 40, 40), ("btn_yes_town.png", 160, 64), ("btn_no_town.png", 160, 64),
    ("collectable_star.png", 32, 32),
] + [("item/item%d.png" % i, 100, 100) for i in range(1, ITEMS + 1)] \
  + [("material/material%d.png" % i, 100, 100) for i in range(1, MATERIALS + 1)]


def dim_png(width, height, alpha):
    """A see-through black PNG (8-bit RGBA) that dims what lies below it."""
    row = b"\0" + bytes((0, 0, 0, alpha)) * width

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(row * height, 6))
            + chunk(b"IEND", b""))


def res_files():
    files = {"black.png": dim_png(640, 1136, 160)}
    for path, w, h in PICTURES:
        files[path] = placeholder.render(w, h, path.split("/")[-1][:-4])
    for path, w, h, colour in BACKGROUNDS:
        files[path] = placeholder.render(w, h, "", colour)
    for i in range(9):
        files["map/base%d.png" % i] = placeholder.render(GROUND[0], GROUND[1], "base%d" % i, (70, 150, 60))
    for t in range(1, TYPES + 1):
        for level in range(1, 6):
            name = image_name(t, level)
            if (t, level) != SIGN_TYPE_LEVEL:
                files["map/%s_0.png" % name] = placeholder.render(240, 200, "%s body" % name)
            files["map/%s_1.png" % name] = placeholder.render(120, 60, "%s ready" % name)
    files.update(atlas())
    files["collectable.plist"] = media.particle_plist("collectable_star.png", (1.0, 0.9, 0.2)).replace(
        b"<real>0.5</real>", b"<real>-1.0</real>", 1)
    files.update(layouts())
    return {"town/res/" + path: data for path, data in files.items()}


# Lit for a choice that is made, grey for one that cannot act now.
LIT = (190, 110, 20)
GREY = (70, 70, 70)

# Path below "town/res/" -> word, or (word, background colour): each button reads what
# pressing it does, and the pictures that stand for a text read that text. "$" breaks a word.
# A colour is given where the name's own would be too light for white letters.
WORDS = {
    # The footer's tabs and the bar that leaves the town.
    "btn_story.png": "ストーリー",
    "btn_item.png": "アイテム",
    "btn_mix.png": ("調合", (30, 120, 160)),  # also a made recipe's row: mix it again
    "btn_shop.png": "ショップ",
    "btn_goouttown.png": "ホームへ",
    # Popups: alert, rank up, help, building detail and level up, review.
    "btn_close.png": "閉じる",
    "btn_next.png": "次へ",
    "btn_levelup.png": "レベル$アップ",
    "btn_yes_town.png": "はい",
    "btn_no_town.png": ("いいえ", (120, 60, 60)),
    "rankup.png": "ランクアップ！",
}


def word_of(path):
    """(word with real line breaks, background or None) of a town picture below "town/res/",
    from this file's table or the list screens'; None for a picture without a word."""
    import townmenus
    entry = WORDS.get(path, townmenus.WORDS.get(path))
    if entry is None:
        return None
    word, background = entry if isinstance(entry, tuple) else (entry, None)
    return word.replace("$", "\n"), background


def apply_words(files, font):
    """Redraws the town's pictures of both tables that the set holds with their words, at
    their own sizes; the paths redrawn. Without a font they keep their file names."""
    import townmenus
    drawn = []
    if font is None:
        return drawn
    for name in sorted(set(WORDS) | set(townmenus.WORDS)):
        path = "town/res/" + name
        if path not in files:
            continue
        width, height = words.png_size(files[path])
        word, background = word_of(name)
        files[path] = words.render(width, height, word, background, font)
        drawn.append(path)
    return drawn


def build():
    """{relative path: bytes} of the town's files in the resource tree."""
    files = data_files()
    files.update(res_files())
    for name in SOUNDS:
        files["town/sound/%s.mp3" % name] = media.tone_wav(name)
    files["ui/town_splash.png"] = placeholder.render(640, 1136, "town splash main")
    import townmenus
    files.update(townmenus.build())
    return files
