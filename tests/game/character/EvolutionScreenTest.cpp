// The evolution screen from the formation screen: its panels, the partner picked and dropped
// from the list of the base's copies, the materials it counts and the way back to its opener.
#include "game/character/EvolutionScenario.h"

#include "character/BuildupLayer.h"
#include "gacha_shop/ShopLayer.h"

#include <cmath>

namespace {

// Two more copies of the base's kind outside the party, one in it, two level-1 materials.
class PartnerPick : public EvolutionScenario {
protected:
    // Runs from the scenario's seedMore after mBase exists, so these characters join a base of
    // kind 1, level 3.
    void seedCharacters() override
    {
        mFirst = addCharacter(1, 2, 0, 0);
        mSecond = addCharacter(1, 5, 0, 0);
        mMember = addCharacter(1, 4, 2, 0);
        mOther = addCharacter(2, 1, 0, 0);
        // Two of kind 5 are what the first evolution takes, so in these tests the missing partner
        // alone keeps the evolve button off.
        for (int i = 0; i < 2; ++i)
            addCharacter(5, 1, 0, 0);
        // One skill stays below the step at 3, so this partner costs 10 diamonds.
        giveSkill(mFirst, 4, 1);
    }
    int mFirst = 0, mSecond = 0, mMember = 0, mOther = 0;
};

TEST_F(PartnerPick, ListsTheOtherCopiesWithPartyMembersDimmed)
{
    openEvolution();
    // cellNode returns null for a character that is not listed, whereas cell would fail the test.
    // The base itself and other kinds must both be absent.
    EXPECT_EQ(cellNode(mBase), nullptr);
    EXPECT_EQ(cellNode(mOther), nullptr);
    EXPECT_NE(cellNode(mSecond), nullptr);
    EXPECT_TRUE(button(cell(mFirst))->isEnabled());
    EXPECT_EQ(tryFind(cell(mFirst) + "/dim"), nullptr);
    engine::ui::Button* member = button(cell(mMember));
    EXPECT_FALSE(member->isEnabled());
    // The button is disabled but keeps its bright look; the separate "dim" node does the
    // darkening.
    EXPECT_TRUE(member->isBright());
    EXPECT_NE(tryFind(cell(mMember) + "/dim"), nullptr);
    // A tap on it picks nothing.
    effects();
    ASSERT_TRUE(tap(cell(mMember)));
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(layer()->getPartnerUserCharaId(), 0);

    EXPECT_EQ(labelText(screen("headerBG/title")), Common::getInstance()->getText(117));
    EXPECT_EQ(labelText(screen("headerBG/diamondBG/diamond")), "100");
    EXPECT_EQ(labelText(frame(true, "nameText")), "ほむら");
    EXPECT_EQ(labelText(frame(true, "levelText")), "Lv.3/10");
    EXPECT_EQ(price(), "0");
    EXPECT_FALSE(evolveButton()->isEnabled());
    EXPECT_TRUE(evolveButton()->isBright());
    // The right-hand panel exists only while a partner is picked, so its absence is the sign of no
    // pick.
    EXPECT_EQ(tryFind(frame(false)), nullptr);
}

TEST_F(PartnerPick, APickFillsThePanelATapOnAnotherChangesNothingAndTheSecondTapDrops)
{
    openEvolution();
    shot("opened");
    // Discards the sounds of opening the screen, so that the pick must account for exactly one
    // "se_touch".
    effects();
    pick(mFirst);
    EXPECT_EQ(effects(), std::vector<std::string> { "se_touch" });
    EXPECT_EQ(layer()->getPartnerUserCharaId(), mFirst);
    EXPECT_EQ(price(), "10");
    EXPECT_TRUE(evolveButton()->isEnabled());
    EXPECT_EQ(labelText(frame(false, "levelText")), "Lv.2/10");
    shot("partner-picked");

    // The list was built anew; the third character's tap leaves the pick as it was.
    engine::Node* right = find(frame(false));
    // pick looks its cell up again on each call, so cells replaced by the rebuilt list do no harm.
    pick(mSecond);
    EXPECT_EQ(layer()->getPartnerUserCharaId(), mFirst);
    // The same node as before shows that the partner panel was left alone and not rebuilt with
    // equal contents.
    EXPECT_EQ(find(frame(false)), right);
    EXPECT_EQ(price(), "10");

    // Only a tap on the picked partner itself releases it, and price, panel and button return to
    // their opening state.
    pick(mFirst);
    EXPECT_EQ(layer()->getPartnerUserCharaId(), 0);
    EXPECT_EQ(tryFind(frame(false)), nullptr);
    EXPECT_EQ(price(), "0");
    EXPECT_FALSE(evolveButton()->isEnabled());
    EXPECT_TRUE(evolveButton()->isBright());
}

struct PriceCase {
    const char* name;
    int skills;
    int diamonds;
    const char* price;
    bool enabled;
};

// GoogleTest finds this overload through the type's namespace and prints the case name in place of
// the struct's raw bytes.
void PrintTo(const PriceCase& c, std::ostream* os)
{
    *os << c.name;
}

class PartnerPrice : public EvolutionScenario, public ::testing::WithParamInterface<PriceCase> {
protected:
    void seedCharacters() override
    {
        mPartner = addCharacter(1, 1, 0, 0);
        // Gives different skills with a count of 1 each, so the price depends on how many skills
        // there are and not on their counts.
        for (int skill = 1; skill <= GetParam().skills; ++skill)
            giveSkill(mPartner, skill, 1);
        addCharacter(5, 1, 0, 0);
        addCharacter(5, 1, 0, 0);
        // The materials above already suffice, which leaves the diamonds as the one condition that
        // differs between the cases.
        setWallet(1000, GetParam().diamonds);
    }
    int mPartner = 0;
};

TEST_P(PartnerPrice, FollowsTheSkillsAndEnablesOnlyWhenCovered)
{
    openEvolution();
    pick(mPartner);
    EXPECT_EQ(price(), GetParam().price);
    EXPECT_EQ(evolveButton()->isEnabled(), GetParam().enabled);
}

// The cases sit on the price steps: 4 skills still cost the 20 of step 3, and 5 and 6 cost 50.
// Having exactly the price is enough, while 49 against 50 is not.
INSTANTIATE_TEST_SUITE_P(Partners, PartnerPrice,
    ::testing::Values(PriceCase { "noSkills", 0, 10, "10", true }, PriceCase { "fourSkills", 4, 20, "20", true },
        PriceCase { "fiveSkillsOneShort", 5, 49, "50", false }, PriceCase { "sixSkills", 6, 50, "50", true }),
    [](const auto& info) { return std::string(info.param.name); });

struct PreviewCase {
    const char* name;
    int count; // evolutions done
    int materialKind; // the kind whose name the preview shows
    const char* needed;
    int phaseMarks; // evolution marks after the base's one rarity mark
};

void PrintTo(const PreviewCase& c, std::ostream* os)
{
    *os << c.name;
}

class Preview : public EvolutionScenario, public ::testing::WithParamInterface<PreviewCase> {
protected:
    void seedCharacters() override
    {
        // A count of 0 leaves the base without any evolution, which is the state of a character
        // never evolved.
        if (GetParam().count > 0)
            evolve(mBase, GetParam().count);
        // One of each material kind outside the party, one of kind 5 in it.
        addCharacter(5, 1, 0, 0);
        addCharacter(3, 1, 0, 0);
        // If party members counted, the kind 5 cases would show 2 owned; with this copy ignored
        // each case shows 1.
        addCharacter(5, 1, 3, 0);
    }
};

// The phase the count to be reached lies in: at the last count of phase 1 the phase-2 material.
TEST_P(Preview, ShowsTheNextEvolutionAndItsMaterial)
{
    const PreviewCase& c = GetParam();
    openEvolution();
    // Indexed by kind; the first entry is a filler because kinds start at 1.
    const std::string names[] = { "", "ほむら", "しずく", "このは", "ひかり", "よみ" };
    EXPECT_EQ(labelText(preview("evolutionNumber/countText")), std::to_string(c.count + 1));
    EXPECT_EQ(labelText(preview("materialName")), names[c.materialKind]);
    EXPECT_EQ(labelText(preview("materialNeeded")), c.needed);
    EXPECT_EQ(labelText(owned()), "1") << "the party's copy is no material";
    // mark0 is the rarity mark, so phaseMarks is also the index of the last evolution mark and the
    // next index must be empty.
    EXPECT_NE(tryFind(preview("mark" + std::to_string(c.phaseMarks))), nullptr);
    EXPECT_EQ(tryFind(preview("mark" + std::to_string(c.phaseMarks + 1))), nullptr);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(find(preview("mark" + std::to_string(c.phaseMarks))))->getDumpDetail(),
        "icon_evolution.png");
    // The numbers with the factors of the evolution to come: level 3's HP of kind 1 is 127.
    const int factors[] = { 110, 120, 130, 140, 150, 160 };
    // Indexed by evolutions done, so entry 0 belongs to the first evolution: 127 at 110 % is
    // 139.7, shown as 140. At count 3 it is 127 at 140 %, 177.8, shown as 178.
    const int hp = static_cast<int>(std::lround(127 * factors[c.count] * 0.01));
    EXPECT_EQ(labelText(preview("hpText")), std::to_string(hp));
    EXPECT_EQ(find(preview("speedText"))->getOpacity(), 0);
    // Only a base that was never evolved shows the plain 127 on the left; after that its own
    // factors apply there too.
    if (c.count == 0) {
        EXPECT_EQ(labelText(frame(true, "hpText")), "127");
    }
    shot("preview");
}

