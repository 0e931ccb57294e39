// The evolve step from the formation screen: the charge, the skill merge, the partner and the
// materials consumed and the count in its own file, all in one transaction, then a fresh screen
// under the detail sheet.
#include "game/character/EvolutionScenario.h"

#include "character/CharaMoreDetailLayer.h"

namespace {

// Partner skills (7, 2) and (9, 1), the base holding 7 at 3; materials of kind 5 at levels
// 5, 1, 3 and 1 outside the party and one at level 1 in it.
class EvolveStep : public EvolutionScenario {
protected:
    void seedCharacters() override
    {
        if (startCount() > 0)
            evolve(mBase, startCount());
        mPartner = addCharacter(1, 2, 0, 0);
        giveSkill(mPartner, 7, 2);
        giveSkill(mPartner, 9, 1);
        giveSkill(mBase, 7, 3);
        for (int level : { 5, 1, 3, 1 })
            mMaterials[level].push_back(addCharacter(5, level, 0, 0));
        mMemberMaterial = addCharacter(5, 1, 3, 0);
        // Three of the phase-2 kind, consumed only at the boundary.
        for (int i = 0; i < 3; ++i)
            mPhaseTwo.push_back(addCharacter(3, 1, 0, 0));
    }
    virtual int startCount() const { return 0; }

