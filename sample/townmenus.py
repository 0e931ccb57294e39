"""The town's list screens in the sample set: their headers, rows and popups under
"town/res/csb", the pictures they show and the music they play (the music is town.SOUNDS')."""

import json

import placeholder
import town

ROW = (640, 210)
# The town's own header hides all but the lowest 40 points of a list's header, whose lowest
# 100 points stand over the list's empty top row.
HEADER = (640, 100)
# A mixing step stands between the town's header and the bottom of the screen.
STEP = (640, 880)


def header(title):
    return {"size": list(HEADER), "nodes": [
        town.sprite("HeaderBGSprite", (320, 50), "list_header.png"),
        town.text("TitleCaption", (180, 20), (300, 36), title, 28),
        town.text("RateCaption", (430, 20), (140, 36), "達成率", 22),
        town.text("RateLabel", (530, 20), (100, 36), "0", 28),
        town.text("PercentCaption", (600, 20), (40, 36), "%", 22),
    ]}


def item_cell():
    return {"size": list(ROW), "nodes": [
        town.sprite("CellBGSprite", (320, 105), "cell_bg.png"),
        town.sprite("ItemSprite", (90, 105), "item/item1.png"),
        town.text("TitleLabel", (330, 170), (340, 44), "名前", 36),
        town.text("DetailLabel", (330, 110), (340, 64), "説明", 22, "left"),
        town.text("OwnNumberLabel", (240, 40), (180, 36), "所持数0", 24),
        town.text("PriceLabel", (420, 40), (160, 36), "0G/1個", 24),
        town.button("ActionButton", (565, 105), "btn_sell.png"),
    ]}


def shop_cell():
    return {"size": list(ROW), "nodes": [
        town.sprite("CellBGSprite", (320, 105), "cell_bg.png"),
        town.sprite("ItemSprite", (100, 105), "map/house1_lv1_0.png"),
        town.text("TitleLabel", (330, 170), (340, 44), "名前", 36),
        town.text("PriceLabel", (260, 110), (160, 40), "0G", 28),
        town.text("PlusCatNumberLabel", (420, 110), (140, 40), "＋0人", 28),
        town.text("CoinParMinuteLabel", (330, 45), (340, 40), "0/0秒", 24),
        town.sprite("NewIconSprite", (40, 185), "icon_new.png"),
        town.button("ActionButton", (565, 105), "btn_buy.png"),
    ]}


def story_cell():
    return {"size": list(ROW), "nodes": [
        town.sprite("CellBGSprite", (320, 105), "cell_bg.png"),
        town.sprite("CharaSprite", (100, 105), "icon_story.png"),
        town.text("TitleLabel", (350, 170), (320, 44), "名前", 36),
        town.text("DetailLabel", (350, 100), (320, 80), "説明", 22, "left"),
        town.sprite("CleardSprite", (520, 60), "stamp_clear.png"),
        town.sprite("NewIconSprite", (40, 185), "icon_new.png"),
        town.button("ActionButton", (565, 105), "btn_open.png"),
    ]}


def mission_popup():
    nodes = [
        town.sprite("PopSprite", (320, 380), "mission_popup.png"),
        town.sprite("CharaSprite", (120, 640), "icon_story.png"),
        town.text("TitleLabel", (400, 700), (400, 50), "名前", 34),
        town.text("DetailLabel", (400, 610), (400, 100), "説明", 24, "left"),
        town.sprite("RewardCaptionBG", (320, 520), "caption_bg.png"),
        town.text("RewardCaption", (320, 520), (300, 36), "報酬", 24),
        town.sprite("CoinSprite", (90, 460), "icon_reward_coin.png"),
        town.text("CoinLabel", (180, 460), (120, 40), "0G"),
        town.sprite("WoodSprite", (290, 460), "icon_reward_wood.png"),
        town.text("WoodLabel", (380, 460), (120, 40), "0枚"),
        town.sprite("DiamondSprite", (490, 460), "icon_reward_diamond.png"),
        town.text("DiamondLabel", (570, 460), (100, 40), "0個"),
        town.sprite("NeedCaptionBG", (320, 390), "caption_bg.png"),
        town.text("NeedCaption", (320, 390), (300, 36), "必要なもの", 24),
        town.button("SolveButton", (200, 80), "btn_solve.png"),
        town.button("CloseButton", (440, 80), "btn_close.png"),
    ]
    for d in range(1, 5):
        x = 95 + (d - 1) * 150
        nodes += [town.sprite("ItemSprite%d" % d, (x, 300), "item_slot.png"),
                  town.text("ItemNeedNumberLabel%d" % d, (x, 225), (140, 36), "0個", 24),
                  town.text("ItemOwnNumberLabel%d" % d, (x, 185), (140, 36), "(所持0個)", 20)]
    return {"size": [640, 760], "nodes": nodes}


