"""The town's buttons in the generated sample set read the word a player expects, drawn in the
game's font at their own sizes, never their file names."""

import json
import os
import re
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "sample"))

import generate  # noqa: E402
import glyphs  # noqa: E402
import placeholder  # noqa: E402
import town  # noqa: E402
import townmenus  # noqa: E402
import words  # noqa: E402
from test_generate import brightness, ink, png_size, rgb_rows  # noqa: E402

RES = "town/res/"
# Smallest letters a player reads on a button.
READABLE = 14
# Lightest ground under white letters that still reads.
LIGHTEST_GROUND = 130


def layout_buttons(doc):
    """The pictures of every button in a layout, children included."""
    found = []
    stack = list(doc["nodes"])
    while stack:
        node = stack.pop()
        if node.get("type") == "Button":
            found.append(node["normal"])
        stack.extend(node.get("children", []))
    return found


def source_button_patterns():
    """The button pictures the town's code names itself ("%d" where it numbers them)."""
    found = set()
    for folder, _dirs, names in os.walk(os.path.join(ROOT, "Classes", "Town")):
        for name in names:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    found.update(re.findall(r'"(btn_[A-Za-z0-9_%]+\.png)"', f.read()))
    return found


class TownWords(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.font = words.find_font()
        _t, cls.tree = generate.build_tree(cls.font)
        # Every picture the town's pictures tables declare, with its size.
        cls.sizes = {RES + path: (w, h) for path, w, h in town.PICTURES + townmenus.PICTURES}

    def town_buttons(self):
        """Every town button picture the game names: in its layouts and in its code. The
        mixing step's candidate buttons are left out: they show the material's own picture."""
        named = set()
        for path, data in self.tree.items():
            if path.startswith(RES + "csb/"):
                named.update(p for p in layout_buttons(json.loads(data.decode("utf-8"))) if p != "item_slot.png")
        for pattern in source_button_patterns():
            if "%d" not in pattern:
                named.add(pattern)
                continue
            numbered = [pattern % k for k in range(1, 10) if RES + pattern % k in self.tree]
            self.assertTrue(numbered, "the set has no picture for %s" % pattern)
            named.update(numbered)
        return sorted(named)

    def test_every_named_town_button_has_a_word_not_a_file_name(self):
        self.assertIsNotNone(self.font, "no Japanese font: install fonts-ipafont-gothic")
        buttons = self.town_buttons()
        for expected in ("btn_story.png", "btn_close_footer.png", "btn_buy.png", "btn_mix_select4_selected.png",
                         "btn_mix_no.png", "btn_goouttown.png"):
            self.assertIn(expected, buttons)
        for name in buttons:
            path = RES + name
            self.assertIn(path, self.tree, "%s is named but not in the set" % name)
            entry = town.word_of(name)
            self.assertIsNotNone(entry, "%s has no word" % name)
            self.assertNotRegex(entry[0], r"\.png|btn_|/", name)
            self.assertShowsItsWord(path)

    def test_every_word_of_the_tables_is_drawn_readably_at_the_pictures_size(self):
        table = sorted(set(town.WORDS) | set(townmenus.WORDS))
        self.assertIn("txt_mixsuccess.png", table)
        for name in table:
            path = RES + name
            self.assertIn(path, self.tree, "%s has a word but no picture" % name)
            # The size the layouts and the game rely on stays as declared.
            self.assertEqual(png_size(self.tree[path]), self.sizes[path], name)
            self.assertShowsItsWord(path)
            w, h = self.sizes[path]
            lines = town.word_of(name)[0].split("\n")
            for line in lines:
                for ch in line:
                    self.assertIn(ord(ch), self.font.cmap, "%r of %s is not in the font" % (ch, name))
                self.assertLessEqual(glyphs.text_width(self.font, line, READABLE), w - 8,
                                     "%r does not fit %s" % (line, name))
            self.assertLessEqual(READABLE * len(lines), h - 8, name)
            r, g, b = rgb_rows(self.tree[path])[3][3]
            self.assertLessEqual(0.299 * r + 0.587 * g + 0.114 * b, LIGHTEST_GROUND, "%s is too light" % name)

    def test_states_of_one_button_read_apart(self):
        # The chosen mixing method is lit; a recipe that lacks ingredients reads so and is grey.
        for k in range(1, 5):
            normal, chosen = RES + "btn_mix_select%d.png" % k, RES + "btn_mix_select%d_selected.png" % k
            self.assertNotEqual(self.tree[normal], self.tree[chosen], normal)
            self.assertGreater(brightness(self.tree[chosen]), brightness(self.tree[normal]) + 20, chosen)
        self.assertNotEqual(town.word_of("btn_mix.png")[0], town.word_of("btn_mix_no.png")[0])
        self.assertLess(brightness(self.tree[RES + "btn_mix_no.png"]),
                        brightness(self.tree[RES + "btn_mix.png"]) - 20)

    def test_only_the_worded_pictures_change(self):
        plain = town.build()
        worded = {RES + name for name in set(town.WORDS) | set(townmenus.WORDS)}
        self.assertEqual(set(plain), {p for p in self.tree if p.startswith("town/")} | {"ui/town_splash.png"})
        for path, data in plain.items():
            if path not in worded:
                self.assertEqual(self.tree[path], data, "%s changed" % path)

    def test_without_a_font_the_pictures_keep_their_placeholders(self):
        files = town.build()
        before = dict(files)
        self.assertEqual(town.apply_words(files, None), [])
        self.assertEqual(files, before)

    def assertShowsItsWord(self, path):
        data = self.tree[path]
        w, h = png_size(data)
        stem = os.path.basename(path)[:-4]
        self.assertTrue(data != placeholder.render(w, h, stem), "%s shows its file name" % path)
        self.assertGreater(ink(data), 0, "%s shows no word" % path)


if __name__ == "__main__":
    unittest.main()
