"""The word each button and tab of the main game shows, in one table, and the pictures drawn
with it: a placeholder button reads what pressing it does, never its own file name.

"$" breaks a word over two lines, as in the game's texts. The auto buttons' two pictures read
differently, since auto play stays on from one battle to the next and with it on a trace does
nothing: the picture shown while it is on ("_no") says so and is lit; the one shown while it is
off is grey.
"""

import os
import struct

import glyphs
import placeholder

# Where the game's font is found when the generator is given none.
FONT_PATHS = [
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
]

AUTO_ON = (200, 120, 20)
AUTO_OFF = (70, 70, 70)
ATTRIBUTE_NAMES = ["火", "水", "木", "光", "闇"]
SORT_KEYS = ["新しい順", "古い順", "レベル$高い順", "レベル$低い順", "レア度$高い順", "レア度$低い順",
             "HP$高い順", "HP$低い順", "攻撃力$高い順", "攻撃力$低い順"]

# Buttons a screen writes its own word on (the claim's reward and state): no word of their own.
WRITTEN_ON = {"ui/btn_mission.png"}
# Buttons a screen writes a price or count on: their word keeps to this part of their width.
LEFT = (0.04, 0.45)
LEFT_NARROW = (0.03, 0.3)

# Path below the tree -> word, or (word, background colour), or (word, background colour,
# (left, right) fractions of the width the word keeps to).
WORDS = {
    # Home, its tab bar and the stage select.
    "ui/btn_tab1.png": "ホーム",
    "ui/btn_tab2.png": "ステージ",
    "ui/btn_tab3.png": "ガチャ",
    "ui/btn_tab5.png": "その他",
    "ui/btn_tab6.png": "タウン",
    "ui/puzzle/btn_main_kyouka.png": "ガチャ",  # opens the gacha, whatever its file says
    "ui/puzzle/btn_main_change.png": "編成",
    "ui/puzzle/btn_main_arena.png": "アリーナ",
    "ui/puzzle/btn_gonextstage.png": "次のステージへ",
    "ui/btn_main_mission.png": "ミッション",
    "ui/btn_stagenomal.png": "ノーマル",
    "ui/btn_stagesp.png": "スペシャル",
    "ui/btn_plus.png": "+",
    # Popups.
    "ui/btn_yes.png": "はい",
    "ui/btn_no.png": "いいえ",
    "ui/btn_back.png": "もどる",
    "ui/btn_popupclose.png": "×",
    # The battle.
    "ui/puzzle/btn_auto.png": ("オート$OFF", AUTO_OFF),
    "ui/puzzle/btn_auto_no.png": ("オート$ON", AUTO_ON),
    "ui/btn_auto.png": ("オート$OFF", AUTO_OFF),
    "ui/btn_auto_no.png": ("オート$ON", AUTO_ON),
    "ui/puzzle/btn_feaver.png": "スーパー$タイム",
    "ui/btn_gohelp.png": "ヘルプ",
    "ui/btn_gobuff.png": "効果",
    "ui/btn_setting.png": "設定",
    "ui/btn_boss.png": "ボス",
    "ui/btn_boss_off.png": ("ボス", AUTO_OFF),
    "ui/btn_escape.png": "撤退",
    "ui/btn_left.png": "◀",
    "ui/btn_right.png": "▶",
    # Character screens.
    "ui/btn_change.png": "編成",
    "ui/btn_kyouka.png": "強化",
    "ui/btn_gousei2.png": "合成",
    "ui/btn_gousei.png": "合成",
    "ui/btn_gosell.png": "売却",
    "ui/btn_sell.png": "売却する",
    "ui/btn_gouseistart.png": ("合成$する", None, LEFT),
    "ui/btn_evolution.png": ("進化", None, LEFT),
    "ui/btn_evolutionistart.png": "進化する",
    "ui/btn_lvup.png": ("レベル$アップ", None, LEFT),
    "ui/btn_lvbreakthrough.png": ("限界$突破", None, LEFT_NARROW),
    "ui/btn_lvmax.png": ("レベル$MAX", AUTO_OFF),
    "ui/btn_irekae.png": "入れ替え",
    "ui/btn_leader.png": "リーダー",
    "ui/btn_leader_selected.png": ("リーダー", AUTO_ON),
    "ui/btn_info1.png": "スキル",
    "ui/btn_info2.png": "詳細",
    "ui/btn_info3.png": "詳細",
    "ui/btn_sort.png": "並び替え",
    # Gacha and shop.
    "ui/btn_gachanomal.png": "ノーマル$ガチャ",
    "ui/btn_gachaeleven.png": "11連$ガチャ",
    "ui/btn_gachasp.png": "スペシャル$ガチャ",
    "ui/btn_gachastart.png": "1回引く",
    "ui/btn_gachastart2.png": "1回引く",
    "ui/btn_gachastart_attr.png": "1回引く",
    "ui/btn_gachastart_eleven.png": "11連$引く",
    "ui/btn_gachastart_attr_eleven.png": "11連$引く",
    "ui/btn_buy.png": ("購入", None, LEFT),
    "ui/btn_buy1.png": ("購入", None, LEFT),
    "ui/btn_buy2.png": ("購入", None, LEFT),
    # The arena.
    "ui/btn_arena.png": "アリーナ",
    "ui/btn_arena_daily.png": ("デイリー", None, (0.04, 0.6)),
    "ui/btn_arena_weekly.png": ("ウィークリー", None, (0.04, 0.6)),
    "ui/btn_arena_vs.png": ("対戦", None, (0.04, 0.6)),
    "ui/btn_arena_kyoto.png": "レイド",
    "ui/btn_arena_change.png": "相手変更",
    "ui/btn_arena_ranker.png": "ランキング",
    "ui/btn_arena_namechange.png": "名前変更",
    "ui/btn_arenabattle.png": "バトル",
    "ui/btn_arenabattle_vs.png": "対戦する",
    # The arena writes the budget's seconds left of the middle, near the top.
    "ui/btn_arenabattle_auto.png": ("オート$バトル", None, (0.5, 0.97)),
    "ui/btn_arenagacha.png": "ガチャ",
    "ui/btn_arenaitem.png": "アイテム",
    "ui/btn_arenapresent.png": "報酬",
    "ui/btn_arenapresentget.png": "受け取る",
}
# The shop's tabs along its bottom edge, served from the banner server: each reads the title
# of the list it opens.
SHOP_TABS = {
    "banner_shop_jewel.png": "ダイヤ購入",
    "banner_shop_g.png": "コイン購入",
    "banner_shop_item.png": "アイテム購入",
}
for _k, _name in enumerate(ATTRIBUTE_NAMES, 1):
    WORDS["ui/btn_gacha%d.png" % _k] = _name + "$ガチャ"
    WORDS["ui/btn_sort_cate%d.png" % _k] = _name
