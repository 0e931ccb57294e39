// The character detail sheet: the owned view with evolution factors, marks, bars and the
// learned skills with their count lines; the master view of a kind; the three modes; an id
// without a row.
#include "game/character/FormationScenario.h"

#include "character/CharaMoreDetailLayer.h"
#include "character/SkillListLayer.h"
#include "character/UserCharaSkillListLayer.h"
#include "gacha_shop/ShopLayer.h"

#include "sskit/SS5Player.h"

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace {

// Fixture that seeds one evolved character before the screen opens, so the owned view, the modes
// and the shop test start from the same numbers. The two level rows and the evolution factors are
// written here so that the expected stats can be worked out by hand.
class DetailSheet : public FormationScenario {
protected:
    void seedMore(const std::string&) override
    {
        // Level 1 carries price 50, HP 1000, attack 333, defense 200 and speed 1.50. With two
        // level rows the sheet is expected to read "Lv.1/2".
        writeCsv("chara/chara_1", {"1,1,3,0,50,70,1000,333,200,1.50", "2,0,0,0,100,90,1012,337,203,1.51"});
        // Percent factors for the first evolution: 115 for HP, attack and defense, 110 for speed.
        writeCsv("evolution", {"1,115,115,115,110"});
        editCsv("chara_master", 0, 7, "7"); // the HP bar's value
        mEvolved = addCharacter(1, 1, 1, 1);
        evolve(mEvolved, 1);
        // Each string below is the tail of a row, "skill, count", joined to the character's id, so
        // their order here is the order the list is checked in.
        WXSqlite* db = WXSqlite::getInstance();
        // Skill 1 rolls at "0" (shown as 100), skill 5 at 50, skill 6 has category 0; 99 has no row.
        for (const char* skill : {"1, 3", "5, 1", "6, 2", "99, 1"})
            EXPECT_TRUE(db->insertData("character_skill", "user_character_id, skill_id, count",
                                       std::to_string(mEvolved) + ", " + skill));
        setWallet(321, 12);
    }
    // The id is read by isMaster: an owned character's id when false, a kind's id when true.
    void open(int id, int mode, bool isMaster)
    {
        showOverRoot("", [=] { return CharaMoreDetailLayer::create(id, mode, isMaster); });
    }
    static constexpr const char* kSheet = "Layer[0]/CharaMoreDetailLayer[0]";
    std::string panel() const { return std::string(kSheet) + "/LayerColor[0]/panel"; }
    std::string list() const { return std::string(kSheet) + "/LayerColor[0]/list"; }
    int mEvolved = 0;
};

TEST_F(DetailSheet, TheOwnedViewShowsFactoredStatsMarksBarsAndLearnedSkills)
{
    // Empties the log first, so the missing-skill message looked for further down must come from
    // opening this sheet.
    clearLog();
    open(mEvolved, 0, false);
    EXPECT_EQ(labelText(std::string(kSheet) + "/headerBG/title"), "キャラ詳細");
    EXPECT_EQ(labelText(std::string(kSheet) + "/headerBG/coinBG/coin"), "321");
    EXPECT_EQ(labelText(std::string(kSheet) + "/headerBG/diamondBG/diamond"), "12");
    EXPECT_EQ(labelText(panel() + "/nameText"), "ほむら");
    EXPECT_EQ(labelText(panel() + "/levelText"), "Lv.1/2");
    EXPECT_EQ(labelText(panel() + "/priceText"), "次のLvUP 50コイン");
    // 1000 at 115 % is 1150.
    EXPECT_EQ(labelText(panel() + "/hpText"), "1150");
    // 333 at 115 % is 382.95, shown rounded as 383; cutting off the fraction would give 382.
    EXPECT_EQ(labelText(panel() + "/attackText"), "383");
    EXPECT_EQ(labelText(panel() + "/defenseText"), "230");
    // 1.50 at 110 % is 1.65; the text is still set although its row is made invisible.
    EXPECT_EQ(labelText(panel() + "/speedText"), "素早さ 1.65");
    EXPECT_NE(tryFind(panel() + "/attributeMark"), nullptr);

    // Bars: a value of 7 fills 70 %; the speed row shows nothing at all.
    EXPECT_FLOAT_EQ(dynamic_cast<engine::ProgressTimer*>(find(panel() + "/hpBar"))->getPercentage(), 70);
    // The speed nodes stay in the tree at opacity 0, so they must be found and not be missing. The
    // attack bar after the loop is the counter-check that the other rows remain visible.
    for (const char* part : {"speedText", "speedBar", "speedBarBack", "speedBarFrame"})
        EXPECT_EQ(find(panel() + "/" + part)->getOpacity(), 0) << part;
    EXPECT_EQ(find(panel() + "/attackBar")->getOpacity(), 255);

    // Rarity 1, phase 1: one rarity mark and one evolution mark, 22.62 apart.
    auto* first = dynamic_cast<engine::Sprite*>(find(panel() + "/mark0"));
    auto* second = dynamic_cast<engine::Sprite*>(find(panel() + "/mark1"));
    EXPECT_EQ(first->getDumpDetail(), "icon_try.png");
    EXPECT_EQ(second->getDumpDetail(), "icon_evolution.png");
    EXPECT_NEAR(second->getPositionX() - first->getPositionX(), 22.62, 0.01);
    EXPECT_FLOAT_EQ(first->getScale(), 0.78f);
    // Marks count from mark0, so one rarity mark plus one evolution mark ends at mark1.
    EXPECT_EQ(tryFind(panel() + "/mark2"), nullptr);
    auto* figure = dynamic_cast<ss::Player*>(find(panel() + "/figure"));
    // The evolved kind 1 plays chara101, while the unevolved kind 2 in the master view plays plain
    // chara2.
    EXPECT_EQ(figure->getPlayAnimeName(), "chara101/stay");
    EXPECT_FLOAT_EQ(figure->getScale(), 0.6f);

    // The learned skills in database order, the missing one left out.
    auto* view = dynamic_cast<engine::ui::ListView*>(find(list()));
    // Four skills were seeded and 99 is dropped. This has to be an ASSERT because the loop indexes
    // three entries.
    ASSERT_EQ(view->getItems().size(), 3u);
    struct Row {
        const char* heading;
        const char* count;
        bool attributeMark;
    };
    const Row rows[] = {{"フレイムスラッシュ", "発動率100%  所持3", true},
                        {"ダークバイト", "発動率50%  所持1", true},
                        {"パワーアップ", "発動率100%  所持2", false}};
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Node* entry = view->getItem(i);
        EXPECT_EQ(dynamic_cast<engine::Label*>(entry->getChildByName("heading"))->getString(), rows[i].heading);
        EXPECT_EQ(dynamic_cast<engine::Label*>(entry->getChildByName("countLine"))->getString(), rows[i].count);
        // Compares presence both ways: skill 6 must lack the attribute mark, and the other two
        // must have it. The category icon is expected on all three.
        EXPECT_EQ(entry->getChildByName("attributeMark") != nullptr, rows[i].attributeMark) << i;
        EXPECT_NE(entry->getChildByName("categoryIcon"), nullptr);
    }
    EXPECT_TRUE(logContains("no skill master row for id 99"));
    shot("owned-sheet");

    // Its skill-list button opens the owned character's list on the screen's root layer.
    ASSERT_TRUE(tap(panel() + "/skillListButton"));
    // The new list is taken as the root's last child; the cast gives null if another kind of layer
    // was opened there.
    auto* opened = dynamic_cast<UserCharaSkillListLayer*>(find("Layer[0]")->getChildren().back());
    ASSERT_NE(opened, nullptr) << dumpTree();
    EXPECT_EQ(opened->getLocalZOrder(), FormationLayer::OVERLAY_Z);
}

