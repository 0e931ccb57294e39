"""The sample resource set: reproducible, well-formed archives, tables and pictures."""

import json
import os
import shutil
import struct
import sys
import tempfile
import unittest
import zipfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "sample"))

import battle  # noqa: E402
import catalog  # noqa: E402
import generate  # noqa: E402
import placeholder  # noqa: E402
import tables  # noqa: E402
import words  # noqa: E402


def read_tree(top):
    out = {}
    for dirpath, _dirs, files in os.walk(top):
        for name in files:
            full = os.path.join(dirpath, name)
            with open(full, "rb") as f:
                out[os.path.relpath(full, top).replace(os.sep, "/")] = f.read()
    return out


def folders_under(top):
    out = set()
    for dirpath, dirs, _files in os.walk(top):
        for d in dirs:
            out.add(os.path.relpath(os.path.join(dirpath, d), top).replace(os.sep, "/") + "/")
    return out


def split_like_game(text, delim):
    """The game's splitter: a backslash before the delimiter keeps it; no empty tail."""
    fields, cur, i = [], "", 0
    while i < len(text):
        if text.startswith(delim, i):
            if cur.endswith("\\"):
                cur = cur[:-1] + delim
            else:
                fields.append(cur)
                cur = ""
            i += len(delim)
        else:
            cur += text[i]
            i += 1
    if cur:
        fields.append(cur)
    return fields


def read_csv_like_game(data):
    lines = split_like_game(data.decode("utf-8"), "\n")
    return [split_like_game(line, ",") for line in lines[2:]]


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG")
    length = struct.unpack(">I", data[8:12])[0]
    if zlib.crc32(data[12:16 + length]) != struct.unpack(">I", data[16 + length:20 + length])[0]:
        raise ValueError("IHDR checksum")
    return struct.unpack(">II", data[16:24])