for _k, _key in enumerate(SORT_KEYS, 1):
    WORDS["ui/btn_sort_%d.png" % _k] = _key


# The login bonus board: its frame's title stands in a band along the top edge, above the
# days' pictures that the board lays over the frame; each day's picture names its reward.
LOGIN_BOARD = "ui/frame_login_presentget.png"
LOGIN_TITLE = "ログインボーナス"
LOGIN_TITLE_BAND = 56
LOGIN_REWARDS = {1: "%dコイン", 2: "ダイヤ%d個", 3: "クリスタル%d個"}


def login_days(t):
    """{picture path: word} of the login bonus days, from the "loginbonus" table."""
    out = {}
    for day, kind, amount in t["loginbonus"]["rows"]:
        reward = LOGIN_REWARDS.get(int(kind), "?%d") % int(amount)
        out["ui/login/loginbonus_%d.png" % int(day)] = "%d日目\n%s" % (int(day), reward)
    return out


def find_font(path=None):
    """The font to draw words with: `path`, or the first of FONT_PATHS that exists; None when
    there is none."""
    for candidate in ([path] if path else FONT_PATHS):
        if candidate and os.path.isfile(candidate):
            return glyphs.Font(candidate)
    return None


def word_of(path):
    """(word with real line breaks, background or None, (left, right) width fractions) for a
    path of the table, else None."""
    entry = WORDS.get(path)
    if entry is None:
        return None
    word, background, area = (tuple(entry) + (None, None))[:3] if isinstance(entry, tuple) else (entry, None, None)
    return word.replace("$", "\n"), background, area or (0.0, 1.0)


def png_size(data):
    """(width, height) of PNG bytes."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    return struct.unpack(">II", data[16:24])


def render(width, height, word, background, font, band=None, area=(0.0, 1.0)):
    """PNG bytes of a button: the placeholder's background and border, the word centred in
    white, at the largest size that fits (two lines when it has a break). With `band`, the
    word is centred in that many pixels along the top edge instead; `area` keeps it to that
    part of the width."""
    bg = background or placeholder.colour_for(word)
    px = placeholder.raster(width, height, "", bg)
    lines = word.split("\n")
    x0, x1 = int(width * area[0]), int(width * area[1])
    inner_w, inner_h = (x1 - x0) - 8, (band or height) - 8
    size = min(48, inner_h // len(lines))
    while size > 8 and max(glyphs.text_width(font, line, size) for line in lines) > inner_w:
        size -= 1
    line_h = size * 1.15
    ascent = size * font.ascent / float(font.ascent - font.descent)
    top = ((band or height) - line_h * len(lines)) / 2.0
    cover = [0.0] * (width * height)
    for i, line in enumerate(lines):
        left = x0 + ((x1 - x0) - glyphs.text_width(font, line, size)) / 2.0
        baseline = top + i * line_h + ascent + (line_h - size) / 2.0
        for at, amount in enumerate(glyphs.coverage(font, line, size, width, height, left, baseline)):
            cover[at] += amount
    for at, amount in enumerate(cover):
        if amount > 0:
            a = min(1.0, amount)
            for c in range(3):
                px[at * 3 + c] = int(round(px[at * 3 + c] * (1 - a) + 255 * a))
    return placeholder.encode_png(width, height, px)


def apply(files, font, t):
    """Redraws every picture of the table, the login bonus board and its days that the set
    holds with its words, and the buttons written on by their screens without one; the paths
    redrawn."""
    drawn = []
    if font is None:
        return drawn
    days = login_days(t)
    for path in sorted(set(WORDS) | set(days) | {LOGIN_BOARD} | WRITTEN_ON):
        if path not in files:
            continue
        width, height = png_size(files[path])
        if path in WRITTEN_ON:
            files[path] = placeholder.render(width, height, "", placeholder.colour_for(path))
        elif path == LOGIN_BOARD:
            files[path] = render(width, height, LOGIN_TITLE, None, font, LOGIN_TITLE_BAND)
        elif path in days:
            files[path] = render(width, height, days[path], None, font)
        else:
            word, background, area = word_of(path)
            files[path] = render(width, height, word, background, font, area=area)
        drawn.append(path)
    return drawn


def banner(name, width, height, font):
    """PNG bytes of a banner on the banner server: a shop tab reads its word, others their name."""
    word = SHOP_TABS.get(name)
    if word is None or font is None:
        return placeholder.render(width, height, name)
    return render(width, height, word, None, font)