// Here the id 2 names a kind and not an owned row. The fixture rewrites the level table of kind 1
// alone, so this kind still shows its cap of 30.
TEST_F(DetailSheet, TheMasterViewShowsTheKindAtLevelOneWithoutCurrencies)
{
    open(2, 0, true);
    EXPECT_EQ(tryFind(std::string(kSheet) + "/headerBG/coinBG"), nullptr);
    EXPECT_EQ(tryFind(std::string(kSheet) + "/headerBG/diamondBG"), nullptr);
    EXPECT_EQ(labelText(panel() + "/nameText"), "しずく");
    EXPECT_EQ(labelText(panel() + "/levelText"), "Lv.1/30");
    // Character 2 at level 1: HP 90 + 20 + 6.
    EXPECT_EQ(labelText(panel() + "/hpText"), "116");
    // Rarity 2, no evolution marks.
    EXPECT_NE(tryFind(panel() + "/mark1"), nullptr);
    EXPECT_EQ(tryFind(panel() + "/mark2"), nullptr);
    EXPECT_EQ(dynamic_cast<ss::Player*>(find(panel() + "/figure"))->getPlayAnimeName(), "chara2/stay");
    // The kind's skills (levels 1, 5, 15) and abilities (levels 3, 10), headed by level, no counts.
    std::vector<std::string> headings;
    for (engine::ui::Widget* entry : dynamic_cast<engine::ui::ListView*>(find(list()))->getItems()) {
        // Five bytes hold "Lv." and a level of up to two digits. For one digit the fifth byte is
        // the space, which tells "Lv.1 " from "Lv.10".
        headings.push_back(dynamic_cast<engine::Label*>(entry->getChildByName("heading"))->getString().substr(0, 5));
        EXPECT_EQ(entry->getChildByName("countLine"), nullptr);
    }
    // Skills and abilities come out merged into one run by ascending level, not as two groups.
    EXPECT_EQ(headings, (std::vector<std::string>{"Lv.1 ", "Lv.3 ", "Lv.5 ", "Lv.10", "Lv.15"}));
    shot("master-sheet");
    ASSERT_TRUE(tap(panel() + "/skillListButton"));
    // The same button leads to the kind's list here, where the owned view opens
    // UserCharaSkillListLayer.
    EXPECT_NE(dynamic_cast<SkillListLayer*>(find("Layer[0]")->getChildren().back()), nullptr) << dumpTree();
}