def mix_cell():
    unlocked = []
    for k in range(1, 4):
        x = 190 + (k - 1) * 110
        unlocked += [town.sprite("NeedItemSprite%d" % k, (x, 105), "item_slot.png", scale=0.7),
                     town.text("NeedNumberLabel%d" % k, (x, 45), (100, 26), "1個", 20),
                     town.text("OwnNumberLabel%d" % k, (x, 18), (110, 24), "(所持0個)", 16)]
    unlocked.append(town.button("ActionButton", (545, 90), "btn_mix.png"))
    return {"size": list(ROW), "nodes": [
        town.sprite("CellBGSprite", (320, 105), "cell_bg.png"),
        town.sprite("ItemSprite", (80, 105), "item/item1.png"),
        town.text("TitleLabel", (330, 170), (340, 44), "????", 36),
        town.text("PriceLabel", (545, 170), (120, 30), "????", 22),
        town.node("Node", "LockedNode", (0, 0), (640, 210), children=[
            town.text("DetailLabel", (330, 90), (340, 90), "ヒント", 22, "left"),
            town.button("ActionButton", (545, 90), "btn_mix_try.png")]),
        town.node("Node", "UnlockedNode", (0, 0), (640, 210), children=unlocked),
    ]}


def step_places(removable):
    nodes = [town.sprite("PlacesBGSprite", (320, 710), "places_bg.png")]
    for k in range(1, 4):
        x = 160 * k
        nodes.append(town.sprite("MaterialSprite%d" % k, (x, 710), "item_slot.png"))
        if removable:
            nodes.append(town.button("MaterialRemoveButton%d" % k, (x + 45, 755), "btn_remove.png"))
    return nodes


def step_one():
    return {"size": list(STEP), "nodes": [
        town.sprite("StepBGSprite", (320, 440), "step_bg.png"),
        town.text("StepCaption", (320, 830), (500, 50), "素材をえらぶ", 32),
    ] + step_places(True) + [
        town.button("BackButton", (180, 80), "btn_back.png"),
        town.button("NextStepButton", (460, 80), "btn_next_step.png"),
    ]}


def step_two():
    methods = []
    for k in range(1, 5):
        x, y = (180 if k % 2 else 460), (560 if k <= 2 else 400)
        methods.append(town.node("Button", "MethodButton%d" % k, (x, y), normal="btn_mix_select%d.png" % k, tag=k))
    return {"size": list(STEP), "nodes": [
        town.sprite("StepBGSprite", (320, 440), "step_bg.png"),
        town.text("StepCaption", (320, 830), (500, 50), "まぜかたをえらぶ", 32),
    ] + step_places(False) + methods + [
        town.button("BackButton", (180, 80), "btn_back.png"),
        town.button("NextStepButton", (460, 80), "btn_next_step.png"),
    ]}


def material_cell():
    nodes = []
    for k in range(1, 5):
        nodes.append(town.node("Node", "Node%d" % k, (2 + (k - 1) * 141, 0), (136, 156), children=[
            town.button("MaterialButton", (68, 95), "item_slot.png"),
            town.text("NameLabel", (68, 34), (136, 28), "名前", 20),
            town.text("NumberLabel", (68, 12), (136, 24), "所持数0", 18)]))
    return {"size": [564, 156], "nodes": nodes}


def success_footer():
    return {"size": [600, 240], "nodes": [
        town.sprite("FooterBGSprite", (300, 120), "success_footer.png"),
        town.text("TitleLabel", (300, 195), (540, 50), "名前", 34),
        town.text("DetailLabel", (300, 95), (540, 120), "説明", 24),
    ]}