// Count 3 is the turning point: the fourth evolution already belongs to phase 2, so it asks for
// three of kind 3 and shows a second evolution mark.
INSTANTIATE_TEST_SUITE_P(Counts, Preview,
    ::testing::Values(PreviewCase { "neverEvolved", 0, 5, "2", 1 }, PreviewCase { "beforeTheBoundary", 2, 5, "2", 1 },
        PreviewCase { "atTheBoundary", 3, 3, "3", 2 }, PreviewCase { "inPhaseTwo", 5, 3, "3", 2 }),
    [](const auto& info) { return std::string(info.param.name); });

// A kind that is its own material: kind 3 takes two of kind 3.
class OwnMaterial : public EvolutionScenario, public ::testing::WithParamInterface<int> {
protected:
    // Extends seedMore itself; the scenario's part must run first for the wallet and tutorial
    // state. Its kind 1 base takes no part here, since these tests open the screen for mOwnBase.
    void seedMore(const std::string& dir) override
    {
        EvolutionScenario::seedMore(dir);
        mOwnBase = addCharacter(3, 1, 0, 0);
        mPartner = addCharacter(3, 1, 0, 0);
        for (int i = 0; i < GetParam(); ++i)
            mMaterials.push_back(addCharacter(3, 2, 0, 0));
    }
    int mOwnBase = 0, mPartner = 0;
    std::vector<int> mMaterials;
};

