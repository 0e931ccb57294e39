// Whole start-up roads: a first run to the opening and the tutorial draw, a returning player
// with a due login bonus, and the offline cases.
#include "StartupScenario.h"

#include "game/gacha_shop/PresentationSteps.h"

#include "Opening.h"
#include "WXSqlite.h"

namespace {

const std::string kHub = "ResManage[0]/ResServer[0]/";
const std::string kYes = kHub + "AgreementLayer[0]/btnYes";
const std::string kPopup = kHub + "resManagePopup";

class FirstRun : public StartupScenario {
protected:
    // Taps the opening where only its background lies, below the text and any popup.
    void tapOpeningBackground(int times)
    {
        for (int i = 0; i < times; ++i) {
            tapAt(320, 100);
            advance(0.1);
        }
    }

    // The tutorial draw accepted: home with the drawn leader, the first-launch grant behind it
    // and the first home guide shown.
    void acceptDrawAndGoHome()
    {
        auto* db = WXSqlite::getInstance();
        auto read = [db](const char* column, const char* table, const char* where) {
            auto rows = db->selectData(column, table, where);
            return rows.empty() ? -1 : rows[0][column];
        };
        const int coins = read("coin", "user_parameter", "id = 1");
        const int mission6 = read("progress", "mission", "id = 6");
        ASSERT_TRUE(tap(presentation::kFirstRunPopup + "/accept"));
        ASSERT_TRUE(waitForScene("Main", 2));
        advance(1.1);
        shot("6-home");
        auto party = db->selectData("chara_id, deck_number, leader_flag", "user_character",
                                    "id > 0 ORDER BY deck_number ASC");
        ASSERT_EQ(party.size(), 4u);
        EXPECT_EQ(party[0]["deck_number"], 1);
        EXPECT_EQ(party[0]["leader_flag"], 1);
        EXPECT_GE(party[0]["chara_id"], 1);
        // "first_chara" holds 6, 7, 8: places 2 to 4 in table order, none of them leader.
        for (int place = 1; place < 4; ++place) {
            EXPECT_EQ(party[place]["chara_id"], 5 + place);
            EXPECT_EQ(party[place]["deck_number"], place + 1);
            EXPECT_EQ(party[place]["leader_flag"], 0);
            EXPECT_FALSE(db->selectData("id", "character_book", "id = " + std::to_string(5 + place)).empty());
        }
        EXPECT_EQ(read("coin", "user_parameter", "id = 1"), coins + 100);
        EXPECT_EQ(read("progress", "mission", "id = 6"), mission6 + 3);
        EXPECT_EQ(UD::loadInt("firstGold"), 1);
        EXPECT_EQ(UD::loadInt("TutorialID"), 1);
        EXPECT_EQ(UD::loadInt("TutorialIDType2"), 2) << "the first home guide was shown";
        EXPECT_NE(tryFind("Main[0]/#121/tutorialPopup"), nullptr);
        for (int type = 3; type <= 8; ++type)
            EXPECT_EQ(UD::loadInt(("TutorialIDType" + std::to_string(type)).c_str()), 1) << type;
    }

    // The free draw watched to its end, where the keep-or-redraw popup comes up.
    void watchDrawToItsPopup()
    {
        ASSERT_TRUE(presentation::watchToPanel(*this));
        presentation::touchScreen(*this);
        ASSERT_TRUE(waitForNode(presentation::kFirstRunPopup + "/accept", 1)) << dumpTree();
        shot("5-tutorial-draw");
        EXPECT_TRUE(showsOwnPicture(presentation::kFirstRunPopup, 0.1f, 0.15f));
    }

