// The skill lists of a character kind and of an owned character: entries in level order with
// the skill before the ability of one level, the covers above the owned level, the coin
// header and its shop, and ids without rows.
#include "game/character/FormationScenario.h"

#include "character/SkillListLayer.h"
#include "character/UserCharaSkillListLayer.h"
#include "gacha_shop/ShopLayer.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"

namespace {

// Character 1 learns skills 1-6 at levels 1, 5, 10, 15, 20, 25 and abilities 1-3 at levels 5,
// 30, 45 over 50 levels; level 50 names a skill no master row has.
class SkillLists : public FormationScenario {
protected:
    // The table has one row per level, and a 0 in the second or fourth column marks a level that
    // teaches no skill or ability. Level 2 becomes "2,0,1,0,...", level 5 becomes "5,2,1,1,..."
    // with both, and level 50 becomes "50,99,1,0,..." with the id that has no master row.
    void seedMore(const std::string&) override
    {
        const std::map<int, int> skills = {{1, 1}, {5, 2}, {10, 3}, {15, 4}, {20, 5}, {25, 6}, {50, 99}};
        const std::map<int, int> abilities = {{5, 1}, {30, 2}, {45, 3}};
        std::vector<std::string> rows;
        for (int level = 1; level <= 50; ++level) {
            const int skill = skills.count(level) ? skills.at(level) : 0;
            const int ability = abilities.count(level) ? abilities.at(level) : 0;
            rows.push_back(std::to_string(level) + "," + std::to_string(skill) + ",1," + std::to_string(ability)
                           + ",50,70,100,30,20,1.20");
        }
        writeCsv("chara/chara_1", rows);
        // The owned character stands at level 10 of the same kind, so both screens read one level
        // table and the covers split its rows in the middle.
        mOwned = addCharacter(1, 10, 1, 1);
        setWallet(777, 0);
    }
    // Puts the overlay made by the function above the root scene, which is why the paths in the
    // tests start with "Layer[0]".
    void open(const std::function<engine::Node*()>& make) { showOverRoot("", make); }
    // Joins the widget name of each row with its heading text, so that one comparison checks the
    // order, the row type and the wording. The overlay must already be open, because the list is
    // read directly.
    std::vector<std::string> headings(const std::string& overlay) const
    {
        std::vector<std::string> texts;
        auto* view = dynamic_cast<engine::ui::ListView*>(find(overlay + "/LayerColor[0]/list"));
        for (engine::ui::Widget* entry : view->getItems())
            texts.push_back(entry->getName() + " " + dynamic_cast<engine::Label*>(entry->getChildByName("heading"))->getString());
        return texts;
    }
    // Returns one flag per row in list order. It also checks the place, size and opacity of the
    // covers it meets, so a call can fail the test even when the returned flags match.
    std::vector<bool> covered(const std::string& overlay) const
    {
        std::vector<bool> covers;
        auto* view = dynamic_cast<engine::ui::ListView*>(find(overlay + "/LayerColor[0]/list"));
        for (engine::ui::Widget* entry : view->getItems()) {
            engine::Node* cover = entry->getChildByName("cover");
            covers.push_back(cover != nullptr);
            if (!cover)
                continue;
            EXPECT_EQ(cover, entry->getChildren().back()) << "the cover lies above the row's texts";
            EXPECT_EQ(cover->getContentSize(), engine::Size(640, 167));
            EXPECT_EQ(cover->getPosition(), engine::Vec2(0, 0));
            EXPECT_EQ(dynamic_cast<engine::LayerColor*>(cover)->getOpacity(), 128);
        }
        return covers;
    }
    // Id of the owned character, set while seeding and passed to the owned list's create.
    int mOwned = 0;
};

// Nine rows: six skills and three abilities. Level 5 gives two of them, the skill first, and level
// 50 gives none because its skill 99 has no master row. Both list tests compare against this.
const std::vector<std::string> kEntries = {
    "skillRow Lv.1 スキル フレイムスラッシュ", "skillRow Lv.5 スキル アクアショット",
    "abilityRow Lv.5 アビリティ 攻撃の心得", "skillRow Lv.10 スキル リーフストーム",
    "skillRow Lv.15 スキル ホーリーライト", "skillRow Lv.20 スキル ダークバイト",
    "skillRow Lv.25 スキル パワーアップ", "abilityRow Lv.30 アビリティ 鉄壁",
    "abilityRow Lv.45 アビリティ 疾風",
};

TEST_F(SkillLists, TheKindsListHoldsEverySkillAndAbilityInLevelOrder)
{
    // Emptied before opening, so the message about id 99 must come from building this list.
    clearLog();
    open([] { return SkillListLayer::create(1); });
    EXPECT_EQ(headings("Layer[0]/SkillListLayer[0]"), kEntries);
    EXPECT_TRUE(logContains("no skill master row for id 99"));
    // A kind has no owned level to compare with, so none of the nine rows is covered.
    EXPECT_EQ(covered("Layer[0]/SkillListLayer[0]"), std::vector<bool>(9, false));
    EXPECT_EQ(labelText("Layer[0]/SkillListLayer[0]/headerBG/title"), "ほむらのスキル");
    EXPECT_EQ(labelText("Layer[0]/SkillListLayer[0]/headerBG/coinBG/coin"), "777");

    // Skill 1: category 1, icon 1; its description wraps at 450.
    const std::string second = item("Layer[0]/SkillListLayer[0]/LayerColor[0]/list", "skillRow");
    auto* category = dynamic_cast<engine::Sprite*>(find(second + "/categoryIcon"));
    EXPECT_EQ(category->getDumpDetail(), "skill/icon_category_1.png");
    EXPECT_FLOAT_EQ(category->getScale(), 0.8f);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(find(second + "/categoryIcon/skillIcon"))->getDumpDetail(),
              "skill/icon_skill_1.png");
    EXPECT_FLOAT_EQ(label(second + "/description")->getDimensions().width, 450);
    shot("kind-list");

