// The skill synthesis screen reached from the formation screen: the four states of the choice
// and the cells each dims, the material's price, and a synthesis stored in one transaction (or
// not at all) with the fresh screen and the detail sheet after it.
#include "game/character/FormationScenario.h"

#include "character/CharaMoreDetailLayer.h"
#include "character/SynthesisLayer.h"

#include <map>
#include <set>
#include <utility>

namespace {

constexpr const char* kFromMenu = "MainSub[0]/formationLayer/menu/SynthesisLayer[0]";

// The characters on the screen: kinds 1, 6 and 11 are fire, kind 2 water.
enum Role { Leader, Member, Fire, OtherFire, Water, RoleCount };

class Synthesis : public FormationScenario {
protected:
    void seedMore(const std::string&) override
    {
        // 0 skills and up cost 5, 3 and up 10, 5 and up 20.
        writeCsv("gousei_gewel", {"0,5", "3,10", "5,20"});
        mIds[Leader] = addCharacter(1, 3, 1, 1);
        mIds[Member] = addCharacter(6, 2, 2, 0);
        mIds[Fire] = addCharacter(6, 1, 0, 0);
        mIds[OtherFire] = addCharacter(11, 1, 0, 0);
        mIds[Water] = addCharacter(2, 1, 0, 0);
        // The leader holds skill 12 once; the fire material skill 12 three times and 40 twice.
        addSkill(mIds[Leader], 12, 1);
        addSkill(mIds[Fire], 12, 3);
        addSkill(mIds[Fire], 40, 2);
        setWallet(500, diamonds());
        UD::saveInt("TutorialIDType2", 8);
    }
    virtual int diamonds() const { return 30; }

    static void addSkill(int userCharaId, int skill, int count)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->insertData(
            "character_skill", "user_character_id, skill_id, count",
            std::to_string(userCharaId) + ", " + std::to_string(skill) + ", " + std::to_string(count)));
    }
    // Skill id -> count of an owned character.
    static std::map<int, int> skills(int userCharaId)
    {
        std::map<int, int> held;
        for (auto& row : WXSqlite::getInstance()->selectData("skill_id, count", "character_skill",
                                                             "user_character_id = " + std::to_string(userCharaId)))
            held[row["skill_id"]] = row["count"];
        return held;
    }
    static bool owned(int userCharaId)
    {
        return !WXSqlite::getInstance()->selectData("id", "user_character", "id = " + std::to_string(userCharaId)).empty();
    }

    void openFromMenu()
    {
        openFormation();
        ASSERT_TRUE(tap(std::string(kFormation) + "/menu/footer/synthesisButton"));
        ASSERT_NE(tryFind(kFromMenu), nullptr) << dumpTree();
    }
    std::string at(const std::string& child) const { return std::string(kFromMenu) + "/" + child; }
    SynthesisLayer* screen() const { return dynamic_cast<SynthesisLayer*>(find(kFromMenu)); }
    std::string cell(Role role) const
    {
        const std::string name = "chara" + std::to_string(mIds[role]);
        for (engine::ui::Widget* row : dynamic_cast<engine::ui::ListView*>(find(at("SynthesislistView")))->getItems())
            if (engine::Node* found = row->getChildByName(name))
                return engine::NodePath::pathOf(getRunningScene(), found);
        ADD_FAILURE() << "no cell for " << name;
        return at("SynthesislistView");
    }
    void pick(Role role) { ASSERT_TRUE(tap(cell(role))) << role; }
    std::string price() const { return labelText(at("footerBG/synthesisButton/priceText")); }
    bool hasPanel(const std::string& side) const { return tryFind(at("frameSynthesis/" + side)) != nullptr; }
    void synthesize() { ASSERT_TRUE(tap(at("footerBG/synthesisButton"))); }

    int mIds[RoleCount] = {};
};

struct Choice {
    const char* name;
    std::vector<Role> taps;
    std::set<Role> dimmed;
    bool left;  // the base's panel
    bool right; // the material's panel
    const char* price;
    friend void PrintTo(const Choice& choice, std::ostream* out) { *out << choice.name; }
};

class Choosing : public Synthesis, public ::testing::WithParamInterface<Choice> {};

