// The party a fresh install gives (the tutorial draw and the first-launch characters) wins the
// first two story stages by auto play without a continue, under several seeds of the battle's
// randomness: the first clear of each pays its bonus and opens the next stage, and no diamond
// goes on a continue.
#include "NewPlayerScenario.h"

namespace {

class NewPartyStage : public NewPlayerScenario, public ::testing::WithParamInterface<unsigned> {
protected:
    unsigned randomSeed() const override { return GetParam(); }
};

TEST_P(NewPartyStage, WinsTheFirstTwoStagesByAutoPlayWithoutAContinue)
{
    playFirstRun();
    if (HasFatalFailure())
        return;
    auto party = WXSqlite::getInstance()->selectData("level", "user_character", "deck_number > 0");
    ASSERT_EQ(party.size(), 4u) << "the first run gives a party of four";
    for (auto& member : party)
        EXPECT_LE(member["level"], 2) << "a new player's party";

    const int bonus = Common::getInstance()->cellInt(Common::getInstance()->getCSV("shop_kakin"), 0, 1);
    for (int stage = 1; stage <= 2; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        ASSERT_EQ(value("stage_id", "user_parameter"), stage) << "the newest stage is the one to play";
        const int diamondsBefore = diamonds();
        ASSERT_TRUE(enterNewestStage());
        // Auto play stays on from one battle to the next: the button is pressed once.
        if (stage == 1)
            switchAutoOn();
        else
            ASSERT_TRUE(UD::loadBool("PuzzleAutoMode"));
        if (HasFatalFailure())
            return;
        const StageResult result = watchStage();
        shot("stage" + std::to_string(stage) + "-end");
        EXPECT_FALSE(result.continueOffered) << "the party fell and a continue was offered";
        ASSERT_TRUE(result.ended) << "the battle never ended\n" << dumpTree();
        ASSERT_TRUE(result.won);
        ASSERT_TRUE(waitForScene("Main", 15)) << dumpTree();
        advance(1.1);
        EXPECT_EQ(value("stage_id", "user_parameter"), stage + 1) << "the clear opens the next stage";
        EXPECT_EQ(diamonds(), diamondsBefore + bonus) << "the first-clear bonus and no continue";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, NewPartyStage, ::testing::Values(1u, 7u, 42u));

} // namespace