// With one other copy the count reads 2 before the pick and 1 after it. The button must go by the
// later number, or the partner would be spent twice, as partner and as material.
TEST_P(OwnMaterial, NeverCountsOrTakesTheBaseOrThePartner)
{
    const int others = GetParam();
    openOverRoot(mOwnBase);
    EXPECT_EQ(labelText(owned()), std::to_string(others + 1)) << "the partner-to-be counts until it is picked";
    pick(mPartner);
    EXPECT_EQ(labelText(owned()), std::to_string(others));
    EXPECT_EQ(evolveButton()->isEnabled(), others >= 2);
    tapCovered(evolveButtonPath());
    EXPECT_TRUE(exists(mOwnBase));
    // With two others the evolution goes through and uses up the partner and both materials; with
    // one, the tap must leave everybody in place.
    EXPECT_EQ(exists(mPartner), others < 2);
    // The helper yields -1 for a base that has no evolution row.
    EXPECT_EQ(evolutions(mOwnBase), others >= 2 ? 1 : -1);
    for (int id : mMaterials)
        EXPECT_EQ(exists(id), others < 2) << id;
}

// One and two others lie on either side of the two copies needed.
INSTANTIATE_TEST_SUITE_P(Others, OwnMaterial, ::testing::Values(1, 2),
    [](const auto& info) { return "others" + std::to_string(info.param); });

struct LastCase {
    const char* name;
    int count;
    const char* phase1LastCount; // chara_master column 12 of kind 1
};