// Every cell's state is read from what is drawn too: a dimmed cell's own picture is seen under
// the black layer at 128, a bright one as it is.
TEST_P(Choosing, DimsTheCellsTheChoiceRulesOut)
{
    const Choice& choice = GetParam();
    openFromMenu();
    for (Role role : choice.taps)
        pick(role);
    EXPECT_EQ(hasPanel("frameSynthesisLayerLeft"), choice.left);
    EXPECT_EQ(hasPanel("frameSynthesisLayerRight"), choice.right);
    EXPECT_EQ(price(), choice.price);
    shot(choice.name);
    for (int role = 0; role < RoleCount; ++role) {
        const bool dimmed = choice.dimmed.count(static_cast<Role>(role)) > 0;
        auto* button = dynamic_cast<engine::ui::Button*>(find(cell(static_cast<Role>(role))));
        EXPECT_EQ(button->isEnabled(), !dimmed) << role;
        EXPECT_TRUE(button->isBright()) << role;
        EXPECT_TRUE(showsOwnPicture(cell(static_cast<Role>(role)) + "/Sprite[0]", 0.15f, 0.6f, dimmed ? 128 : 0))
            << role;
    }
    // A touch on a dimmed cell does nothing, not even a sound.
    effects();
    for (Role role : choice.dimmed)
        tap(cell(role));
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(hasPanel("frameSynthesisLayerLeft"), choice.left);
    EXPECT_EQ(hasPanel("frameSynthesisLayerRight"), choice.right);
}

INSTANTIATE_TEST_SUITE_P(States, Choosing,
    ::testing::Values(
        Choice{"nothing", {}, {}, false, false, "0"},
        // A party member can be the base; the other member and the water kind go dark.
        Choice{"baseOnly", {Leader}, {Member, Water}, true, false, "0"},
        // Two skills cost 5; the other fire kind stays bright though a tap on it changes nothing.
        Choice{"baseAndMaterial", {Leader, Fire}, {Member, Water}, true, true, "5"},
        Choice{"thirdTapChangesNothing", {Leader, Fire, OtherFire}, {Member, Water}, true, true, "5"},
        // The base given up: the material, its panel and price stay, members may be the base.
        Choice{"materialOnly", {Leader, Fire, Leader}, {Water}, false, true, "5"},
        Choice{"newBaseForTheMaterial", {Leader, Fire, Leader, Member}, {Leader, Water}, true, true, "5"},
        Choice{"materialGivenUp", {Leader, Fire, Fire}, {Member, Water}, true, false, "0"},
        Choice{"baseGivenUp", {Water, Water}, {}, false, false, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Synthesis, MergesTheMaterialsSkillsAndOpensTheBaseAgainUnderItsSheet)
{
    openFromMenu();
    pick(Leader);
    pick(Fire);
    shot("filled");
    effects();
    synthesize();
    // The button's own effect, then the sheet's.
    const auto played = effects();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), "se_touch");

    EXPECT_EQ(skills(mIds[Leader]), (std::map<int, int>{{12, 2}, {40, 2}}));
    EXPECT_FALSE(owned(mIds[Fire]));
    EXPECT_TRUE(skills(mIds[Fire]).empty());
    EXPECT_EQ(wallet("diamond"), 25);
    EXPECT_EQ(wallet("coin"), 500);
    for (Role kept : {Leader, Member, OtherFire, Water})
        EXPECT_TRUE(owned(mIds[kept])) << kept;

    // The sheet of the base after a synthesis above a fresh screen chosen on the base.
    engine::Node* menu = find("MainSub[0]/formationLayer/menu");
    auto* fresh = dynamic_cast<SynthesisLayer*>(find(kFromMenu));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->mBaseID, mIds[Leader]);
    EXPECT_EQ(fresh->mMaterialID, 0);
    auto* sheet = dynamic_cast<CharaMoreDetailLayer*>(menu->getChildren().back());
    ASSERT_NE(sheet, nullptr) << dumpTree();
    EXPECT_EQ(sheet->getLocalZOrder(), 109);
    EXPECT_EQ(fresh->getLocalZOrder(), 109);
    EXPECT_TRUE(hasPanel("frameSynthesisLayerLeft"));
    EXPECT_FALSE(hasPanel("frameSynthesisLayerRight"));
    EXPECT_EQ(price(), "0");
    EXPECT_EQ(labelText(at("headerBG/diamondBG/diamond")), "25");
    // The formation's header below follows the spend too.
    EXPECT_EQ(labelText(std::string(kFormation) + "/headerBG/diamondBG/diamond"), "25");
    shot("after");
}