class GeneratedSet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="brightmoor-sample-")
        cls.out = os.path.join(cls.tmp, "out")
        cls.assets = os.path.join(cls.tmp, "assets")
        generate.main(["--out", cls.out, "--assets", cls.assets])
        cls.tree = read_tree(os.path.join(cls.out, "tree"))
        with open(os.path.join(cls.out, "version.json"), "rb") as f:
            cls.version = json.loads(f.read())

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_second_run_writes_identical_files(self):
        again = os.path.join(self.tmp, "again")
        generate.main(["--out", again, "--assets", os.path.join(self.tmp, "assets2")])
        self.assertEqual(read_tree(self.out), read_tree(again))
        self.assertEqual(read_tree(self.assets), read_tree(os.path.join(self.tmp, "assets2")))

    def test_rerun_into_same_folder_drops_stale_files(self):
        out = os.path.join(self.tmp, "stale")
        generate.main(["--out", out])
        stale = os.path.join(out, "tree", "csv", "gone.csv")
        with open(stale, "wb") as f:
            f.write(b"x")
        generate.main(["--out", out])
        self.assertFalse(os.path.exists(stale))

    def test_version_answer_has_string_members(self):
        v = self.version
        for key in ("version", "appver", "date"):
            self.assertIsInstance(v[key], str, key)
        self.assertTrue(v["version"])
        self.assertTrue(v["date"].isdigit())
        self.assertEqual(v["appver"], "1")
        self.assertGreaterEqual(len(v["resource"]), 2)
        for name in v["resource"]:
            self.assertIsInstance(name, str)
            self.assertNotIn("/", name)
            self.assertTrue(os.path.isfile(os.path.join(self.out, "brask_android", name + ".zip")))

    def test_archives_list_folders_before_their_files(self):
        for name in self.version["resource"]:
            with zipfile.ZipFile(os.path.join(self.out, "brask_android", name + ".zip")) as zf:
                made = set()
                for entry in zf.namelist():
                    self.assertFalse(entry.startswith("/") or ".." in entry.split("/"), entry)
                    parent = entry.rstrip("/").rpartition("/")[0]
                    if parent:
                        self.assertIn(parent + "/", made, "%s: %s before its folder" % (name, entry))
                    if entry.endswith("/"):
                        made.add(entry)

    def test_tree_equals_the_archives_contents(self):
        unpacked, folders = {}, set()
        for name in self.version["resource"]:
            with zipfile.ZipFile(os.path.join(self.out, "brask_android", name + ".zip")) as zf:
                for entry in zf.namelist():
                    if entry.endswith("/"):
                        folders.add(entry)
                    else:
                        self.assertNotIn(entry, unpacked)
                        unpacked[entry] = zf.read(entry)
        self.assertEqual(unpacked, self.tree)
        self.assertEqual(folders, folders_under(os.path.join(self.out, "tree")))

    def test_every_picture_is_a_valid_png(self):
        pictures = {p: d for p, d in self.tree.items() if p.endswith(".png")}
        pictures.update({"assets/" + p: d for p, d in read_tree(self.assets).items()
                         if p.endswith(".png")})
        pictures.update({"apps/" + p: d for p, d in read_tree(os.path.join(self.out, "apps")).items()
                         if p.endswith(".png")})
        self.assertGreater(len(pictures), 100)
        for path, data in pictures.items():
            w, h = png_size(data)
            self.assertTrue(w > 0 and h > 0, path)

    def test_placeholder_pixels_decode_to_the_given_size(self):
        for w, h in ((160, 64), (1, 1), (3, 200), (640, 1136)):
            data = placeholder.render(w, h, "btn_yes.png")
            self.assertEqual(png_size(data), (w, h))
            idat = data.index(b"IDAT")
            length = struct.unpack(">I", data[idat - 4:idat])[0]
            raw = zlib.decompress(data[idat + 4:idat + 4 + length])
            self.assertEqual(len(raw), h * (1 + 3 * w))

    def test_named_files_are_where_the_game_looks(self):
        for path in ("ui/bg/bg_8.png", "ui/frame_login_presentget.png", "ui/frame_footer.png",
                     "ui/header_frame_coin.png", "ui/header_frame_crystal.png",
                     "ui/header_frame_jewel.png", "ui/login/loginbonus_1.png",
                     "ui/icon_presentget.png", "ui/btn_arenapresentget.png", "ui/bg_opening.png",
                     "ui/txt_opening.png", "ui/puzzle/puzzle_icon12_1.png",
                     "sound/bgm/bgm_back.mp3", "sound/bgm/bgm_gacha.mp3",
                     "sound/se/se_touch.mp3", "sound/se/se_gacha_get_1.mp3",
                     "sound/se/se_gacha_get_4.mp3", "ss/chara/chara0/chara0.ssbp",
                     "ss/peffect/enagy.plist", "ss/peffect/drop3.plist",
                     "csv/text.csv", "csv/puzzle/puzzle_drop.csv", "csv/stage/stage_1.csv"):
            self.assertIn(path, self.tree)
        for path in ("splash.png", "loading/loading_meter.png", "loading/load_meter.png",
                     "loading/loading_meter_cover.png", "popup.png", "btn_popupclose.png",
                     "popup_kiyaku.png", "btn_yes.png", "btn_no.png", "sound/bgm/bgm_back.mp3"):
            self.assertTrue(os.path.isfile(os.path.join(self.assets, path)), path)
        for path in ("apps/brask_android/kiyaku.html", "apps/copperlantern/banner_news.png",
                     "apps/copperlantern/banner_shop_jewel.png",
                     "apps/copperlantern/banner_shop_g.png",
                     "apps/copperlantern/banner_shop_item.png"):
            self.assertTrue(os.path.isfile(os.path.join(self.out, path)), path)

    def test_sounds_are_short_mono_wav(self):
        for path, data in self.tree.items():
            if path.endswith(".mp3"):
                self.assertEqual(data[:4] + data[8:12], b"RIFFWAVE", path)
                channels, rate = struct.unpack("<HI", data[22:28])
                bits = struct.unpack("<H", data[34:36])[0]
                self.assertEqual((channels, rate, bits), (1, 22050, 16), path)

    def test_animations_name_pictures_that_exist(self):
        ssbp = {p: json.loads(d) for p, d in self.tree.items() if p.endswith(".ssbp")}
        self.assertIn("chara1/stay", ssbp["ss/chara/chara1/chara1.ssbp"]["animations"])
        for path, doc in ssbp.items():
            for name, anim in doc["animations"].items():
                # Frames may share pictures (the gacha's long animations), never lack them.
                self.assertGreaterEqual(anim["frames"], len(anim["pictures"]), name)
                self.assertGreater(len(anim["pictures"]), 0, name)
                self.assertGreater(anim["fps"], 0)
                for pic in anim["pictures"]:
                    self.assertIn(pic, self.tree, "%s: %s" % (path, pic))

    def test_gacha_animations_outlast_what_the_game_waits_for(self):
        def frames(path):
            return {name: anim["frames"] for name, anim in json.loads(self.tree[path])["animations"].items()}
        for key in ("ss_gacha_start", "ss_gacha_start2"):
            self.assertGreater(frames("ss/gacha/%s/%s.ssbp" % (key, key))["ss_gacha/start"], 301, key)
        openings = frames("ss/gacha/ss_gacha_fin/ss_gacha_fin.ssbp")
        self.assertEqual(sorted(openings), ["ss_gacha/ball%d_open" % b for b in range(1, 6)])
        for name, count in openings.items():
            self.assertGreater(count, 101, name)
        self.assertEqual(sorted(frames("ss/gacha/ss_gacha_ball/ss_gacha_ball.ssbp")),
                         ["ss_gacha/ball%d" % b for b in range(1, 6)])

    def test_every_draw_table_can_guarantee_and_has_a_row_never_drawn(self):
        t = generate.build_tables()
        rarity = {int(r[0]): int(r[6]) for r in t["chara_master"]["rows"]}
        for name in ["gacha", "spgacha"] + ["gacha%d" % a for a in range(1, 6)]:
            rows = t[name]["rows"]
            self.assertTrue(any(rarity[r[0]] == 4 and r[2] > 0 for r in rows), name)
            self.assertTrue(any(r[2] == 0 for r in rows), name)
            drawn = {r[0] for r in rows}
            featured = [r[0] for r in t[name + "_featured"]["rows"]]
            self.assertTrue(featured, name)
            self.assertTrue(set(featured) <= drawn, name)

    def test_tables_read_back_through_the_games_splitter(self):
        t = generate.build_tables()
        for name, table in t.items():
            rows = read_csv_like_game(self.tree["csv/%s.csv" % name])
            expected = [[str(f) for f in row] for row in table["rows"]]
            # The game drops an empty last field; none of our rows ends with one.
            self.assertEqual(rows, expected, name)

    def test_escaped_comma_survives_the_round_trip(self):
        data = tables.csv_bytes({"header": ["a", "b"], "rows": [[1, "x,y", "z\nw"], [2, "p"]]})
        self.assertEqual(read_csv_like_game(data), [["1", "x,y", "z\nw"], ["2", "p"]])

    def test_tables_refer_only_to_rows_that_exist(self):
        t = tables.build_tables()
        charas = {int(r[0]) for r in t["chara_master"]["rows"]}
        skills = {int(r[0]) for r in t["skill_master"]["rows"]}
        abilities = {int(r[0]) for r in t["ability_master"]["rows"]}
        # Master rows are addressed by id - 1.
        for name in ("chara_master", "skill_master", "ability_master", "item_master",
                     "stage_master", "spstage_master", "text"):
            ids = [int(r[0]) for r in t[name]["rows"]]
            self.assertEqual(ids, list(range(1, len(ids) + 1)), name)
        for cid in charas:
            for row in t["chara/chara_%d" % cid]["rows"]:
                self.assertTrue(int(row[1]) == 0 or int(row[1]) in skills)
                self.assertTrue(int(row[3]) == 0 or int(row[3]) in abilities)
        for name, table in t.items():
            if name.startswith(("stage/", "spstage/", "arenadaily_", "arena")) and name != "arenavs":
                col = 0 if name.startswith(("stage/", "spstage/")) else 1
                for row in table["rows"]:
                    self.assertIn(int(row[col]), charas, name)
        for r in t["first_gacha"]["rows"] + t["first_chara"]["rows"]:
            self.assertIn(int(r[0]), charas)
        for i, row in enumerate(t["stage_master"]["rows"]):
            self.assertIn("stage/stage_%d" % (i + 1), t)
            self.assertIn("ui/puzzle/bg/bg_%s.png" % row[2], self.tree)
            self.assertIn("sound/bgm/stage/bgm_stage_%s.mp3" % row[3], self.tree)
        for row in t["shop_item"]["rows"]:
            self.assertIn("shop_item/item_%s" % row[1], t)
        self.assertEqual(len(t["default"]["rows"]), 9)
        self.assertEqual({int(r[0]) for r in t["local_notification"]["rows"]}, {1, 2, 3})
        for r, row in enumerate(t["loginbonus"]["rows"]):
            self.assertEqual(int(row[0]), r + 1)

    def test_texts_the_start_up_reads_are_present(self):
        rows = read_csv_like_game(self.tree["csv/text.csv"])
        by_id = {int(r[0]): r[1] for r in rows}
        for i in (5, 35, 59, 60, 89, 90, 91, 101, 105, 106, 111, 112, 113):
            self.assertTrue(by_id.get(i), i)
        self.assertEqual(by_id[106].count("%d"), 2)
        self.assertEqual(by_id[5].count("%d"), 1)


    # Every button and tab picture of the main game: what the game names below "ui/" with
    # "btn_" (the town's own pictures are its own).
    def button_pictures(self):
        return sorted(p for p in self.tree if p.startswith("ui/") and os.path.basename(p).startswith("btn_"))

    def assertShowsNoFileName(self, path):
        data = self.tree[path]
        w, h = png_size(data)
        for label in (os.path.basename(path), path[len("ui/"):]):
            self.assertNotEqual(data, placeholder.render(w, h, label), "%s shows its file name" % path)
        self.assertGreater(ink(data), 0, "%s shows no word" % path)

    def test_every_button_picture_has_a_word_not_a_file_name(self):
        self.assertIsNotNone(words.find_font(), "no Japanese font: install fonts-ipafont-gothic")
        buttons = self.button_pictures()
        self.assertIn("ui/puzzle/btn_main_kyouka.png", buttons)
        self.assertIn("ui/btn_tab1.png", buttons)
        for path in buttons:
            if path in words.WRITTEN_ON:
                w, h = png_size(self.tree[path])
                self.assertNotEqual(self.tree[path], placeholder.render(w, h, os.path.basename(path)), path)
                continue
            self.assertIn(path, words.WORDS, "%s has no word" % path)
            word, _background, _area = words.word_of(path)
            self.assertNotRegex(word, r"\.png|btn_|/", path)
            self.assertShowsNoFileName(path)

    def test_shop_tabs_read_the_lists_they_open(self):
        texts = generate.build_tables()["text"]["rows"]
        titles = {str(row[1]) for row in texts}
        for name in ("banner_shop_jewel.png", "banner_shop_g.png", "banner_shop_item.png"):
            with open(os.path.join(self.out, "apps", generate.BANNER_FOLDER, name), "rb") as f:
                data = f.read()
            w, h = png_size(data)
            self.assertNotEqual(data, placeholder.render(w, h, name), "%s shows its file name" % name)
            self.assertGreater(ink(data), 0, "%s shows no word" % name)
            self.assertIn(words.SHOP_TABS[name], titles, name)

    def test_a_word_beside_a_price_keeps_to_its_part_of_the_button(self):
        for path in ("ui/btn_buy.png", "ui/btn_lvup.png", "ui/btn_evolution.png"):
            _word, _background, (left, right) = words.word_of(path)
            self.assertLess(right, 0.6, path)
            w, _h = png_size(self.tree[path])
            rows = rgb_rows(self.tree[path])
            inked = [x for row in rows[3:-3] for x, px in enumerate(row[3:-3], 3) if min(px) > 200]
            self.assertTrue(inked, path)
            self.assertLessEqual(max(inked), right * w, "%s: the word runs under the price" % path)

    def test_auto_pictures_on_and_off_read_differently(self):
        for off, on in (("ui/puzzle/btn_auto.png", "ui/puzzle/btn_auto_no.png"),
                        ("ui/btn_auto.png", "ui/btn_auto_no.png")):
            self.assertNotEqual(words.word_of(off)[0], words.word_of(on)[0], off)
            self.assertNotEqual(self.tree[off], self.tree[on], off)
            # Lit while auto play is on, grey while it is off.
            self.assertGreater(brightness(self.tree[on]), brightness(self.tree[off]) + 20, on)

    def test_login_bonus_board_and_days_carry_their_text(self):
        self.assertShowsNoFileName(words.LOGIN_BOARD)
        t = generate.build_tables()
        days = words.login_days(t)
        self.assertEqual(len(days), len(t["loginbonus"]["rows"]))
        for day, _kind, amount in t["loginbonus"]["rows"]:
            path = "ui/login/loginbonus_%d.png" % int(day)
            self.assertShowsNoFileName(path)
            self.assertIn("%d日目" % int(day), days[path])
            self.assertIn(str(amount), days[path])
        # The board's title stands in its top band, clear of the days laid over the frame.
        w, h = png_size(self.tree[words.LOGIN_BOARD])
        self.assertGreater(ink(self.tree[words.LOGIN_BOARD], 0, words.LOGIN_TITLE_BAND), 0)
        self.assertEqual(ink(self.tree[words.LOGIN_BOARD], words.LOGIN_TITLE_BAND, h), 0)