void PrintTo(const LastCase& c, std::ostream* os)
{
    *os << c.name;
}

// A base that can evolve no further: an empty preview and an evolve button that never lights.
class NoFurtherEvolution : public EvolutionScenario, public ::testing::WithParamInterface<LastCase> {
protected:
    void seedCharacters() override
    {
        if (GetParam().count > 0)
            evolve(mBase, GetParam().count);
        // Must be edited before the screen opens, as the last count of phase 1 decides whether
        // there is a next evolution.
        editCsv("chara_master", 0, 12, GetParam().phase1LastCount);
        mPartner = addCharacter(1, 1, 0, 0);
        // Three of each kind cover either phase's need, and 100 diamonds cover the partner's price
        // of 10, so neither shortage can explain a button that stays off.
        for (int i = 0; i < 3; ++i) {
            addCharacter(5, 1, 0, 0);
            addCharacter(3, 1, 0, 0);
        }
    }
    int mPartner = 0;
};

TEST_P(NoFurtherEvolution, KeepsThePreviewEmptyAndTheButtonOff)
{
    // The formation shows such a base's evolution button disabled, or none at all.
    openOverRoot(mBase);
    // The preview's container is still created, but nothing is put in it.
    EXPECT_EQ(find(preview())->getChildrenCount(), 0u);
    pick(mPartner);
    EXPECT_FALSE(evolveButton()->isEnabled());
    tapCovered(evolveButtonPath());
    // Neither the partner nor the diamonds may be used up by a tap on the disabled button.
    EXPECT_TRUE(exists(mPartner));
    EXPECT_EQ(wallet("diamond"), 100);
}

INSTANTIATE_TEST_SUITE_P(Bases, NoFurtherEvolution,
    ::testing::Values(LastCase { "afterTheLast", 6, "3" },
        // No phase 1 at all: the step used to take the phase-1 columns regardless.
        LastCase { "noPhaseOne", 0, "0" }),
    [](const auto& info) { return std::string(info.param.name); });

// Made without a base: no panel, an empty list, and nothing to count when the shop comes back.
TEST_F(PartnerPick, AScreenWithoutABaseOffersNothing)
{
    // The fixture still has copies of kind 1 in the database, so the empty list comes from the
    // absent base and not from a lack of characters.
    openOverRoot(0);
    EXPECT_EQ(find(screen("frameAfterEvolution"))->getChildrenCount(), 0u);
    EXPECT_EQ(find(screen("frameEvolution"))->getChildrenCount(), 0u);
    EXPECT_TRUE(dynamic_cast<engine::ui::ListView*>(find(screen("evolutionListView")))->getItems().empty());
    // Called directly, as there is no preview with a "+" to reach the shop through; it must cope
    // without the count label.
    layer()->updateMaterialNum();
    EXPECT_EQ(price(), "0");
    EXPECT_FALSE(evolveButton()->isEnabled());
}

class EvolutionBack : public EvolutionScenario { };

TEST_F(EvolutionBack, FromTheFormationBringsANewFormation)
{
    openEvolution();
    // Kept for comparing addresses only; the old screen is replaced by the way back and must not
    // be used through this pointer.
    engine::Node* old = find(kFormation);
    ASSERT_TRUE(tap(screen("footerBG/backButton")));
    frames(1);
    // Searches the whole tree, so a formation left behind beside the new one would make the count
    // 2.
    auto formations = findAll("FormationLayer");
    ASSERT_EQ(formations.size(), 1u);
    EXPECT_NE(formations[0], old);
    EXPECT_EQ(formations[0]->getParent(), find("MainSub[0]"));
    EXPECT_EQ(formations[0]->getLocalZOrder(), EvolutionLayer::OVERLAY_Z);
    EXPECT_TRUE(findAll("EvolutionLayer").empty());
}

