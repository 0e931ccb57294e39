// The ranking panels (rewards with the top three, the PVP top list), a panel or the whole
// arena left while an answer is still out, the PVP name box, and rankings kept by the server
// across its restart.
#include "ArenaScenario.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"

namespace {

class ArenaPanels : public ArenaScenario { };

int labelsUnder(engine::Node* node)
{
    int count = 0;
    for (auto* child : node->getChildren())
        count += dynamic_cast<engine::Label*>(child) ? 1 : 0;
    return count;
}

TEST_F(ArenaPanels, TheRewardPanelShowsTheTablesAndThenTheTopThree)
{
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(openArena());
    const int top = UD::loadInt("RankingTop1Round");
    ASSERT_GT(top, 0);
    UD::saveInt("RankingTop1Round", 0);
    // The answer held back, so the placeholders show first.
    ASSERT_TRUE(control("fault=slow&count=1"));
    setWaitForBackgroundTasks(false);
    ASSERT_TRUE(tap("Arena[0]/arenaFrame/presentButton"));
    const std::string panel = "Arena[0]/rewardLayer/";
    ASSERT_NE(tryFind(panel + "topScore1"), nullptr) << dumpTree();
    EXPECT_EQ(labelText(panel + "topScore1"), text(40));
    EXPECT_TRUE(waitRealTime([&] { return labelText(panel + "topScore1") != text(40); }, 15));
    setWaitForBackgroundTasks(true);
    advance(0.1);
    shot("1-reward-panel");
    EXPECT_EQ(labelText(panel + "topScore1"), text(41, {top}));
    // Three top scores, three amounts for each of five rank rows, a least value and three
    // amounts for each of three participation rows.
    EXPECT_EQ(labelsUnder(find("Arena[0]/rewardLayer")), 3 + 5 * 3 + 3 * 4);
    ASSERT_TRUE(tap(panel + "footerBG/backButton"));
    advance(0.1);
    EXPECT_EQ(tryFind("Arena[0]/rewardLayer"), nullptr);
}

// Under ASan: the answers arrive after the panel is closed and after the arena is gone.
TEST_F(ArenaPanels, AnswersAfterThePanelAndTheArenaAreGoneChangeNothingOnScreen)
{
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(openArena());
    ASSERT_TRUE(control("fault=slow&count=1"));
    UD::saveInt("RankingNow", 999);
    setWaitForBackgroundTasks(false);
    ASSERT_TRUE(tap("Arena[0]/arenaFrame/presentButton"));
    ASSERT_TRUE(tap("Arena[0]/rewardLayer/footerBG/backButton"));
    frames(1);
    EXPECT_EQ(tryFind("Arena[0]/rewardLayer"), nullptr);
    ASSERT_TRUE(tap("Arena[0]/footerBG/backButton"));
    advance(1.2);
    ASSERT_EQ(sceneName(), "Main");
    EXPECT_TRUE(findAll("Arena").empty());
    ASSERT_TRUE(waitRealTime([] { return UD::loadInt("RankingNow") != 999; }, 15));
    frames(3);
    setWaitForBackgroundTasks(true);
    EXPECT_EQ(sceneName(), "Main");
    EXPECT_TRUE(tap("Main[0]/arenaButton"));
}

class ArenaPvp : public ArenaScenario {
protected:
    int startKind() const override { return 3; }
    std::string serverName()
    {
        std::string answer = serverAnswer("brask_vs");
        const std::string key = "\"user_name\": \"";
        auto at = answer.find(key);
        return at == std::string::npos ? "?" : answer.substr(at + key.size(), answer.find('"', at + key.size()) - at - key.size());
    }
};

TEST_F(ArenaPvp, TheTopListShowsTenRowsWithTheirTeams)
{
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(openArena());
    // Its button comes with the header; the panel itself is here.
    arena()->setPVPRankingLayer();
    advance(0.1);
    auto* list = dynamic_cast<engine::ui::ListView*>(tryFind("Arena[0]/pvpRankingLayer/rankingList"));
    ASSERT_NE(list, nullptr) << dumpTree();
    ASSERT_EQ(list->getItems().size(), 10u);
    shot("1-pvp-ranking");
    auto* first = list->getItem(0);
    for (int j = 1; j <= 4; ++j) {
        auto* member = first->getChildByName("member" + std::to_string(j));
        ASSERT_NE(member, nullptr) << j;
        auto* level = dynamic_cast<engine::Label*>(member->getChildByName("level"));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->getString(), text(34, {UD::loadInt(("PVPRanking0Chara" + std::to_string(j) + "Level").c_str())}));
    }
    EXPECT_EQ(first->getChildByName("member5"), nullptr);
    // Every level label reads whole: drawn last on its frame (over the attribute frame that
    // covers the whole box) and inside its row.
    auto worldBox = [](const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
        return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    int attributes = 0;
    for (auto* row : list->getItems())
        for (int j = 1; j <= 4; ++j) {
            engine::Node* member = row->getChildByName("member" + std::to_string(j));
            if (!member)
                continue;
            engine::Node* level = member->getChildByName("level");
            ASSERT_NE(level, nullptr);
            attributes += member->getChildByName("attribute") != nullptr;
            EXPECT_EQ(member->getChildren().back(), level) << "drawn under another picture of its frame";
            const engine::Rect label = worldBox(level);
            const engine::Rect frame = worldBox(row);
            EXPECT_GE(label.getMinY(), frame.getMinY());
            EXPECT_LE(label.getMaxY(), frame.getMaxY());
            EXPECT_GE(label.getMinX(), frame.getMinX());
            EXPECT_LE(label.getMaxX(), frame.getMaxX());
        }
    EXPECT_GT(attributes, 0) << "the sample's teams have attribute frames";
    ASSERT_TRUE(tap("Arena[0]/pvpRankingLayer/footerBG/backButton"));
    advance(0.1);
    EXPECT_EQ(tryFind("Arena[0]/pvpRankingLayer"), nullptr);
}

TEST_F(ArenaPvp, ACharacterTheTableLacksClosesTheTopList)
{
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(openArena());
    UD::saveInt("PVPRanking0Chara2ID", 999);
    ASSERT_TRUE(control("fault=empty&count=1")); // the list draws from what is stored
    arena()->setPVPRankingLayer();
    advance(0.1);
    EXPECT_EQ(tryFind("Arena[0]/pvpRankingLayer"), nullptr) << dumpTree();
    EXPECT_FALSE(tabEnabled("arenaPVPButton") && covered());
}

TEST_F(ArenaPvp, AnEditedNameIsStoredCleanAndSentAgain)
{
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(openArena());
    EXPECT_EQ(serverName(), Common::getInstance()->urlEncode(text(124)));
    const std::string typed = std::string("新しい名前\x01") + "abcdefghijklmnopqrstuvwxyz";
    auto* box = dynamic_cast<engine::ui::EditBox*>(find("Arena[0]/battleButtonsLayer/statsBG/nameBox"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getText(), text(124));
    // The box holds the shown name: the player clears it, then types the new one.
    auto retype = [&](const std::string& with) {
        ASSERT_TRUE(tap("Arena[0]/battleButtonsLayer/statsBG/nameBox"));
        ASSERT_TRUE(box->isEditing());
        while (!box->getText().empty())
            box->deleteBackward();
        box->insertText(with);
        box->pressReturn();
        advance(0.2);
    };
    retype(typed);
    const std::string stored = UD::loadString("UserName");
    EXPECT_EQ(stored, Common::cleanName(typed, Arena::MAX_NAME_BYTES));
    EXPECT_EQ(stored.size(), 32u);
    EXPECT_EQ(labelText("Arena[0]/battleButtonsLayer/statsBG/userNameText"), stored);
    EXPECT_EQ(serverName(), Common::getInstance()->urlEncode(stored));

    // Every character deleted on the keyboard, then done.
    retype("");
    EXPECT_EQ(UD::loadString("UserName"), "");
    EXPECT_EQ(serverName(), Common::getInstance()->urlEncode(text(124)));
}

TEST_F(ArenaPanels, RankingsStayAcrossARestartOfTheServer)
{
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(openArena());
    const int rank = UD::loadInt("RankingNow");
    const int top = UD::loadInt("RankingTop1Round");
    ASSERT_GT(rank, 0);
    mServer = std::make_unique<testsupport::TestServer>(
        serverRoot(), testsupport::TestServer::sourceDir() + "/tools/devserver/devserver.py",
        std::vector<std::string>{"--ranking-now", std::to_string(kNow), "--ranking-db", rankingDb()});
    ASSERT_GT(mServer->port(), 0);
    engine::Configuration::getInstance().setString("ranking_server", mServer->url(""));
    UD::saveInt("RankingNow", 0);
    hosttest::callHost<void>("clearReceived", "()V");
    ASSERT_TRUE(tap("Arena[0]/arenaWeeklyButton"));
    advance(0.2);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(UD::loadInt("RankingNow"), rank);
    EXPECT_EQ(UD::loadInt("RankingTop1Round"), top);
}

} // namespace