    static std::size_t drawsInScene(engine::Scene* scene)
    {
        std::size_t draws = 0;
        for (engine::Node* child : scene->getChildren())
            draws += engine::demangledClassName(child) == "GachaAnimationLayer" ? 1 : 0;
        return draws;
    }
};

// Fresh install, terms accepted while the set downloads, then the opening, the campaign
// popup above the text, the tutorial draw and home.
TEST_F(FirstRun, AcceptsTheTermsDuringTheDownloadAndReachesTheOpening)
{
    shot("1-splash");
    ASSERT_TRUE(waitForNode(kYes, 5)) << dumpTree();
    // The download runs under the popup: the meter comes up before the terms are accepted.
    ASSERT_TRUE(waitFor([&] {
        auto* meter = tryFind(kHub + "tagLoadingMeter");
        return meter && meter->isVisible();
    }, 10)) << dumpTree();
    shot("2-terms-over-download");
    ASSERT_TRUE(acceptTerms()) << dumpTree();
    ASSERT_TRUE(waitFor([&] { return !findAll("Opening").empty(); }, 30)) << dumpTree();
    advance(0.6); // past the fade, so the picture shows the opening itself
    shot("3-opening");
    EXPECT_EQ(UD::loadInt("AgreementYes"), 1);
    EXPECT_EQ(UD::loadString("ResManageVersion"), sampleVersion());
    EXPECT_TRUE(std::filesystem::is_regular_file(writablePath() + "resource/csv/first_gacha.csv"));
    EXPECT_TRUE(std::filesystem::is_regular_file(writablePath() + "resource/town/data/rank.plist")) << "the town's archive";

    // The text scrolls for 10 s; a touch before that is refused.
    auto* opening = findAll("Opening").front();
    tapOpeningBackground(1);
    EXPECT_TRUE(findAll("EventLayer").empty());
    advance(10.5);
    ASSERT_TRUE(static_cast<Opening*>(opening)->canTouch());
    // The first touch leads on; the others before the next scene change nothing.
    tapOpeningBackground(3);
    EXPECT_EQ(findAll("EventLayer").size(), 1u) << dumpTree();
    ASSERT_TRUE(waitForNode("Opening[0]/EventLayer[0]/campaign/ok", 1)) << dumpTree();
    shot("4-campaign");
    // Drawn above the opening's text, where a player sees it.
    EXPECT_TRUE(showsOwnPicture("Opening[0]/EventLayer[0]/campaign", 0.1f, 0.15f));
    ASSERT_TRUE(tap("Opening[0]/EventLayer[0]/campaign/ok"));
    ASSERT_TRUE(waitForNode(presentation::kSingle, 1)) << dumpTree();
    tapOpeningBackground(2);
    EXPECT_EQ(drawsInScene(getRunningScene()), 1u) << dumpTree();
    watchDrawToItsPopup();
    EXPECT_FALSE(WXSqlite::getInstance()->selectData("id", "campaign", "id = 1").empty());
    EXPECT_EQ(UD::loadString("CurrentBGM"), "bgm_gacha");
    acceptDrawAndGoHome();
}

// A player who claimed the campaign in a run that ended before the draw was accepted: the
// touch goes straight to the draw, once.
TEST_F(FirstRun, WithTheCampaignClaimedGoesStraightToTheDraw)
{
    ASSERT_TRUE(acceptTerms(10)) << dumpTree();
    ASSERT_TRUE(waitFor([&] { return !findAll("Opening").empty(); }, 30)) << dumpTree();
    ASSERT_TRUE(WXSqlite::getInstance()->insertData("campaign", "id", "1"));
    advance(11);
    EXPECT_EQ(UD::loadString("CurrentBGM"), "bgm_back");
    tapOpeningBackground(3);
    EXPECT_TRUE(findAll("EventLayer").empty()) << dumpTree();
    EXPECT_EQ(drawsInScene(getRunningScene()), 1u) << dumpTree();
    EXPECT_EQ(UD::loadString("CurrentBGM"), "bgm_gacha");
    watchDrawToItsPopup();
    acceptDrawAndGoHome();
}

// Every third launch the review prompt comes with the campaign: both above the opening's
// text, the prompt below the campaign popup, and the claim closes both.
class FirstRunOnAThirdLaunch : public FirstRun {
protected:
    void seed(const std::string& /*dir*/) override { UD::saveInt("AppLaunchCount", 2); }
};

TEST_F(FirstRunOnAThirdLaunch, TheReviewPromptDimsTheOpeningUnderTheCampaign)
{
    ASSERT_TRUE(acceptTerms(10)) << dumpTree();
    ASSERT_TRUE(waitFor([&] { return !findAll("Opening").empty(); }, 30)) << dumpTree();
    advance(11);
    tapOpeningBackground(1);
    ASSERT_NE(tryFind("Opening[0]/EventLayer[0]/review"), nullptr) << dumpTree();
    EXPECT_FALSE(UD::loadBool("AppLauncFlag"));
    shot("4-review-and-campaign");
    // The text's top, clear of both popups, seen through the prompt's dimming layer.
    EXPECT_TRUE(showsOwnPicture("Opening[0]/text", 0.5f, 0.95f, 128));
    EXPECT_TRUE(showsOwnPicture("Opening[0]/EventLayer[0]/campaign", 0.1f, 0.15f));
    EXPECT_FALSE(isPressable("Opening[0]/EventLayer[0]/review/yes"));
    ASSERT_TRUE(tap("Opening[0]/EventLayer[0]/campaign/ok"));
    ASSERT_TRUE(waitForNode(presentation::kSingle, 1)) << dumpTree();
    EXPECT_TRUE(findAll("EventLayer").empty());
    watchDrawToItsPopup();
    acceptDrawAndGoHome();
}

class ReturningPlayer : public StartupScenario {
protected:
    void seed(const std::string& dir) override
    {
        installSampleSet(dir);
        UD::saveInt("TutorialID", 1);
        // The sample server's date is fixed: the last bonus was the day before.
        UD::saveString("LoginBonusDate", std::to_string(1704067200 - 86400));
        UD::saveInt("LoginBonusNum", 0);
        UD::saveInt("firstGold", 1); // the first-launch grant came on the first visit
    }
};

TEST_F(ReturningPlayer, ClaimsTheDueLoginBonusAndGoesHome)
{
    ASSERT_TRUE(waitForNode("ResManage[0]/btnClaim", 8)) << dumpTree();
    shot("1-login-bonus");
    EXPECT_TRUE(findAll("AgreementLayer").empty()) << "the terms were accepted before";
    auto coins = [] {
        auto rows = WXSqlite::getInstance()->selectData("coin", "user_parameter", "id = 1");
        return rows.empty() ? -1 : rows[0]["coin"];
    };
    int before = coins();
    ASSERT_TRUE(tap("ResManage[0]/btnClaim"));
    ASSERT_TRUE(waitForScene("Main", 5)) << dumpTree();
    // Day 1 of the sample table: 1000 coins.
    EXPECT_EQ(coins(), before + 1000);
    EXPECT_EQ(UD::loadInt("LoginBonusNum"), 1);
    advance(0.6);
    shot("2-home");
    EXPECT_EQ(labelText("Main[0]/headerBG/coinBG/coin"), std::to_string(before + 1000));
}

class OfflineWithSet : public StartupScenario {
protected:
    bool offline() const override { return true; }
    void seed(const std::string& dir) override
    {
        installSampleSet(dir);
        UD::saveInt("TutorialID", 1);
        UD::saveString("LoginBonusDate", "1");
    }
};

TEST_F(OfflineWithSet, GoesHomeWithoutABonus)
{
    ASSERT_TRUE(waitForScene("Main", 8)) << dumpTree();
    advance(0.6);
    shot("1-home");
    EXPECT_EQ(UD::loadInt("LoginBonusJudged"), 0);
    EXPECT_EQ(UD::loadString("ResManageVersion"), sampleVersion());
}

// Leaving the game at home and coming back: what the Java host keeps meanwhile.
TEST_F(OfflineWithSet, BackgroundAndForegroundAtHome)
{
    ASSERT_TRUE(waitForScene("Main", 8)) << dumpTree();
    advance(0.6);
    hosttest::callHost<void>("clearReceived", "()V");
    engine::Application::getInstance()->simulateBackground();
    // The sample's reminders of types 2 and 3, then the town's four, each kept beside the other.
    auto calls = hosttest::receivedCalls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].rfind("setLocalNotification|", 0), 0u) << calls[0];
    EXPECT_EQ(calls[0].substr(calls[0].size() - 2), "|2");
    EXPECT_EQ(calls[1].substr(calls[1].size() - 2), "|3");
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(calls[i].rfind("showLocalNotification|", 0), 0u) << calls[i];
    auto kept = hosttest::notifications();
    ASSERT_EQ(kept.size(), 6u);
    EXPECT_EQ(kept[0].substr(0, 2), "2|");
    EXPECT_EQ(kept[0].substr(kept[0].size() - 21), "|setLocalNotification");
    EXPECT_EQ(kept[1].substr(0, 2), "3|");
    EXPECT_EQ(kept[2], "1|36000|収穫できる建物があるニャ！|showLocalNotification");
    EXPECT_EQ(kept[5].substr(0, 9), "4|432000|");
    EXPECT_EQ(advance(2.0), 0) << "no frame while away";

    hosttest::callHost<void>("clearReceived", "()V");
    engine::Application::getInstance()->simulateForeground();
    EXPECT_EQ(hosttest::receivedCalls(), (std::vector<std::string> { "cancelLocalNotification|1",
                                                                     "cancelLocalNotification|2",
                                                                     "cancelLocalNotification|3",
                                                                     "cancelLocalNotification|4" }));
    EXPECT_TRUE(hosttest::notifications().empty());
    EXPECT_GT(advance(0.5), 0);
    EXPECT_EQ(sceneName(), "Main");
    shot("1-home-after-return");
}