// Kind 6 once evolved: icon 106 and one evolution mark in the grid; in its panel the level 1
// stats 118, 30 and 18 times 110, 110 and 108 % (129.8, 33, 19.44) and the mark after its star.
class EvolvedMaterial : public Synthesis {
protected:
    void seedMore(const std::string& dir) override
    {
        Synthesis::seedMore(dir);
        evolve(mIds[Fire], 1);
    }
};

TEST_F(EvolvedMaterial, ShowsTheEvolvedIconMarksAndStats)
{
    openFromMenu();
    auto* icon = dynamic_cast<engine::ui::Button*>(find(cell(Fire)));
    EXPECT_EQ(icon->getNormalFile(), "chara/106.png");
    EXPECT_NE(tryFind(cell(Fire) + "/mark1"), nullptr);
    EXPECT_EQ(tryFind(cell(Fire) + "/mark2"), nullptr);
    EXPECT_EQ(tryFind(cell(OtherFire) + "/mark1"), nullptr);
    pick(Leader);
    pick(Fire);
    const std::string panel = at("frameSynthesis/frameSynthesisLayerRight/");
    EXPECT_EQ(labelText(panel + "hp"), "130");
    EXPECT_EQ(labelText(panel + "attack"), "33");
    EXPECT_EQ(labelText(panel + "defense"), "19");
    EXPECT_NE(tryFind(panel + "mark1"), nullptr);
}

TEST_F(Synthesis, OpenedFromAMembersButtonStartsOnThatMember)
{
    openFormation();
    ASSERT_TRUE(tap(slot(mIds[Leader]) + "/synthesisButton"));
    auto* opened = dynamic_cast<SynthesisLayer*>(find("MainSub[0]/SynthesisLayer[0]"));
    ASSERT_NE(opened, nullptr) << dumpTree();
    EXPECT_EQ(opened->mBaseID, mIds[Leader]);
    EXPECT_EQ(labelText("MainSub[0]/SynthesisLayer[0]/frameSynthesis/frameSynthesisLayerLeft/name"),
              Common::cell(Common::getInstance()->getCSV("chara_master"), 0, 1));
    EXPECT_EQ(labelText("MainSub[0]/SynthesisLayer[0]/footerBG/synthesisButton/priceText"), "0");
    EXPECT_FALSE(dynamic_cast<engine::ui::Button*>(
                     find("MainSub[0]/SynthesisLayer[0]/menu/footer/synthesisButton"))->isEnabled());
}

TEST_F(Synthesis, ButtonDoesNothingWithoutBothCharacters)
{
    openFromMenu();
    pick(Leader);
    effects();
    synthesize();
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(wallet("diamond"), 30);
    EXPECT_EQ(tryFind(at("CharaMoreDetailLayer[0]")), nullptr);
    EXPECT_EQ(screen()->mBaseID, mIds[Leader]);
}

TEST_F(Synthesis, BackOnTheHomeHostOnlyRemovesTheScreen)
{
    openFromMenu();
    ASSERT_TRUE(tap(at("footerBG/backButton")));
    frames(2);
    EXPECT_EQ(tryFind(kFromMenu), nullptr);
    EXPECT_EQ(getRunningScene()->getName(), "MainSub");
    EXPECT_NE(tryFind(kFormation), nullptr);
}

// Back over a scene of each name: only the arena is built anew, at once; elsewhere the screen
// just goes.
TEST_F(Synthesis, BackReplacesOnlyTheArena)
{
    for (const auto& [name, replaced] : {std::pair("Main", false), std::pair("Arena", true), std::pair("Other", false)}) {
        showOverRoot(name, [] { return SynthesisLayer::create(0); });
        engine::Scene* before = getRunningScene();
        ASSERT_TRUE(tap("Layer[0]/SynthesisLayer[0]/footerBG/backButton")) << name;
        frames(2);
        EXPECT_EQ(getRunningScene() != before, replaced) << name;
        EXPECT_EQ(getRunningScene()->getName(), name) << name;
        if (!replaced) {
            EXPECT_EQ(tryFind("Layer[0]/SynthesisLayer[0]"), nullptr) << name;
        }
    }
}