def unfiltered_pixels(data, colour_type, what):
    """(width, raw scanlines) of an unfiltered 8-bit PNG of one IDAT, as the sample writes them."""
    w, _h = png_size(data)
    if data[25] != colour_type:
        raise ValueError("not " + what)
    idat = data.index(b"IDAT")
    length = struct.unpack(">I", data[idat - 4:idat])[0]
    return w, zlib.decompress(data[idat + 4:idat + 4 + length])


def rgb_rows(data):
    """Rows of (r, g, b) of an unfiltered 8-bit RGB PNG as the sample writes them."""
    w, raw = unfiltered_pixels(data, 2, "RGB")
    h = png_size(data)[1]
    stride = 1 + 3 * w
    return [[tuple(raw[y * stride + 1 + 3 * x:y * stride + 4 + 3 * x]) for x in range(w)] for y in range(h)]


def ink(data, top=0, bottom=None):
    """White-ish pixels inside the 2-pixel border, between rows top and bottom."""
    rows = rgb_rows(data)
    bottom = len(rows) if bottom is None else bottom
    return sum(1 for row in rows[max(top, 3):min(bottom, len(rows) - 3)]
               for px in row[3:-3] if min(px) > 200)


def brightness(data):
    rows = rgb_rows(data)
    return sum(sum(px) for row in rows for px in row) / (3.0 * len(rows) * len(rows[0]))


