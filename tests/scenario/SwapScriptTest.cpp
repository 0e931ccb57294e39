// The built program run headless with a script on a folder prepared with characters outside
// the party: through the formation a member is swapped for the candidate the sort popup puts
// first by attack, then a stage battle's status button shows the sheet; a screenshot at each.
#include "StartupScenario.h"

#include "Common.h"
#include "WXSqlite.h"

#include <cstdio>
#include <sys/wait.h>

namespace {

// Prepares a save, lets the built program play the steps below on it as a separate run, then
// compares the database, settings and pictures it left. Nearly all of this happens in seed(), in a
// fixed order: fill the tables, work out the expected candidate with the game's own sort, write
// the script, run it, reload the settings. The test body only reads results, starting with the
// exit status because the other checks mean nothing after a failed run.
const char* const kSteps = R"(# start-up, offline, to the home screen
wait 8
tap-node Main[0]/changeButton
wait 2
tap-node MainSub[0]/formationLayer/LayerColor[0]/list/ClippingNode[0]/Node[0]/member1/swapButton
wait 1
tap-node MainSub[0]/SwapLayer[0]/footer/sortButton
wait 0.5
tap-node MainSub[0]/SwapLayer[0]/SortLayer[0]/touchCatcher/panel/sort9
wait 0.5
tap-node MainSub[0]/SwapLayer[0]/swaplistView/ClippingNode[0]/Node[0]/Layout[0]/Button[0]
wait 0.5
screenshot SHOTS/sorted.png
tap-node MainSub[0]/SwapLayer[0]/footer/swapButton
wait 1
screenshot SHOTS/swapped.png
tap-node MainSub[0]/formationLayer/LayerColor[0]/footer/backButton
wait 2
tap-node Main[0]/nextStageButton
# the fade, then the first wave's banner goes
wait 10
tap-node Fight[0]/statusButton
wait 1
screenshot SHOTS/status.png
)";

class SwapScript : public StartupScenario {
protected:
    bool offline() const override { return true; }

    void seed(const std::string& dir) override
    {
        installSampleSet(dir);
        UD::saveInt("TutorialID", 1);
        UD::saveInt("firstGold", 1);
        auto* db = WXSqlite::getInstance();
        ASSERT_TRUE(db->insertData("campaign", "id", "1"));
        // Members 1-3 (1 the leader), ids 4-9 outside the party at levels that spread their attack.
        for (int id = 1; id <= 9; ++id)
            ASSERT_TRUE(db->insertData("user_character", "chara_id, level, deck_number, leader_flag",
                                       std::to_string(id) + ", " + std::to_string(1 + (id * 7) % 20) + ", "
                                           + std::to_string(id <= 3 ? id : 0) + ", " + (id == 1 ? "1" : "0")));
        // The candidate the attack order puts first.
        UD::saveInt("SortID", 9);
        // The expected id is taken from the sort itself, passing over party members. Ids 4 to 9
        // have levels 9, 16, 3, 10, 17 and 4: for id 5, 1 + 35 % 20 = 16.
        for (const auto& record : Common::getInstance()->getSortedUserCharaRecords())
            if (record.at("deck_number") == 0) {
                mFirstByAttack = record.at("id");
                break;
            }
        // Cleared again so that the 9 checked at the end must come from the popup's sort9 button
        // and not from this setup.
        UD::saveInt("SortID", 0);

        mShots = buildDir() + "/test-artefacts/scenario/SwapScript";
        std::filesystem::create_directories(mShots);
        // Pictures of an earlier run would satisfy the size checks even if this run took none.
        for (const char* name : { "sorted.png", "swapped.png", "status.png" })
            std::filesystem::remove(mShots + "/" + name);
        std::string steps = kSteps;
        // Puts the real folder in place of each SHOTS marker, whose length is the 5. The search
        // restarts at the beginning, so the folder's path must not contain the marker.
        for (std::size_t at; (at = steps.find("SHOTS")) != std::string::npos;)
            steps.replace(at, 5, mShots);
        const std::string script = dir + "swap-steps.txt";
        // The unnamed stream is destroyed at the end of this statement, so the script is flushed
        // and closed before the program reads it.
        std::ofstream(script) << steps;
        run(dir, script);
        // This start reads what the program left.
        engine::UserDefault::getInstance()->reload();
    }

    void run(const std::string& dir, const std::string& script)
    {
#ifdef BRIGHTMOOR_PROGRAM
        mStatus = runProgram(dir, script, mOutput);
        // Leaves run() alone; seed() still goes on to the reload.
        ASSERT_NE(mStatus, -1) << mOutput;
#else
        (void)dir;
        (void)script;
#endif
    }

    std::string tail() const { return mOutput.substr(mOutput.size() > 4000 ? mOutput.size() - 4000 : 0); }
    static std::pair<int, int> placeOf(int id)
    {
        auto rows = WXSqlite::getInstance()->selectData("deck_number, leader_flag", "user_character",
                                                        "id = " + std::to_string(id));
        // A missing row gives (-1, -1), which equals neither pair the test expects.
        return rows.empty() ? std::pair(-1, -1) : std::pair(rows[0].at("deck_number"), rows[0].at("leader_flag"));
    }

    int mFirstByAttack = 0;
    int mStatus = -1;
    std::string mOutput;
    std::string mShots;
};

TEST_F(SwapScript, SwapsSortsAndShowsTheStatusSheet)
{
#ifndef BRIGHTMOOR_PROGRAM
    GTEST_SKIP() << "built without the program";
#endif
    ASSERT_EQ(mStatus, 0) << tail();
    // Still 0 if the sort gave no candidate; 1 to 3 would be a party member.
    ASSERT_GT(mFirstByAttack, 3);
    EXPECT_EQ(UD::loadInt("SortID"), 9) << "the popup's choice was kept";
    EXPECT_EQ(placeOf(mFirstByAttack), std::pair(1, 1)) << "the first by attack leads in the leader's place";
    EXPECT_EQ(placeOf(1), std::pair(0, 0));
    for (const char* name : { "sorted.png", "swapped.png", "status.png" })
        EXPECT_GT(std::filesystem::file_size(mShots + "/" + name), 0u) << name;
}

} // namespace
