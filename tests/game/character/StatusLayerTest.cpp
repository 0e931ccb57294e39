// The party status sheet: the signed percentages of each member's battle values against its
// base, the party slot each panel reads, and the sheet's buttons and ad slot.
#include "game/home/HomeScenario.h"

#include "character/StatusLayer.h"
#include "home/HelpLayer.h"
#include "home/MainSub.h"
#include "home/WebViewADLayer.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "sskit/SS5Player.h"
#include "engine/ui/ListView.h"

namespace {

// Kinds of the deck in deck order: B (2), A (1, the leader), C (3), all at level 5.
constexpr int kKinds[] = { 2, 1, 3 };

// Fixture with a party whose deck order differs from its slot order. The leader has deck number 2,
// so it stands in the second panel but owns slot 0 of the battle values, and a sheet that mixed up
// the two orders would show a wrong panel.
class StatusSheet : public HomeScenario {
protected:
    void seedMore(const std::string&) override
    {
        // A base critical rate of 5.9: the sheet counts it as 5.
        writeCsv("rate", { "1,会心率,5.9", "2,会心ダメージ,150.0" });
        // Deck numbers run from 1 to 3, and the second row carries the leader flag. The rows get
        // ids 1 to 3 in this order, so id 3 is the character of kind 3.
        for (int place = 0; place < 3; ++place)
            ASSERT_TRUE(WXSqlite::getInstance()->insertData(
                "user_character", "chara_id, level, deck_number, leader_flag",
                std::to_string(kKinds[place]) + ", 5, " + std::to_string(place + 1) + ", " + (place == 1 ? "1" : "0")));
        // Runs after the inserts, since the party's values come from those rows. The tests then
        // change single entries of them.
        Common::getInstance()->setUserCharaStatuses();
    }