def layouts():
    docs = {"ItemHeaderLayer": header("アイテム"), "ShopHeaderLayer": header("建物ショップ"),
            "StoryHeaderLayer": header("ストーリー"), "MixHeaderLayer": header("調合"),
            "ItemCellLayer": item_cell(), "ShopCellLayer": shop_cell(), "StoryCellLayer": story_cell(),
            "MissionLayer": mission_popup(), "MixCellLayer": mix_cell(), "MixStepOneLayer": step_one(),
            "MixStepTwoLayer": step_two(), "MaterialCell": material_cell(),
            "MixSuccessFooterLayer": success_footer()}
    return {"csb/%s.csb" % name: (json.dumps(doc, indent=1, ensure_ascii=False, sort_keys=True) + "\n").encode("utf-8")
            for name, doc in docs.items()}


PICTURES = [("btn_close_footer.png", 200, 80), ("btn_close_footer_mini.png", 160, 64),
            ("btn_sell.png", 120, 80), ("btn_buy.png", 120, 80), ("arrow_below.png", 40, 30),
            ("btn_open.png", 120, 80), ("btn_solve.png", 200, 70), ("stamp_clear.png", 120, 60),
            ("icon_reward_coin.png", 50, 50), ("icon_reward_wood.png", 50, 50), ("icon_reward_diamond.png", 50, 50),
            ("btn_mix_no.png", 140, 100), ("btn_mix_try.png", 140, 100), ("btn_remove.png", 40, 40),
            ("btn_back.png", 200, 80), ("btn_next_step.png", 200, 80),
            ("txt_mixsuccess.png", 400, 100), ("txt_mixmiss.png", 400, 100)] \
    + [("btn_mix_select%d.png" % k, 240, 120) for k in range(1, 5)] \
    + [("btn_mix_select%d_selected.png" % k, 240, 120) for k in range(1, 5)]

# Path below "town/res/" -> word, or (word, background), as town.WORDS: the list screens' buttons
# and the pictures that stand for a text.
WORDS = {
    "btn_close_footer.png": "閉じる",
    "btn_close_footer_mini.png": "閉じる",
    "btn_sell.png": "売る",
    "btn_buy.png": ("買う", (40, 130, 60)),
    "btn_open.png": "見る",
    "btn_solve.png": "かなえる",
    # A made recipe whose ingredients are not all at hand: the row cannot mix it now.
    "btn_mix_no.png": ("素材不足", town.GREY),
    "btn_mix_try.png": "ためす",
    "btn_remove.png": "×",
    "btn_back.png": "もどる",
    "btn_next_step.png": "次へ",
    "stamp_clear.png": "クリア",
    "txt_mixsuccess.png": "調合成功！",
    "txt_mixmiss.png": "調合失敗…",
}
# The mixing methods: the chosen one is lit, so the player sees the choice.
for _k in range(1, 5):
    WORDS["btn_mix_select%d.png" % _k] = ("まぜかた$%d" % _k, (40, 60, 100))
    WORDS["btn_mix_select%d_selected.png" % _k] = ("まぜかた$%d" % _k, town.LIT)

BACKGROUNDS = [("list_header.png", 640, 100, (150, 100, 50)), ("cell_bg.png", 600, 200, (250, 235, 200)),
               ("bg_serif_pop.png", 560, 320, (70, 45, 30)), ("mission_popup.png", 600, 740, (250, 235, 200)),
               ("caption_bg.png", 300, 36, (120, 80, 40)), ("places_bg.png", 560, 160, (120, 80, 40)),
               ("step_bg.png", 600, 860, (200, 170, 130)), ("success_footer.png", 600, 240, (120, 80, 40)),
               ("bg_clear.png", 600, 900, (250, 220, 120)), ("bg_miss.png", 600, 900, (90, 90, 120))]


def res_files():
    files = {"bg_black40.png": town.dim_png(640, 1136, 100)}
    for path, w, h in PICTURES:
        files[path] = placeholder.render(w, h, path[:-4])
    for path, w, h, colour in BACKGROUNDS:
        files[path] = placeholder.render(w, h, "", colour)
    files.update(layouts())
    return {"town/res/" + path: data for path, data in files.items()}


def build():
    """{relative path: bytes} of the list screens' files in the resource tree."""
    return res_files()
