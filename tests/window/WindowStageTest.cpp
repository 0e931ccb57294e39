// The real program in its SDL window on a virtual X display (Xvfb), against the dev server,
// played with the X mouse as a player plays it: from home through the stage select into stage
// 1 with a new player's party, a stroke over the board, the auto button, the boss alert, the
// victory and back home, with a picture of the window at each phase. Where the button and the
// row lie is read from the same screens built here in the harness; the program is watched
// through what it prints.
#include "scenario/StartupScenario.h"

#include "window/ChildProcess.h"

#include "Common.h"
#include "WXSqlite.h"
#include "battle/Fight.h"
#include "battle/board/HexCell.h"
#include "gacha_shop/CharacterStore.h"

#include "engine/render/PressCheck.h"
#include "engine/scene/NodePath.h"
#include "engine/ui/ListView.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

// Half the design size keeps the window small; each window pixel is two design points.
constexpr float kWindowScale = 0.5f;
constexpr float kDesignHeight = 1136;
// The sample server's fixed day, so no login bonus stands in the way home.
const char* const kServerDay = "1704067200";

class WindowStage : public StartupScenario {
protected:
    void seed(const std::string& dir) override
    {
        installSampleSet(dir);
        UD::saveInt("TutorialID", 1);
        UD::saveInt("firstGold", 1);
        UD::saveString("LoginBonusDate", kServerDay);
        UD::saveInt("LoginBonusNum", 1);
        auto* db = WXSqlite::getInstance();
        ASSERT_TRUE(db->insertData("campaign", "id", "1"));
        // The party a new player has: the tutorial draw's first character leading the three
        // first-launch characters, all at level 1 with the skills of that level.
        const std::string csv = sampleDir() + "/tree/csv/";
        const auto drawn = readTable(csv + "first_gacha.csv");
        const auto granted = readTable(csv + "first_chara.csv");
        ASSERT_FALSE(drawn.empty());
        ASSERT_EQ(granted.size(), 3u);
        std::vector<std::string> party { drawn[0][0] };
        for (const auto& row : granted)
            party.push_back(row[0]);
        for (std::size_t slot = 0; slot < party.size(); ++slot) {
            ASSERT_TRUE(db->insertData("user_character", "chara_id, level, deck_number, leader_flag",
                party[slot] + ", 1, " + std::to_string(slot + 1) + ", " + (slot == 0 ? "1" : "0")));
            const int id = db->selectMax("id", "user_character");
            const auto levels = readTable(csv + "chara/chara_" + party[slot] + ".csv");
            for (const auto& [skill, count] : CharacterStore::learnedSkills(levels, 1, toInt))
                ASSERT_TRUE(db->insertData("character_skill", "user_character_id, skill_id, count",
                    std::to_string(id) + ", " + std::to_string(skill) + ", " + std::to_string(count)));
        }
        // The program plays on a copy: this test's own start keeps the original.
        mProgramDir = dir.substr(0, dir.size() - 1) + "-program/";
        std::filesystem::copy(dir, mProgramDir, std::filesystem::copy_options::recursive);
    }

    // A table of the sample set: its rows after the two header lines, split on commas.
    static CharacterStore::Table readTable(const std::string& path)
    {
        std::ifstream in(path);
        CharacterStore::Table rows;
        std::string line;
        for (int n = 0; std::getline(in, line); ++n) {
            if (n < 2 || line.empty())
                continue;
            std::vector<std::string> fields;
            std::stringstream split(line);
            for (std::string field; std::getline(split, field, ',');)
                fields.push_back(field);
            rows.push_back(fields);
        }
        return rows;
    }
    static int toInt(const std::string& text) { return std::atoi(text.c_str()); }

    void TearDown() override
    {
        if (HasFailure() && !mWindow.empty() && mProgram.pid() > 0)
            windowShot("at-failure");
        mProgram.stop();
        if (!mProgram.output().empty())
            std::ofstream(artefacts() + "/program.log") << mProgram.output();
        mDisplay.stop();
        StartupScenario::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(mProgramDir, ignored);
    }

    // The design point a player presses on `node`; a failure when it cannot be pressed there.
    engine::Vec2 pressPoint(engine::Node* node)
    {
        std::string why;
        EXPECT_TRUE(node && isPressable(engine::NodePath::pathOf(getRunningScene(), node), &why)) << why;
        return node ? engine::render::PressCheck::getCentre(node) : engine::Vec2();
    }

