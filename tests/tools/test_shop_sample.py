"""The shop's tables of the sample set point at rows and pictures that exist."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sample"))

import generate  # noqa: E402


class ShopSample(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tables, cls.tree = generate.build_tree()

    def rows(self, name):
        return self.tables[name]["rows"]

    def test_goods_name_master_rows_that_exist(self):
        items = {r[0] for r in self.rows("item_master")}
        charas = {r[0] for r in self.rows("chara_master")}
        for row in self.rows("sp_item"):
            self.assertIn(row[1], items, row)
        for row in self.rows("shop_chara"):
            self.assertIn(row[1], charas, row)

    def test_every_row_has_its_picture(self):
        wanted = ["ui/shopitem/shopitem_%s.png" % r[0] for r in self.rows("shop_kakin")]
        wanted += ["ui/shopgold/shopitem_g%s.png" % r[0] for r in self.rows("shop_g")]
        wanted += ["ui/item/item_%s.png" % r[4] for r in self.rows("shop_item")]
        wanted += ["ui/frame_menu.png", "ui/btn_buy.png", "ui/btn_buy1.png", "ui/btn_buy2.png"]
        for path in wanted:
            self.assertIn(path, self.tree)

    def test_packs_carry_description_and_crystals(self):
        for row in self.rows("shop_kakin"):
            self.assertEqual(len(row), 6, row)
            self.assertIsInstance(row[5], int)
        # Enough rows that the list scrolls, so its kept place shows.
        self.assertGreater(len(self.rows("shop_kakin")) * 144, 0.71 * 1136)
        self.assertGreater(len(self.rows("shop_g")) * 144, 0.71 * 1136)

    def test_every_level_of_a_listed_boost_has_a_price(self):
        for row in self.rows("shop_item"):
            for level in self.rows("shop_item/item_" + row[1]):
                self.assertGreater(level[1], 0, row)


if __name__ == "__main__":
    unittest.main()
