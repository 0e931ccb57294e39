// Characters for diamonds: the row's copies outside the party, a purchase that stores the
// character at level 1 with its first skills in text order, its book entry and mission, the
// counters changed in place, and the two information sheets whatever the diamonds.
#include "game/gacha_shop/ShopScenario.h"

#include "character/CharaMoreDetailLayer.h"
#include "character/SkillListLayer.h"

namespace {

// Taps the rows of shop mode 4 and compares what the screen shows with what the database holds
// afterwards. The purchase test seeds owned copies and the wallet before the shop opens, then
// checks labels, stored rows and mission progress against the values from before the tap. The
// sheet test runs on an empty wallet and expects both layers as siblings of the shop. Stored
// results are read back through copies, value and wallet, so a changed label alone does not pass.
class ShopCharas : public ShopScenario {
protected:
    // The first three columns are level, skill id and count: the purchase must later store 7 with
    // count 2 and 12 with count 1.
    void seedMore(const std::string&) override
    {
        // Two first skills, 7 and 12; a "0" row gives none; level 2 is never read.
        writeCsv("chara/chara_3",
            { "1,7,2,0,50,20,100,20,15,1.0", "1,0,0,0,50,20,100,20,15,1.0", "1,12,1,0,50,20,100,20,15,1.0",
                "2,15,1,0,100,40,112,24,18,1.0" });
    }
    // The extra condition is appended as it stands, so it must begin with a space and a joining
    // word, as " and deck_number = 0" does. No match gives 0.
    static int copies(int charaId, const std::string& more = "")
    {
        return static_cast<int>(WXSqlite::getInstance()
                                    ->selectData("id", "user_character", "chara_id = " + std::to_string(charaId) + more)
                                    .size());
    }
};

TEST_F(ShopCharas, APurchaseStoresALevelOneCopyWithItsFirstSkillsAndCountsIt)
{
    addMember(3, 0, 0);
    addMember(3, 0, 0);
    addMember(3, 1, 1); // in the party: not counted
    // 45 covers one price of 30 and leaves 15, so the second tap meets too low a balance.
    setWallet(0, 45, 0);
    const int mission = value("progress", "mission", "id = 6");
    openShop(4);
    const std::string row = rowPath("shopList3");
    EXPECT_EQ(labelText(row + "/owned"), Common::getInstance()->formatText(120, { 2 }));
    EXPECT_EQ(priceOf("shopList3"), "30");
    // Kept to compare the node itself after the purchase: a rebuilt list would be a different
    // node.
    const engine::Node* list = find(shopPath("shopLayerListView"));
    ASSERT_TRUE(buy("shopList3"));
    EXPECT_EQ(find(shopPath("shopLayerListView")), list) << "the row changes in place";
    EXPECT_EQ(labelText(row + "/owned"), Common::getInstance()->formatText(120, { 3 }));
    EXPECT_EQ(labelText(shopPath("headerBG/diamondBG/diamond")), "15");
    EXPECT_EQ(labelText("Main[0]/headerBG/diamondBG/diamond"), "15") << "the opener's header follows";
    EXPECT_EQ(wallet("diamond"), 15);
    EXPECT_EQ(copies(3, " and deck_number = 0"), 3);

    // The purchase made the last insert, so the highest id is taken as the bought copy.
    const int id = WXSqlite::getInstance()->selectMax("id", "user_character");
    EXPECT_EQ(value("level", "user_character", "id = " + std::to_string(id)), 1);
    EXPECT_EQ(value("leader_flag", "user_character", "id = " + std::to_string(id)), 0);
    // Rowid order shows the order of insertion. As text "12" sorts before "7", the reverse of
    // their order as numbers.
    auto skills = WXSqlite::getInstance()->selectData(
        "skill_id, count", "character_skill", "user_character_id = " + std::to_string(id) + " ORDER BY rowid ASC");
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills[0]["skill_id"], 12) << "inserted in the text order of the ids";
    EXPECT_EQ(skills[0]["count"], 1);
    EXPECT_EQ(skills[1]["skill_id"], 7);
    EXPECT_EQ(skills[1]["count"], 2);
    EXPECT_EQ(value("id", "character_book", "id = 3"), 3);
    EXPECT_EQ(value("progress", "mission", "id = 6"), mission + 1);
    shot("bought");

    // Fifteen left: the next is refused, nothing stored.
    ASSERT_TRUE(buy("shopList3"));
    EXPECT_NE(tryFind(shopPath("buyDiamondPopup")), nullptr);
    // Three copies outside the party and one in it; a fifth would mean the refused tap had stored
    // something.
    EXPECT_EQ(copies(3), 4);
}

TEST_F(ShopCharas, TheInformationSheetsOpenOnTheShopsOpenerWhateverTheDiamonds)
{
    setWallet(0, 0, 0);
    ShopLayer* opened = openShop(4);
    ASSERT_NE(opened, nullptr);
    scrollTo("shopList5");
    ASSERT_TRUE(tap(rowPath("shopList5") + "/skillButton"));
    auto skills = findAll("SkillListLayer");
    ASSERT_EQ(skills.size(), 1u);
    EXPECT_EQ(skills[0]->getParent(), opened->getParent());
    EXPECT_EQ(skills[0]->getLocalZOrder(), ShopLayer::OVERLAY_Z);
    // The first sheet lies above the shop, so it is removed and a frame run before the next button
    // is tapped.
    skills[0]->removeFromParent();
    frames(1);
    ASSERT_TRUE(tap(rowPath("shopList5") + "/detailButton"));
    auto details = findAll("CharaMoreDetailLayer");
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0]->getParent(), opened->getParent());
    EXPECT_EQ(wallet("diamond"), 0);
    EXPECT_EQ(copies(5), 0);
}

TEST_F(ShopCharas, ARowShowsOneStarPerRarityPoint)
{
    openShop(4);
    // Character 5 of the sample set has rarity 5.
    const std::string row = rowPath("shopList5");
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(tryFind(row + "/star" + std::to_string(i)), nullptr) << i;
    // Indices start at 0, so star5 would be a sixth star.
    EXPECT_EQ(tryFind(row + "/star5"), nullptr);
    const float w = find(row)->getContentSize().width;
    EXPECT_FLOAT_EQ(find(row + "/star4")->getPositionX(), 0.06f * w + 92.8f);
}

} // namespace