    // Where the road's presses go, read from the screens built in this process.
    struct Road {
        engine::Vec2 stageTab;
        engine::Vec2 firstStage;
        engine::Vec2 autoButton;
        engine::Vec2 strokeFrom;
        engine::Vec2 strokeTo;
    };
    void learnRoad(Road& road)
    {
        ASSERT_TRUE(waitForScene("Main", 10)) << dumpTree();
        ASSERT_TRUE(waitFor(
            [&] {
                return named("stageTab") && isPressable(engine::NodePath::pathOf(getRunningScene(), named("stageTab")));
            },
            3));
        road.stageTab = pressPoint(named("stageTab"));
        tapAt(road.stageTab.x, road.stageTab.y);
        ASSERT_TRUE(waitFor(
            [&] { return !findAll("Stage").empty() && !engine::Director::getInstance()->isInTransition(); }, 3));
        auto* list = dynamic_cast<engine::ui::ListView*>(find("Stage[0]/#106"));
        ASSERT_NE(list, nullptr);
        ASSERT_FALSE(list->getItems().empty());
        engine::Node* row = list->getItem(0);
        road.firstStage = row->convertToWorldSpace(
            engine::Vec2(row->getContentSize().width * 0.65f, row->getContentSize().height * 0.5f));
        tapAt(road.firstStage.x, road.firstStage.y);
        ASSERT_TRUE(waitForScene("Fight", 3));
        const std::string autoPath = "Fight[0]/#" + std::to_string(Fight::TAG_AUTO_BUTTON);
        ASSERT_TRUE(waitFor([&] { return !tryFind("Fight[0]/stageNameModal") && isPressable(autoPath); }, 8));
        road.autoButton = pressPoint(find(autoPath));
        road.strokeFrom = engine::Vec2(HexCell(2, 0).touchX(), HexCell(2, 0).touchY());
        road.strokeTo = engine::Vec2(HexCell(2, 2).touchX(), HexCell(2, 2).touchY());
    }

    // Starts Xvfb on a free display; false (and why) when it cannot.
    bool startDisplay(std::string& why)
    {
        const std::string xvfb = ChildProcess::findOnPath("Xvfb");
        if (xvfb.empty()) {
            why = "Xvfb is not installed (scripts/setup installs it)";
            return false;
        }
        for (const char* tool : { "xdotool", "import" })
            if (ChildProcess::findOnPath(tool).empty()) {
                why = std::string(tool) + " is not installed (scripts/setup installs it)";
                return false;
            }
        // -displayfd 1: the display number it picked comes on its stdout.
        if (!mDisplay.start({ xvfb, "-displayfd", "1", "-screen", "0", "400x640x24", "-nolisten", "tcp" },
                ChildProcess::environment({}), false)) {
            why = "Xvfb could not be started";
            return false;
        }
        if (mDisplay.waitFor("\n", 10) == std::string::npos) {
            why = "Xvfb reported no display";
            return false;
        }
        mDisplayName = ":" + mDisplay.output().substr(0, mDisplay.output().find('\n'));
        return true;
    }
    std::vector<std::string> displayEnv() const
    {
        return ChildProcess::environment(
            { "DISPLAY=" + mDisplayName, "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy" });
    }
    std::string tool(const std::vector<std::string>& args)
    {
        bool ok = false;
        std::vector<std::string> full = args;
        full[0] = ChildProcess::findOnPath(args[0]);
        std::string out = ChildProcess::runTool(full, displayEnv(), &ok);
        EXPECT_TRUE(ok) << args[0] << " " << (args.size() > 1 ? args[1] : "") << " failed";
        return out;
    }

    // The program's window, once it shows.
    bool findWindow()
    {
        for (int tries = 0; tries < 100 && mWindow.empty(); ++tries) {
            bool ok = false;
            std::string out = ChildProcess::runTool({ ChildProcess::findOnPath("xdotool"), "search", "--onlyvisible",
                                                        "--pid", std::to_string(mProgram.pid()) },
                displayEnv(), &ok);
            if (ok && !out.empty())
                mWindow = out.substr(0, out.find('\n'));
            else
                mProgram.pump(100);
        }
        return !mWindow.empty();
    }
    // A design point in window pixels (the window's origin is its top-left corner).
    static std::vector<std::string> windowPoint(const engine::Vec2& design)
    {
        return { std::to_string(std::lround(design.x * kWindowScale)),
            std::to_string(std::lround((kDesignHeight - design.y) * kWindowScale)) };
    }
    void moveMouse(const engine::Vec2& design)
    {
        const auto at = windowPoint(design);
        tool({ "xdotool", "mousemove", "--window", mWindow, at[0], at[1] });
    }
    // A press and release a tenth of a second apart, as a finger taps.
    void click(const engine::Vec2& design)
    {
        moveMouse(design);
        tool({ "xdotool", "mousedown", "1", "sleep", "0.1", "mouseup", "1" });
    }
    void stroke(const engine::Vec2& from, const engine::Vec2& to)
    {
        moveMouse(from);
        tool({ "xdotool", "mousedown", "1" });
        for (int step = 1; step <= 8; ++step)
            moveMouse(from + (to - from) * (static_cast<float>(step) / 8));
        tool({ "xdotool", "mouseup", "1" });
    }
    // A setting as the program in its window saved it.
    std::string savedSetting(const std::string& key) const { return savedSettingIn(mProgramDir, key); }
    // Clicks until `fragment` shows in the program's output after the first click.
    bool clickUntil(const engine::Vec2& design, const std::string& fragment, double secondsEach, int clicks = 4)
    {
        const std::size_t from = mProgram.output().size();
        for (int i = 0; i < clicks; ++i) {
            click(design);
            if (mProgram.waitFor(fragment, secondsEach, from) != std::string::npos)
                return true;
        }
        return false;
    }
    // Pictures of the window and the program's output are kept here.
    static std::string artefacts()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string folder
            = buildDir() + "/test-artefacts/window/" + info->test_suite_name() + "." + info->name();
        std::filesystem::create_directories(folder);
        return folder;
    }
    void windowShot(const std::string& name)
    {
        tool({ "import", "-window", mWindow, artefacts() + "/" + name + ".png" });
    }
    // Lets the program run on for a moment (its output still read).
    void settle(double seconds) { mProgram.waitFor("\x01never\x01", seconds); }
    std::string tail() const
    {
        const std::string& out = mProgram.output();
        return out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    }

    std::string mProgramDir;
    std::string mDisplayName;
    std::string mWindow;
    ChildProcess mDisplay;
    ChildProcess mProgram;
};