def rgba_pixel(data, x, y):
    """The (r, g, b, a) of an unfiltered 8-bit RGBA PNG as the sample writes them."""
    w, raw = unfiltered_pixels(data, 6, "RGBA")
    at = y * (1 + 4 * w) + 1 + 4 * x
    return tuple(raw[at:at + 4])


class BattlePictures(unittest.TestCase):
    """Board pictures a player reads by eye."""

    @classmethod
    def setUpClass(cls):
        t = tables.build_tables()
        cls.tree = {}
        cls.tree.update(battle.pictures(t))
        for path, w, h in catalog.pictures(t):
            cls.tree.setdefault("ui/" + path, placeholder.render(w, h, os.path.basename(path)))

    def test_panels_are_hexagons_in_their_colour_with_clear_corners(self):
        centres = set()
        for name in ["puzzle_icon%d.png" % k for k in range(1, 6)] + \
                    ["puzzle_icon%d_1.png" % k for k in range(6, 14)]:
            data = self.tree["ui/puzzle/" + name]
            self.assertEqual(rgba_pixel(data, 1, 1)[3], 0, name)
            self.assertEqual(rgba_pixel(data, 50, 10)[3], 255, name)
            centres.add(data)
        self.assertEqual(len(centres), 13, "every kind looks different")
        fire, water = (rgba_pixel(self.tree["ui/puzzle/puzzle_icon%d.png" % k], 20, 50) for k in (1, 2))
        self.assertGreater(fire[0], fire[2])
        self.assertGreater(water[2], water[0])

    def test_header_is_as_wide_as_the_screen(self):
        self.assertEqual(png_size(self.tree["ui/puzzle/header.png"]), (640, 80))


