"""What the sample resource set holds besides its tables: pictures, sounds, animations.

Pictures are (path, width, height) with paths as the game names them; they go under
the resource tree's "ui/" folder, where the search paths find them. Animation and
particle files live under "ss/", sounds under "sound/".
"""

import tables as tb

BG = (640, 1136)
BUTTON = (160, 64)
POPUP = (560, 400)
ICON = (100, 100)
METER = (600, 40)

# Pictures a first run needs before any download (the app package).
PACKAGE_PICTURES = [
    ("splash.png",) + BG,
    ("loading/loading_meter.png", 620, 40),
    ("loading/load_meter.png",) + METER,
    ("loading/loading_meter_cover.png", 620, 40),
    ("popup.png",) + POPUP,
    ("btn_popupclose.png", 64, 64),
    ("popup_kiyaku.png", 560, 460),
    ("btn_yes.png",) + BUTTON,
    ("btn_no.png",) + BUTTON,
]

BGM = ["bgm_back", "bgm_fever", "bgm_gacha", "bgm_boss_1", "bgm_boss_2", "bgm_boss_3"]

SE = ["se_touch", "se_touchskill", "se_cannotpush", "se_run", "se_lost", "se_lvup",
      "se_coinget", "se_coingetfin", "se_bossalert", "se_box1", "se_box1_open", "se_box2",
      "se_box2_open", "se_vs_win", "se_vs_lose", "se_gacha", "se_gacha_on",
      "puzzle/erase", "puzzle/erase_special", "puzzle/recovery"]
SE += ["se_gacha_get_%d" % r for r in range(1, 6)]
SE += ["puzzle/drop%d" % c for c in range(1, 6)]
SE += ["puzzle/battle_tap_%d" % i for i in range(1, 9)]


def pictures(t):
    """Every picture of the resource tree's "ui/" folder."""
    p = list(PACKAGE_PICTURES)
    p += [("bg/bg_8.png",) + BG, ("bg_opening.png",) + BG, ("txt_opening.png", 560, 800),
          ("bg_fever.png",) + BG, ("frame_login_presentget.png", 600, 760),
          ("frame_footer.png", 640, 120), ("header.png", 640, 100),
          ("header_frame_coin.png", 200, 50), ("header_frame_crystal.png", 200, 50),
          ("header_frame_jewel.png", 200, 50), ("icon_presentget.png",) + ICON,
          ("btn_arenapresentget.png",) + BUTTON, ("btn_back.png",) + BUTTON,
          ("btn_boss.png",) + ICON, ("btn_boss_off.png",) + ICON,
          ("btn_gobuff.png", 80, 80), ("btn_gohelp.png", 80, 80), ("btn_setting.png", 80, 80),
          ("box_comment_620.png", 620, 80), ("icon_lost.png",) + ICON,
          ("icon_selectchara.png",) + ICON, ("target.png",) + ICON]
    p += [("login/loginbonus_%d.png" % int(r[0]),) + ICON for r in t["loginbonus"]["rows"]]
    p += [("coin/stage_drop_coin_%d.png" % i, 40, 40) for i in range(1, 10)]
    p += [("box/box_rare_%d.png" % r, 110, 110) for r in range(1, 7)]
    p += [("box/box_zokusei_%d.png" % a, 110, 110) for a in range(1, 6)]
    p += [("icon_zokusei%d_mini.png" % a, 30, 30) for a in range(1, 6)]
    p += [("buff/icon_buff_%d.png" % k, 40, 40) for k in range(1, 12)]
    p += [("buff/icon_status_%d.png" % s, 40, 40) for s in range(1, 11)]
    p += [("buff/icon_buff_bg.png", 44, 44)]
    p += [("skill/icon_category_%d.png" % c,) + ICON for c in range(0, 6)]
    p += [("skill/icon_skill_%d.png" % int(r[3]),) + ICON for r in t["skill_master"]["rows"]]
    p += [("chara/%d.png" % i,) + ICON for i in tb.icon_ids(t)]
    p += [("item/item_%s.png" % r[14],) + ICON for r in t["item_master"]["rows"]]

    # Battle board and header.
    backgrounds = sorted({str(r[2]) for r in t["stage_master"]["rows"] + t["spstage_master"]["rows"]})
    p += [("puzzle/bg/bg_%s.png" % b, 640, 450) for b in backgrounds]
    p += [("puzzle/bg/bg_arena.png", 640, 450), ("puzzle/bg/bg_arena_vs.png", 640, 450)]
    p += [("puzzle/bg/bg_arena_daily%d.png" % d, 640, 450) for d in range(1, tb.ARENA_DAYS + 1)]
    p += [("puzzle/header.png", 640, 80), ("puzzle/btn_auto.png", 80, 80),
          ("puzzle/btn_auto_no.png", 80, 80), ("puzzle/btn_feaver.png",) + BUTTON,
          ("puzzle/bg_masu1.png", 640, 660), ("puzzle/bg_masu2.png", 600, 560),
          ("puzzle/block_white.png",) + ICON, ("puzzle/pazzle_dot.png", 24, 24),
          ("puzzle/kirakira4.png", 64, 64), ("puzzle/bar_color1.png",) + METER,
          ("puzzle/bar_color2.png",) + METER, ("puzzle/bar_frame.png", 610, 46),
          ("puzzle/bar_frame_back.png", 610, 46), ("puzzle/bar_supertime.png",) + METER,
          ("puzzle/bar_supertime_frame.png", 610, 46),
          ("puzzle/bar_frame_supertime_back.png", 610, 46)]
    p += [("puzzle/puzzle_line%d.png" % i, 60, 20) for i in range(1, 4)]
    p += [("puzzle/puzzle_icon%d.png" % k,) + ICON for k in range(1, 6)]
    p += [("puzzle/puzzle_icon%d_1.png" % k,) + ICON for k in range(6, 14)]
    p += [("puzzle/block_white%d.png" % k,) + ICON for k in range(1, 6)]
    return p