// The price against the wallet: enough pays exactly, short does nothing at all, and a material
// that no price row reaches is free.
struct Wallet {
    const char* name;
    int diamonds;
    std::vector<std::string> prices;
    Role material;
    bool goesAhead;
    int left;
    friend void PrintTo(const Wallet& wallet, std::ostream* out) { *out << wallet.name; }
};

class Paying : public Synthesis, public ::testing::WithParamInterface<Wallet> {
protected:
    int diamonds() const override { return GetParam().diamonds; }
    void seedMore(const std::string& dir) override
    {
        Synthesis::seedMore(dir);
        writeCsv("gousei_gewel", GetParam().prices);
    }
};

TEST_P(Paying, TakesThePriceOnlyWhenTheWalletCoversIt)
{
    const Wallet& paying = GetParam();
    openFromMenu();
    pick(Leader);
    pick(paying.material);
    const auto before = skills(mIds[Leader]);
    effects();
    synthesize();
    EXPECT_EQ(wallet("diamond"), paying.left);
    EXPECT_EQ(owned(mIds[paying.material]), !paying.goesAhead);
    EXPECT_EQ(effects().empty(), !paying.goesAhead);
    if (!paying.goesAhead) {
        EXPECT_EQ(skills(mIds[Leader]), before);
        EXPECT_EQ(screen()->mMaterialID, mIds[paying.material]) << "the choice stays";
    } else if (paying.material == OtherFire) {
        EXPECT_EQ(skills(mIds[Leader]), before) << "a material without skills gives none";
    }
}

INSTANTIATE_TEST_SUITE_P(Wallets, Paying,
    ::testing::Values(Wallet{"exact", 5, {"0,5", "3,10"}, Fire, true, 0},
                      Wallet{"short", 4, {"0,5", "3,10"}, Fire, false, 4},
                      // The last row in file order that the two skills reach: 5, not 20.
                      Wallet{"lastRowWins", 7, {"2,20", "0,5"}, Fire, true, 2},
                      Wallet{"freeWithNoSkills", 0, {"1,5"}, OtherFire, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A statement of the synthesis made to fail, or a row changed under the screen while both
// panels show: the rows, the skills and the diamonds stay as they were, the screen keeps its
// choice. "%B" and "%M" stand for the base's and the material's ids.
class FailingSynthesis : public Synthesis, public ::testing::WithParamInterface<const char*> {
protected:
    std::string statement() const
    {
        std::string sql = GetParam();
        for (const auto& [mark, role] : {std::pair("%B", Leader), std::pair("%M", Fire)})
            for (std::size_t at = sql.find(mark); at != std::string::npos; at = sql.find(mark))
                sql.replace(at, 2, std::to_string(mIds[role]));
        return sql;
    }
};

TEST_P(FailingSynthesis, LeavesRowsAndDiamondsAsTheyWere)
{
    openFromMenu();
    pick(Leader);
    pick(Fire);
    const auto baseSkills = skills(mIds[Leader]);
    const auto materialSkills = skills(mIds[Fire]);
    ASSERT_TRUE(WXSqlite::getInstance()->runInTransaction("user_character", {statement()}));
    effects();
    synthesize();
    EXPECT_TRUE(owned(mIds[Fire]));
    EXPECT_EQ(skills(mIds[Leader]), baseSkills);
    EXPECT_EQ(skills(mIds[Fire]), materialSkills);
    EXPECT_EQ(wallet("diamond"), 30);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(labelText(at("headerBG/diamondBG/diamond")), "30");
    EXPECT_EQ(tryFind(at("CharaMoreDetailLayer[0]")), nullptr);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->mMaterialID, mIds[Fire]);
}

INSTANTIATE_TEST_SUITE_P(Statements, FailingSynthesis,
    ::testing::Values(
        "CREATE TRIGGER fail BEFORE UPDATE OF diamond ON user_parameter BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "CREATE TRIGGER fail BEFORE UPDATE ON character_skill BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "CREATE TRIGGER fail BEFORE INSERT ON character_skill BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "CREATE TRIGGER fail BEFORE DELETE ON user_character BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "CREATE TRIGGER fail BEFORE DELETE ON character_skill BEGIN SELECT RAISE(ABORT, 'refused'); END",
        // the material joins the party
        "UPDATE user_character SET deck_number = 3 WHERE id = %M",
        // the base's row is gone while its panel shows
        "DELETE FROM user_character WHERE id = %B"),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