    // The shop's coin tab opens beside the list; a purchase there reaches the list's counter.
    ASSERT_TRUE(tap("Layer[0]/SkillListLayer[0]/headerBG/coinBG/coinPlus"));
    // The shop is added to the list's parent, not to the list, so it is looked up as the newest
    // child of "Layer[0]".
    auto* shop = dynamic_cast<ShopLayer*>(find("Layer[0]")->getChildren().back());
    ASSERT_NE(shop, nullptr) << dumpTree();
    EXPECT_EQ(shop->getMode(), 2);
    EXPECT_EQ(shop->getLocalZOrder(), FormationLayer::OVERLAY_Z);
    // The coins change while the list stays open: 777 + 23 = 800 must appear in its header without
    // the screen being made again.
    Common::getInstance()->changeCoin(true, 23);
    EXPECT_EQ(labelText("Layer[0]/SkillListLayer[0]/headerBG/coinBG/coin"), "800");
}

// The same nine rows appear as for the kind, and the level decides just the covers. At level 10
// the rows of levels 1, 5, 5 and 10 stay bright, and the five from level 15 to 45 are covered.
TEST_F(SkillLists, AnOwnedCharactersListCoversOnlyWhatLiesAboveItsLevel)
{
    open([this] { return UserCharaSkillListLayer::create(mOwned); });
    const std::string overlay = "Layer[0]/UserCharaSkillListLayer[0]";
    EXPECT_EQ(headings(overlay), kEntries);
    // Level 10: its own level's skill is bright, levels 15 and up are covered, abilities too.
    EXPECT_EQ(covered(overlay), (std::vector<bool>{false, false, false, false, true, true, true, true, true}));
    shot("owned-list");
    ASSERT_TRUE(tap(overlay + "/LayerColor[0]/footer/backButton"));
    EXPECT_EQ(tryFind(overlay), nullptr);
}

// Runs the same steps for both screens with 4242, an id that the seed gives neither to a kind nor
// to an owned character.
TEST_F(SkillLists, AnIdWithoutRowsOpensEmptyAndCloses)
{
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        open([kind] {
            // The two creates return unrelated pointer types, so both branches are cast to the
            // common base to give the conditional one type.
            return kind == 0 ? static_cast<engine::Node*>(UserCharaSkillListLayer::create(4242))
                             : static_cast<engine::Node*>(SkillListLayer::create(4242));
        });
        // The path is taken from the node itself, since the class name in it differs between the
        // two rounds.
        const std::string overlay = engine::NodePath::pathOf(getRunningScene(), find("Layer[0]")->getChildren()[0]);
        auto* view = dynamic_cast<engine::ui::ListView*>(find(overlay + "/LayerColor[0]/list"));
        ASSERT_NE(view, nullptr) << dumpTree();
        // The list widget must exist even though it has no rows; the null check above separates an
        // empty list from a missing one.
        EXPECT_TRUE(view->getItems().empty());
        ASSERT_TRUE(tap(overlay + "/LayerColor[0]/footer/backButton"));
        EXPECT_EQ(find("Layer[0]")->getChildrenCount(), 0u);
    }
}

} // namespace