def sounds(t):
    """(path under "sound/", is music) for every sound file of the tree."""
    music = BGM + sorted({"stage/bgm_stage_%s" % r[3]
                          for r in t["stage_master"]["rows"] + t["spstage_master"]["rows"]})
    effects = SE + ["effect/effect%s" % e for e in tb.effect_ids(t)]
    return [("bgm/%s.mp3" % m, True) for m in music] + [("se/%s.mp3" % e, False) for e in effects]


def package_music(t):
    return [path for path, is_music in sounds(t) if is_music]


CHARA_ANIMATIONS = [("stay", 2, 4), ("run", 2, 8), ("win", 3, 8), ("attack", 3, 12)]


def animations(t):
    """(ssbp path, {full animation name: (fps, [picture paths])}, picture size) per file."""
    out = []
    for sid in tb.animation_set_ids(t):
        folder = "ss/chara/chara%d" % sid
        anims = {}
        for anim, frames, fps in CHARA_ANIMATIONS:
            anims["chara%d/%s" % (sid, anim)] = (
                fps, ["%s/%s_%d.png" % (folder, anim, i) for i in range(frames)])
        out.append(("%s/chara%d.ssbp" % (folder, sid), anims, (160, 160)))
    for eid in tb.effect_ids(t):
        folder = "ss/skill/effect%s" % eid
        out.append(("%s/effect%s.ssbp" % (folder, eid),
                    {"effect%s/effect" % eid: (15, ["%s/effect_%d.png" % (folder, i)
                                                    for i in range(3)])}, (200, 200)))
    out.append(("ss/boss_alert/boss_alert.ssbp",
                {"Animation/anime_1": (8, ["ss/boss_alert/anime_1_%d.png" % i for i in range(4)])},
                (640, 300)))
    out.append(("ss/effect_burst/burst.ssbp",
                {"e038/hit": (15, ["ss/effect_burst/hit_%d.png" % i for i in range(3)])},
                (200, 200)))
    out.append(("ss/drop/ss_drop_box/ss_drop_box.ssbp",
                {"ss_drop/box1": (8, ["ss/drop/ss_drop_box/box1_%d.png" % i for i in range(3)])},
                (120, 120)))
    out.append(("ss/drop/ss_drop_egg/ss_drop_egg.ssbp",
                {"ss_drop/box2": (8, ["ss/drop/ss_drop_egg/box2_%d.png" % i for i in range(3)])},
                (120, 120)))
    return out


PARTICLE_COLOURS = {1: (1.0, 0.3, 0.2), 2: (0.2, 0.5, 1.0), 3: (0.3, 0.9, 0.3),
                    4: (1.0, 0.95, 0.4), 5: (0.6, 0.3, 0.8)}


def particles():
    """(plist path, texture file name beside it, colour) for every particle system."""
    out = [("ss/peffect/drop%d.plist" % c, "drop%d.png" % c, col)
           for c, col in sorted(PARTICLE_COLOURS.items())]
    out.append(("ss/peffect/enagy.plist", "enagy.png", (1.0, 0.8, 0.2)))
    return out