    // The sheet opened on a scene named sceneName.
    void open(const std::string& sceneName)
    {
        show([sceneName] {
            auto* scene = engine::Scene::create();
            scene->setName(sceneName);
            return scene;
        });
        // The sheet is made once the named scene is running, because the scene's name decides
        // whether an ad slot appears.
        getRunningScene()->addChild(StatusLayer::create());
        frames(1);
    }
    // Row 4 is level 5, as rows count from 0. The tests use columns 7, 8 and 9 for attack, defense
    // and speed, so their values follow whatever the table holds.
    static float base(int kind, int column)
    {
        auto* common = Common::getInstance();
        return common->cellFloat(common->getCSV("chara/chara_" + std::to_string(kind)), 4, column);
    }
    // A missing panel or label comes back as a text that says so. The comparison then fails with a
    // readable message and nothing is read through a null pointer.
    std::string value(int place, const std::string& name) const
    {
        auto* list = dynamic_cast<engine::ui::ListView*>(find("formationLayer/statusList"));
        if (!list || !list->getItem(place))
            return "no panel " + std::to_string(place);
        auto* label = dynamic_cast<engine::Label*>(list->getItem(place)->getChildByName(name));
        return label ? label->getString() : "no label " + name;
    }
    // The order of the names fixes the indexes used in the tests: 0 is attack, 3 magic defense, 4
    // speed, 5 critical rate and 8 recovery.
    std::vector<std::string> values(int place) const
    {
        std::vector<std::string> out;
        for (const char* name : { "physicsAttack", "physicsDefense", "magicAttack", "magicDefense", "speed",
                                  "criticalRate", "criticalDamage", "maxHP", "recovery", "coefficientWeak",
                                  "coefficientStrong" })
            out.push_back(value(place, name));
        return out;
    }
    // The count of 11 must match the number of names that the function above reads.
    static std::vector<std::string> allZero() { return std::vector<std::string>(11, "+0%"); }
};

// Gives slots 0 and 2 their own values and leaves slot 1 alone, then expects panel 0 to show B
// from slot 1, panel 1 to show A from slot 0 and panel 2 to show C from slot 2.
TEST_F(StatusSheet, PanelsComeInDeckOrderAndReadTheirSlots)
{
    auto* common = Common::getInstance();
    // Slot 0 is the leader A, slot 1 B, slot 2 C.
    common->mUserCharaBattleStatuses[0]["physicsAttack"] = base(1, 7) * 0.8f;
    // The base rate of 5.9 counts as 5, so 15 gives +10. Had the fraction been kept, the
    // difference would be 9.1.
    common->mUserCharaStatuses[0]["criticalRate"] = 15;
    // A skill buff of 120 for recovery, where 100 stands for no change, so the sheet shows +20%.
    common->mUserCharaSkillBDRates[0][9] = 120;
    common->mUserCharaBattleStatuses[2]["magicDefense"] = base(3, 8) * 1.5f;
    // For speed the base is divided by the current value, the reverse of the other stats: half the
    // base gives 200 percent, shown as +100%. A smaller number is the faster one.
    common->mUserCharaSpeeds[2]["currentSpeed"] = base(3, 9) * 0.5f;
    open("Fight");

    EXPECT_EQ(values(0), allZero()) << "B at its base values";
    std::vector<std::string> leader = allZero();
    leader[0] = "-20%"; // attack at 80 %
    leader[5] = "+10%"; // 15 - 5 + 100 - 100
    leader[8] = "+20%"; // recovery 100 under a buff of 120
    EXPECT_EQ(values(1), leader);
    std::vector<std::string> third = allZero();
    third[3] = "+50%";
    third[4] = "+100%"; // base speed over a halved current speed
    EXPECT_EQ(values(2), third);

    auto* list = dynamic_cast<engine::ui::ListView*>(find("formationLayer/statusList"));
    ASSERT_EQ(list->getItems().size(), 3u);
    // The label exists and carries its text, which is why its value can be checked above, but it
    // is fully transparent.
    EXPECT_EQ(list->getItem(1)->getChildByName("speed")->getOpacity(), 0) << "the speed row shows nothing";
    // The name in row 0 of the master table is that of kind 1, so the second panel is the
    // leader's.
    EXPECT_EQ(dynamic_cast<engine::Label*>(list->getItem(1)->getChildByName("name"))->getString(),
              Common::cell(common->getCSV("chara_master"), 0, 1));
    EXPECT_TRUE(findAll("WebViewADLayer").empty()) << "no ad slot outside the home screen";
}

// Covers the ratios that have no usable divisor or no value at all. B's slot is missing, and C has
// a base attack and HP of 0 and a current speed of 0; all of them must read "+0%" and leave a log
// line.
TEST_F(StatusSheet, NoBaseNoSpeedOrNoSlotShowPlusZero)
{
    auto* common = Common::getInstance();
    // C's level row with no HP and no attack.
    auto levels = common->getCSV("chara/chara_3");
    // Writes C's level table again with one change: in row 4, which is level 5, columns 6 and 7
    // become 0. The remaining cells are copied as they were.
    std::vector<std::string> rows;
    for (std::size_t r = 0; r < levels.size(); ++r) {
        std::string line;
        for (std::size_t c = 0; c < levels[r].size(); ++c)
            line += (c ? "," : "") + (r == 4 && (c == 6 || c == 7) ? std::string("0") : levels[r][c]);
        rows.push_back(line);
    }
    writeCsv("chara/chara_3", rows);
    // The current speed is the divisor for this stat, so 0 here is the same case as a base of 0
    // elsewhere.
    common->mUserCharaSpeeds[2]["currentSpeed"] = 0;
    // A value above 0 over a base of 0 has no percentage; the log must name the stat with both
    // numbers.
    common->mUserCharaBattleStatuses[2]["physicsAttack"] = 50;
    // No entry for B's slot at all: the deck changed since the battle began.
    common->mUserCharaBattleStatuses.erase(1);
    common->mUserCharaSpeeds.erase(1);
    common->mUserCharaStatuses.erase(1);
    common->mUserCharaSkillBDRates.erase(1);
    clearLog();
    open("Fight");

    // B is in panel 0 but had slot 1, so the erased slot shows in the first panel.
    EXPECT_EQ(values(0), allZero());
    EXPECT_TRUE(logContains("no battle values for party slot 1"));
    EXPECT_EQ(values(2), allZero());
    EXPECT_TRUE(logContains("physicsAttack of 50.000000 against a base of 0.000000"));
    EXPECT_TRUE(logContains("currentSpeed"));
}

// Changes the data of two kinds before the sheet is opened, then reads the marks, the attribute
// picture and the figure of each panel.
TEST_F(StatusSheet, MarksAndAttributeFollowTheKindAndItsEvolution)
{
    auto* common = Common::getInstance();
    // A (kind 1) without an attribute; C (kind 3, rarity 3) evolved into phase 1.
    auto master = common->getCSV("chara_master");
    // Row 0 is kind 1 and column 5 its attribute. With 0 there, A's panel must have no attribute
    // picture.
    master[0][5] = "0";
    std::vector<std::string> rows;
    for (const auto& fields : master) {
        std::string line;
        for (std::size_t c = 0; c < fields.size(); ++c)
            line += (c ? "," : "") + fields[c];
        rows.push_back(line);
    }
    writeCsv("chara_master", rows);
    // Id 3 is C, the third row inserted by the seed.
    ASSERT_TRUE(WXSqlite::getInstance()->insertData("character_evolution", "user_character_id, count", "3, 1"));
    open("Fight");
    auto* list = dynamic_cast<engine::ui::ListView*>(find("formationLayer/statusList"));
    // Spells a panel's marks as letters in child order, R for a rarity picture and E for an
    // evolution picture, recognized by file name. Other sprites are ignored, so "RRRE" means three
    // rarity marks followed by one evolution mark.
    auto marks = [&](int place) {
        std::string pictures;
        for (auto* child : list->getItem(place)->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && sprite->getTexture()) {
                const std::string& file = sprite->getTexture()->getFileName();
                if (file.find("icon_try") != std::string::npos)
                    pictures += "R";
                else if (file.find("icon_evolution") != std::string::npos)
                    pictures += "E";
            }
        return pictures;
    };
    EXPECT_EQ(list->getItem(1)->getChildByName("attribute"), nullptr);
    EXPECT_NE(list->getItem(0)->getChildByName("attribute"), nullptr);
    // Kind 2 has rarity 2, kind 1 below has rarity 1, and kind 3 has rarity 3 plus its single
    // evolution.
    EXPECT_EQ(marks(0), "RR");
    EXPECT_EQ(marks(1), "R");
    EXPECT_EQ(marks(2), "RRRE");
    // The evolved figure plays its phase's animation.
    auto* figure = dynamic_cast<ss::Player*>(list->getItem(2)->getChildByName("figure"));
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getPlayAnimeName(), "chara103/stay");
}