struct ModeCase {
    int mode;
    const char* title;
    const char* banner; // "" for none
};

class DetailModes : public DetailSheet, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DetailModes, ChooseTitleBannerAndEffect)
{
    const ModeCase& c = GetParam();
    // Reading the effects also clears them, so the later call returns what opening the sheet
    // played.
    effects();
    open(mEvolved, c.mode, false);
    EXPECT_EQ(labelText(std::string(kSheet) + "/headerBG/title"), c.title);
    auto* banner = dynamic_cast<engine::Sprite*>(tryFind(panel() + "/banner"));
    // The first character tells whether the case names a banner. Stopping on a mismatch keeps the
    // checks below from using a null sprite.
    ASSERT_EQ(banner != nullptr, *c.banner != 0);
    const std::vector<std::string> played = effects();
    // The sound goes with the banner: once when there is one, not at all on the plain sheet.
    EXPECT_EQ(std::count(played.begin(), played.end(), "se_lvup"), *c.banner ? 1 : 0);
    if (!banner)
        return;
    EXPECT_EQ(banner->getDumpDetail(), c.banner);
    // The banner is short-lived and must have removed itself from the panel after 0.6 seconds.
    advance(0.6);
    EXPECT_EQ(tryFind(panel() + "/banner"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, DetailModes,
    ::testing::Values(ModeCase{0, "キャラ詳細", ""}, ModeCase{1, "合成完了", "txt_gouseifin.png"},
                      ModeCase{2, "進化完了", "txt_evolution.png"},
                      // Outside 0-2: the plain sheet.
                      ModeCase{7, "キャラ詳細", ""}),
    [](const auto& info) { return "mode" + std::to_string(info.param.mode); });

TEST_F(DetailSheet, PlusOpensTheShopBesideTheSheetAndAPurchaseReachesItsCounters)
{
    open(mEvolved, 0, false);
    ASSERT_TRUE(tap(std::string(kSheet) + "/headerBG/diamondBG/diamondPlus"));
    auto* shop = dynamic_cast<ShopLayer*>(find("Layer[0]")->getChildren().back());
    ASSERT_NE(shop, nullptr) << dumpTree();
    EXPECT_EQ(shop->getMode(), 1);
    EXPECT_EQ(shop->getLocalZOrder(), FormationLayer::OVERLAY_Z);
    // The wallet changes while the shop is still open, and the sheet below must follow at once: 12
    // + 30 = 42 diamonds and 321 + 9 = 330 coins.
    Common::getInstance()->changeDiamond(true, 30);
    Common::getInstance()->changeCoin(true, 9);
    EXPECT_EQ(labelText(std::string(kSheet) + "/headerBG/diamondBG/diamond"), "42");
    EXPECT_EQ(labelText(std::string(kSheet) + "/headerBG/coinBG/coin"), "330");
}

TEST_F(DetailSheet, AnIdWithoutARowOpensEmptyAndCloses)
{
    // No seeded character has this id, so the sheet is built without its panel, but the footer
    // must still be there to close it.
    open(4242, 0, false);
    EXPECT_EQ(tryFind(panel()), nullptr);
    ASSERT_TRUE(tap(std::string(kSheet) + "/LayerColor[0]/footer/backButton"));
    EXPECT_EQ(find("Layer[0]")->getChildrenCount(), 0u);
}

} // namespace