def name_ink(px, width, x0, y0, x1, y1):
    """How many name-ink (white) pixels raster() drew in the box."""
    return sum(1 for y in range(y0, y1) for x in range(x0, x1)
               if px[(y * width + x) * 3:(y * width + x) * 3 + 3] == b"\xff\xff\xff")


class PicturesUnderText(unittest.TestCase):
    """Rows and bars the screens write on keep their name out of the middle."""

    def test_a_row_frame_keeps_its_name_in_the_corner(self):
        for name, w, h in (("frame_mission.png", 640, 147), ("frame_menu.png", 640, 136),
                           ("header_frame_coin.png", 200, 40), ("frame_footer.png", 640, 120),
                           ("list_stageselect.png", 600, 110), ("infobar.png", 640, 40),
                           ("banner_spstage.png", 300, 100), ("ui/frame_arena.png", 620, 150)):
            px = placeholder.raster(w, h, name)
            # The corner name is one small line at the top; below it the row is clear.
            middle = max(h // 4, 16)
            self.assertEqual(name_ink(px, w, w // 4, middle, w * 3 // 4, h * 3 // 4), 0, name)
            self.assertGreater(name_ink(px, w, 0, 0, w // 2, min(h, 24)), 0, name)

    def test_a_button_of_the_same_size_keeps_its_word_in_the_middle(self):
        px = placeholder.raster(640, 147, "btn_mission.png")
        self.assertGreater(name_ink(px, 640, 160, 36, 480, 110), 0)


if __name__ == "__main__":
    unittest.main()