class OfflineWithoutSet : public StartupScenario {
protected:
    bool offline() const override { return true; }
};

TEST_F(OfflineWithoutSet, ShowsTheNetworkPopupAndRebuildsAfterClosing)
{
    ASSERT_TRUE(waitForNode(kPopup, 8)) << dumpTree();
    shot("1-network-error-under-terms");
    // The terms popup lies above the network popup: it is answered first.
    ASSERT_TRUE(acceptTerms()) << dumpTree();
    shot("2-network-error");
    auto* hubBefore = findAll("ResManage").front();
    ASSERT_TRUE(tap(kPopup + "/Button[0]"));
    advance(0.2);
    EXPECT_EQ(tryFind(kPopup), nullptr) << dumpTree();
    EXPECT_EQ(findAll("ResManage").front(), hubBefore) << "the rebuild waits 1.0 s";
    advance(1.0);
    ASSERT_TRUE(waitFor([&] { return !findAll("ResManage").empty() && findAll("ResManage").front() != hubBefore; }, 2))
        << dumpTree();
    // Still offline: the new screen ends at the popup again, now without the terms.
    EXPECT_TRUE(findAll("AgreementLayer").empty());
    ASSERT_TRUE(waitForNode(kPopup, 8)) << dumpTree();
    shot("3-network-error-again");
    EXPECT_TRUE(UD::loadString("ResManageVersion").empty());
}

} // namespace