TEST_F(EvolutionBack, FromTheLevelUpScreenBringsANewLevelUpScreen)
{
    openFormation();
    ASSERT_TRUE(tap(std::string(kFormation) + "/menu/footer/buildupButton"));
    const std::string buildup = std::string(kFormation) + "/menu/buildupLayer";
    engine::Node* old = find(buildup);
    engine::Node* base = gridCell(buildup + "/BuilduplistView", mBase);
    ASSERT_NE(base, nullptr);
    // The level-up screen needs its base chosen first; its evolution button then opens the screen
    // as a child of that layer, not of the formation.
    ASSERT_TRUE(tap(engine::NodePath::pathOf(getRunningScene(), base)));
    ASSERT_TRUE(tap(buildup + "/frameBuildup/evolutionButton"));
    ASSERT_NE(tryFind(buildup + "/EvolutionLayer[0]"), nullptr) << dumpTree();
    ASSERT_TRUE(tap(buildup + "/EvolutionLayer[0]/footerBG/backButton"));
    frames(1);
    auto screens = findAll("BuildupLayer");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_NE(screens[0], old);
    // The new screen must hang where the old one did, under the formation's menu, and the
    // evolution screen must be gone with its opener.
    EXPECT_EQ(screens[0]->getParent(), find(std::string(kFormation) + "/menu"));
    EXPECT_TRUE(findAll("EvolutionLayer").empty());
}

// One material short of two; the shop's character tab sells kind 5 for 50 diamonds.
class MaterialShop : public EvolutionScenario {
protected:
    void seedCharacters() override
    {
        mPartner = addCharacter(1, 1, 0, 0);
        // With one of the two materials owned, a single purchase is exactly what the evolution
        // still needs.
        addCharacter(5, 1, 0, 0);
    }
    int mPartner = 0;
};

TEST_F(MaterialShop, APurchaseThereLightsTheCountAndTheButtonOnTheWayBack)
{
    openEvolution();
    pick(mPartner);
    EXPECT_EQ(labelText(owned()), "1");
    EXPECT_FALSE(evolveButton()->isEnabled());

    ASSERT_TRUE(tap(preview("materialPlus")));
    auto* shop = dynamic_cast<ShopLayer*>(tryFind(screen("#" + std::to_string(ShopLayer::EVOLUTION_SHOP_TAG))));
    ASSERT_NE(shop, nullptr) << dumpTree();
    EXPECT_EQ(shop->getMode(), 4);
    EXPECT_EQ(shop->getLocalZOrder(), EvolutionLayer::OVERLAY_Z);
    // The stored value marks the evolution screen as the one to refresh when the shop closes; it
    // is back to 0 after the return.
    EXPECT_EQ(UD::loadInt("ShopReloadScene"), ShopLayer::RELOAD_EVOLUTION);
    // A second "+" opens no second shop (a player cannot reach it under the shop).
    tapCovered(preview("materialPlus"));
    EXPECT_EQ(findAll("ShopLayer").size(), 1u);

    const std::string shopPath = engine::NodePath::pathOf(getRunningScene(), shop);
    auto* list = dynamic_cast<engine::ui::ListView*>(find(shopPath + "/shopLayerListView"));
    engine::Node* row = list->getInnerContainer()->getChildByName("shopList5");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(tap(engine::NodePath::pathOf(getRunningScene(), row) + "/buyButton"));
    // 100 - 50 leaves 50, which still covers the partner's price of 10.
    EXPECT_EQ(wallet("diamond"), 50);
    EXPECT_EQ(labelText(owned()), "1") << "nothing refreshes before the way back";
    shot("shop-over-evolution");

    // Read before the shop closes, to show that the header changes on the way back and not at the
    // purchase.
    const std::string shownDiamonds = labelText(screen("headerBG/diamondBG/diamond"));
    ASSERT_TRUE(tap(shopPath + "/LayerColor[0]/footerBG/back"));
    frames(1);
    EXPECT_TRUE(findAll("ShopLayer").empty());
    EXPECT_EQ(UD::loadInt("ShopReloadScene"), 0);
    EXPECT_EQ(labelText(owned()), "2");
    EXPECT_NE(shownDiamonds, "50") << "the screen's own count was not yet the spent one";
    EXPECT_EQ(labelText(screen("headerBG/diamondBG/diamond")), "50") << "the diamonds spent in the shop";
    // The button needs all three: the partner picked before the shop, two materials and enough
    // diamonds. The price of 10 shows that the pick outlasted the visit.
    EXPECT_TRUE(evolveButton()->isEnabled());
    EXPECT_EQ(price(), "10");
    EXPECT_NE(cellNode(mPartner), nullptr);
}

} // namespace