TEST_F(WindowStage, StageOneIsWonWithTheMouseFromHomeBackHome)
{
#ifndef BRIGHTMOOR_PROGRAM
    GTEST_SKIP() << "built without the program";
#else
    std::filesystem::remove_all(artefacts()); // pictures of an earlier run would mislead
    Road road;
    learnRoad(road);
    if (HasFatalFailure())
        return;
    std::string why;
    if (!startDisplay(why))
        GTEST_SKIP() << "no virtual display: " << why;

    ASSERT_TRUE(mProgram.start({ BRIGHTMOOR_PROGRAM, "--writable", mProgramDir, "--config", mProgramDir + "config.json",
                                   "--window-scale", "0.5" },
        displayEnv(), true));
    ASSERT_NE(mProgram.waitFor("scene: Main", 30), std::string::npos) << tail();
    ASSERT_TRUE(findWindow()) << "the program opened no window\n" << tail();
    settle(1.0);
    windowShot("1-home");

    ASSERT_TRUE(clickUntil(road.stageTab, "scene: Stage", 3)) << tail();
    settle(1.2);
    windowShot("2-stage-select");
    ASSERT_TRUE(clickUntil(road.firstStage, "scene: Fight", 3)) << tail();
    const std::size_t fightFrom = mProgram.output().size();

    // A stroke over the board reaches it once the wave takes moves.
    bool touched = false;
    for (int i = 0; i < 10 && !touched; ++i) {
        stroke(road.strokeFrom, road.strokeTo);
        touched = mProgram.waitFor("onTouchBegan", 1.5, fightFrom) != std::string::npos;
    }
    ASSERT_TRUE(touched) << "the board never felt the mouse\n" << tail();
    windowShot("3-battle");

    // The auto button is taken when the program saves the choice; one accepted click only, as a
    // second would switch auto play off again.
    bool autoOn = false;
    for (int i = 0; i < 4 && !autoOn; ++i) {
        click(road.autoButton);
        for (int wait = 0; wait < 30 && !autoOn; ++wait) {
            autoOn = savedSetting("PuzzleAutoMode") == "true";
            mProgram.pump(100);
        }
    }
    ASSERT_TRUE(autoOn) << "the auto button never took the click\n" << tail();
    // Auto play clears the waves, which nothing else does now; the machine's speed sets the pace.
    ASSERT_NE(mProgram.waitFor("setStageProgress : 1", 60, fightFrom), std::string::npos) << tail();
    ASSERT_NE(mProgram.waitFor("setBossAlert : 1", 120, fightFrom), std::string::npos) << tail();
    settle(0.4);
    windowShot("4-boss-alert");
    const std::size_t ending = mProgram.waitFor("setVictoryOrDefeat : ", 150, fightFrom);
    ASSERT_NE(ending, std::string::npos) << tail();
    EXPECT_EQ(mProgram.output().compare(ending, 24, "setVictoryOrDefeat : 1 0"), 0) << tail();
    settle(0.8);
    windowShot("5-victory");
    ASSERT_NE(mProgram.waitFor("scene: Main", 15, ending), std::string::npos) << tail();
    settle(1.5);
    windowShot("6-home-again");

    EXPECT_EQ(mProgram.output().find("brightmoor: "), std::string::npos) << tail();
    mProgram.stop();
#endif
}

} // namespace