// The counterpart of the tests on a scene named "Fight": under the name "Main" exactly one ad slot
// is there, placed inside the sheet's own layer.
TEST_F(StatusSheet, AdSlotOnlyOnTheHomeScreen)
{
    open("Main");
    auto ads = findAll("WebViewADLayer");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0]->getParent(), find("formationLayer"));
    EXPECT_EQ(ads[0]->getLocalZOrder(), 108);
}

// Opens the sheet through the sub-screen host, as a child of it, and follows its two footer
// buttons. The host's scene is not the home screen, so no ad slot appears.
TEST_F(StatusSheet, HelpPageAndBackToTheHomeScreenFromTheSubScreenHost)
{
    Common::getInstance()->mStageType = 1;
    Common::getInstance()->mStageID = 1;
    show([] { return MainSub::createScene("status"); });
    auto sheets = findAll("StatusLayer");
    ASSERT_EQ(sheets.size(), 1u) << dumpTree();
    EXPECT_EQ(sheets[0]->getParent(), find("MainSub[0]"));
    EXPECT_TRUE(findAll("WebViewADLayer").empty());
    shot("sheet");
    ASSERT_TRUE(tap("MainSub[0]/formationLayer/footer/helpButton"));
    auto help = findAll("HelpLayer");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(static_cast<HelpLayer*>(help[0])->getPage(), 13);
    // The help page belongs to the sheet, not to the host.
    EXPECT_EQ(help[0]->getParent(), sheets[0]);
    // Taken away directly, so that the next tap is on the sheet's back button with no page above
    // it.
    help[0]->removeFromParent();
    frames(1);
    ASSERT_TRUE(tap("MainSub[0]/formationLayer/footer/backButton"));
    EXPECT_TRUE(settledOn("Main"));
}

// Needs no fixture, because both functions are static and work on plain numbers.
TEST(StatusPercent, SignedTexts)
{
    // Rounding comes first and 100 is subtracted afterwards, which matters for halves below 100:
    // 87.5 rounds to 88 and gives -12, whereas rounding -12.5 itself away from zero would give
    // -13. In the last case the quotient of 1e60 is beyond what a float can hold, and it reads
    // "+0%" like a base of 0.
    struct Case {
        float value, base;
        const char* text;
    } cases[] = {
        // The halves go away from zero before the 100 comes off: 87.5 is 88, so -12.
        { 80, 100, "-20%" }, { 100, 100, "+0%" }, { 112.4f, 100, "+12%" }, { 112.5f, 100, "+13%" },
        { 87.5f, 100, "-12%" }, { 1, 0, "+0%" }, { 0, 0, "+0%" }, { 1e30f, 1e-30f, "+0%" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusLayer::signedPercent(StatusLayer::percentOf(c.value, c.base, "test")), c.text)
            << c.value << " / " << c.base;
}

} // namespace
