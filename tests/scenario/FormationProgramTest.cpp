// The built program, headless with a script on a fresh writable folder against the dev server:
// the start-up and the tutorial draw to the home screen, the formation, a level-up that the
// first-launch grant pays for, that member's detail sheet and skill list, and back home, with a
// screenshot at each. This test's own start then reads what the run saved.
#include "StartupScenario.h"

#include "WXSqlite.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace {

// The second party member is the first of "first_chara" (character 6, rarity 1): its level-up
// costs 50 of the grant's 100 coins whatever the draw gave the leader.
const std::string kMember = "MainSub[0]/formationLayer/LayerColor[0]/list/ClippingNode[0]/Node[0]/member2/";
// After the first run to home (first-run.steps beside this file, shared with bench/startup.py:
// the campaign's claim and one box; then the free draw on the opening, watched as a player
// does: a touch skips the start, the opening plays to the reveal, a touch brings the panel, the
// next the keep-or-redraw popup), the formation. "{}" is the folder of the screenshots.
const std::string kSteps[] = {
    "tap-node Main[0]/changeButton",
    "wait 2",
    "screenshot {}/3-formation.png",
    "tap-node " + kMember + "levelUpButton",
    "wait 0.2",
    "screenshot {}/4-level-up.png",
    "tap-node " + kMember + "detailButton",
    "wait 0.5",
    "screenshot {}/5-detail.png",
    "tap-node MainSub[0]/CharaMoreDetailLayer[0]/LayerColor[0]/panel/skillListButton",
    "wait 0.5",
    "screenshot {}/6-skill-list.png",
    "tap-node MainSub[0]/UserCharaSkillListLayer[0]/LayerColor[0]/footer/backButton",
    "wait 0.2",
    "tap-node MainSub[0]/CharaMoreDetailLayer[0]/LayerColor[0]/footer/backButton",
    "wait 0.2",
    "tap-node MainSub[0]/formationLayer/LayerColor[0]/footer/backButton",
    "wait 1",
    "screenshot {}/7-home-again.png",
};
constexpr int kShots = 7;

class FormationProgram : public StartupScenario {
protected:
    void seed(const std::string& dir) override
    {
#ifdef BRIGHTMOOR_PROGRAM
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mShots = buildDir() + "/test-artefacts/scenario/" + info->test_suite_name() + "." + info->name();
        std::filesystem::remove_all(mShots);
        std::filesystem::create_directories(mShots);
        const std::string script = dir + "formation.steps";
        std::vector<std::string> steps;
        const std::string firstRunPath = testsupport::TestServer::sourceDir() + "/tests/scenario/first-run.steps";
        std::ifstream firstRun(firstRunPath);
        for (std::string step; std::getline(firstRun, step);)
            steps.push_back(step);
        ASSERT_FALSE(steps.empty()) << "cannot read " << firstRunPath;
        steps.insert(steps.end(), std::begin(kSteps), std::end(kSteps));
        std::ofstream out(script);
        for (std::string step : steps) {
            if (auto at = step.find("{}"); at != std::string::npos)
                step.replace(at, 2, mShots);
            out << step << "\n";
        }
        out.close();
        mStatus = runProgram(dir, script, mOutput);
        ASSERT_NE(mStatus, -1) << mOutput;
        // This start reads what the run left.
        engine::UserDefault::getInstance()->reload();
#else
        (void)dir;
#endif
    }
    std::string mShots;
    std::string mOutput;
    int mStatus = -1;
};

TEST_F(FormationProgram, GoesFromTheFirstRunThroughTheFormationAndBackHome)
{
#ifndef BRIGHTMOOR_PROGRAM
    GTEST_SKIP() << "built without the program";
#endif
    const std::string tail = mOutput.substr(mOutput.size() > 4000 ? mOutput.size() - 4000 : 0);
    ASSERT_EQ(mStatus, 0) << tail;
    EXPECT_NE(mOutput.find("scene: MainSub"), std::string::npos) << tail;
    EXPECT_EQ(mOutput.rfind("scene: Main\n") > mOutput.rfind("scene: MainSub"), true) << tail;
    for (int shot = 1; shot <= kShots; ++shot) {
        bool found = false;
        for (const auto& entry : std::filesystem::directory_iterator(mShots))
            found = found || entry.path().filename().string().rfind(std::to_string(shot) + "-", 0) == 0;
        EXPECT_TRUE(found) << "screenshot " << shot;
    }
    // The member bought one level with 50 of the grant's coins and counted for mission 4.
    auto member = WXSqlite::getInstance()->selectData("chara_id, level", "user_character", "id = 2");
    ASSERT_EQ(member.size(), 1u);
    EXPECT_EQ(member[0]["chara_id"], 6);
    EXPECT_EQ(member[0]["level"], 2);
    auto wallet = WXSqlite::getInstance()->selectData("coin", "user_parameter", "id = 1");
    ASSERT_EQ(wallet.size(), 1u);
    EXPECT_EQ(wallet[0]["coin"], 50);
    EXPECT_EQ(WXSqlite::getInstance()->selectData("progress", "mission", "id = 4")[0]["progress"], 1);
}

} // namespace