    void evolveWithPartner()
    {
        openEvolution();
        pick(mPartner);
        ASSERT_TRUE(evolveButton()->isEnabled());
        effects();
        ASSERT_TRUE(tap(evolveButtonPath()));
    }
    int mPartner = 0, mMemberMaterial = 0;
    std::map<int, std::vector<int>> mMaterials; // by level
    std::vector<int> mPhaseTwo;
};

TEST_F(EvolveStep, MergesTheSkillsTakesTheLowestMaterialsAndCountsTheFirstEvolution)
{
    evolveWithPartner();
    EXPECT_EQ(effects().front(), "se_touch");
    EXPECT_EQ(skillsOf(mBase), (std::map<int, int> { { 7, 4 }, { 9, 1 } }));
    EXPECT_TRUE(skillsOf(mPartner).empty());
    EXPECT_FALSE(exists(mPartner));
    for (int id : mMaterials[1])
        EXPECT_FALSE(exists(id)) << id;
    for (int level : { 3, 5 })
        EXPECT_TRUE(exists(mMaterials[level].front())) << level;
    EXPECT_TRUE(exists(mMemberMaterial));
    for (int id : mPhaseTwo)
        EXPECT_TRUE(exists(id));
    EXPECT_EQ(evolutions(mBase), 1);
    EXPECT_EQ(wallet("diamond"), 90);
    // The base keeps its level, slot and lead.
    EXPECT_EQ(levelOf(mBase), 3);
    EXPECT_EQ(value("deck_number", "user_character", "id = " + std::to_string(mBase)), 1);
    EXPECT_EQ(value("leader_flag", "user_character", "id = " + std::to_string(mBase)), 1);
}

TEST_F(EvolveStep, LeavesAFreshScreenUnderTheDetailSheet)
{
    engine::Node* old = nullptr;
    openEvolution();
    old = find(screen());
    pick(mPartner);
    ASSERT_TRUE(tap(evolveButtonPath()));
    frames(1);
    auto screens = findAll("EvolutionLayer");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_NE(screens[0], old);
    auto* fresh = dynamic_cast<EvolutionLayer*>(screens[0]);
    EXPECT_EQ(fresh->getUserCharaId(), mBase);
    EXPECT_EQ(fresh->getPartnerUserCharaId(), 0);
    engine::Node* formation = find(kFormation);
    EXPECT_EQ(fresh->getParent(), formation);
    auto* sheet = dynamic_cast<CharaMoreDetailLayer*>(formation->getChildren().back());
    ASSERT_NE(sheet, nullptr) << dumpTree();
    EXPECT_EQ(sheet->getLocalZOrder(), EvolutionLayer::OVERLAY_Z);
    // The new screen's header was read after the charge, and shows the second evolution ahead.
    EXPECT_EQ(labelText(screen("headerBG/diamondBG/diamond")), "90");
    EXPECT_EQ(labelText(preview("evolutionNumber/countText")), "2");
    EXPECT_EQ(price(), "0");
    EXPECT_FALSE(evolveButton()->isEnabled());
    shot("detail-sheet-after");
    sheet->removeFromParent();
    frames(1);
    shot("fresh-screen");
}

class EvolveFromTwo : public EvolveStep {
protected:
    int startCount() const override { return 2; }
};

TEST_F(EvolveFromTwo, CountsOneMoreWithThePhaseOneMaterial)
{
    evolveWithPartner();
    EXPECT_EQ(evolutions(mBase), 3);
    for (int id : mMaterials[1])
        EXPECT_FALSE(exists(id));
    for (int id : mPhaseTwo)
        EXPECT_TRUE(exists(id));
}

class EvolveAtTheBoundary : public EvolveStep {
protected:
    int startCount() const override { return 3; }
};

// At the last count of phase 1 the step takes the phase-2 material, as the preview shows.
TEST_F(EvolveAtTheBoundary, TakesThePhaseTwoMaterial)
{
    evolveWithPartner();
    EXPECT_EQ(evolutions(mBase), 4);
    for (int id : mPhaseTwo)
        EXPECT_FALSE(exists(id)) << id;
    for (const auto& [level, ids] : mMaterials)
        for (int id : ids)
            EXPECT_TRUE(exists(id)) << level;
}

struct FailingCase {
    const char* name;
    const char* table; // whose file the statement runs on
    const char* sql;
};

void PrintTo(const FailingCase& c, std::ostream* os)
{
    *os << c.name;
}

// A statement of the step made to fail, or the partner joining the party meanwhile: every row
// in both files and the diamonds stay as they were.
class FailingEvolution : public EvolveStep, public ::testing::WithParamInterface<FailingCase> {
protected:
    int startCount() const override { return 1; }
};

TEST_P(FailingEvolution, LeavesBothFilesAsTheyWere)
{
    openEvolution();
    pick(mPartner);
    ASSERT_TRUE(evolveButton()->isEnabled());
    ASSERT_TRUE(WXSqlite::getInstance()->runInTransaction(GetParam().table, { std::string(GetParam().sql) }));
    ASSERT_TRUE(tap(evolveButtonPath()));
    EXPECT_EQ(wallet("diamond"), 100);
    EXPECT_EQ(evolutions(mBase), 1);
    EXPECT_EQ(skillsOf(mBase), (std::map<int, int> { { 7, 3 } }));
    EXPECT_EQ(skillsOf(mPartner), (std::map<int, int> { { 7, 2 }, { 9, 1 } }));
    EXPECT_TRUE(exists(mPartner));
    for (const auto& [level, ids] : mMaterials)
        for (int id : ids)
            EXPECT_TRUE(exists(id)) << level;
    // The screen stays, its partner picked.
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(layer()->getPartnerUserCharaId(), mPartner);
    EXPECT_EQ(labelText(screen("headerBG/diamondBG/diamond")), "100");
}

INSTANTIATE_TEST_SUITE_P(Statements, FailingEvolution,
    ::testing::Values(FailingCase { "charge", "user_parameter",
                          "CREATE TRIGGER fail BEFORE UPDATE OF diamond ON user_parameter BEGIN SELECT RAISE(ABORT, "
                          "'refused'); END" },
        FailingCase { "newSkill", "character_skill",
            "CREATE TRIGGER fail BEFORE INSERT ON character_skill BEGIN SELECT RAISE(ABORT, 'refused'); END" },
        FailingCase { "heldSkill", "character_skill",
            "CREATE TRIGGER fail BEFORE UPDATE ON character_skill BEGIN SELECT RAISE(ABORT, 'refused'); END" },
        FailingCase { "material", "user_character",
            "CREATE TRIGGER fail BEFORE DELETE ON user_character WHEN old.chara_id = 5 BEGIN SELECT RAISE(ABORT, "
            "'refused'); END" },
        FailingCase { "partnerSkills", "character_skill",
            "CREATE TRIGGER fail BEFORE DELETE ON character_skill BEGIN SELECT RAISE(ABORT, 'refused'); END" },
        // The last statement, in the other file.
        FailingCase { "count", "character_evolution",
            "CREATE TRIGGER fail BEFORE UPDATE ON character_evolution BEGIN SELECT RAISE(ABORT, 'refused'); END" },
        FailingCase { "partnerJoinsTheParty", "user_character",
            "UPDATE user_character SET deck_number = 4 WHERE chara_id = 1 AND deck_number = 0" }),
    [](const auto& info) { return std::string(info.param.name); });

// The base or the partner removed while the panels still show them: the step changes nothing.
class GoneWhileShown : public EvolveStep, public ::testing::WithParamInterface<bool> { };

TEST_P(GoneWhileShown, ChangesNothing)
{
    openEvolution();
    pick(mPartner);
    const int gone = GetParam() ? mBase : mPartner;
    ASSERT_TRUE(WXSqlite::getInstance()->deleteData("user_character", "id = " + std::to_string(gone)));
    effects();
    ASSERT_TRUE(tap(evolveButtonPath()));
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(wallet("diamond"), 100);
    EXPECT_EQ(evolutions(mBase), -1);
    EXPECT_EQ(skillsOf(mBase), (std::map<int, int> { { 7, 3 } }));
    for (const auto& [level, ids] : mMaterials)
        for (int id : ids)
            EXPECT_TRUE(exists(id)) << level;
    EXPECT_NE(layer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GoneWhileShown, ::testing::Bool(), [](const auto& info) { return info.param ? "base" : "partner"; });

} // namespace
