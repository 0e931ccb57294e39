// The PVP arena's upper half through the harness, against a board that holds only the players
// uploaded here: the header naming the chosen opponent, whose party stands with its levels and
// the figure of its evolution phase; the change button pressed twice; the ranking button; and
// an opponent's character the local table lacks.
#include "ArenaScenario.h"

#include "arena/rules/LineUpRules.h"

#include "engine/base/Ref.h"
#include "engine/scene/LayerColor.h"

namespace {

struct Opponent {
    const char* name;
    int score;
    // chara id, level, evolution count
    std::vector<std::array<int, 3>> team;
};

// The player uploads 0 points on opening, so stands third: the nearer one is opponent 1.
const Opponent kVeteran{"veteran", 10, {{1, 11, 0}, {2, 12, 1}, {3, 13, 3}, {4, 14, 4}, {5, 15, 7}}};
const Opponent kRival{"rival", 20, {{6, 20, 0}, {7, 21, 0}, {8, 22, 2}}};

class ArenaPvpView : public ArenaScenario {
protected:
    int startKind() const override { return 3; }
    std::vector<std::string> serverArgs() const override
    {
        auto args = ArenaScenario::serverArgs();
        args[1] = "0"; // no bots: the board holds who is uploaded
        return args;
    }

    bool upload(const Opponent& opponent)
    {
        std::string query = "/cgi-bin/sp_btl/add.cgi?u=" + std::string(opponent.name) + "&a=brask_vs&c="
            + std::to_string(opponent.score) + "&t=" + std::to_string(kNow) + "&o=1&n=" + opponent.name
            + "&w=3&l=1&rs=1&re=10";
        for (std::size_t i = 0; i < opponent.team.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            query += "&cid" + n + "=" + std::to_string(opponent.team[i][0]) + "&clv" + n + "="
                + std::to_string(opponent.team[i][1]) + "&cec" + n + "=" + std::to_string(opponent.team[i][2]);
        }
        return testsupport::httpGet(mServer->port(), query).find(" 200 ") != std::string::npos;
    }
    bool changeEnabled() const
    {
        auto* button = dynamic_cast<engine::ui::Button*>(tryFind("Arena[0]/headerBG/changeButton"));
        return button && button->isEnabled();
    }
    // Into the arena until the opponents have come.
    bool openLoaded()
    {
        return openArena() && waitFor([&] { return changeEnabled() && !covered(); }, 5);
    }
    // The figure of each member by its evolution count in the sample's "chara_master": phase 1
    // (100 + id) up to 3, phase 2 (200 + id) up to 6, else the base one.
    static std::string figureOf(const std::array<int, 3>& member)
    {
        const int count = member[2];
        const int id = count >= 1 && count <= 3 ? 100 + member[0] : count >= 4 && count <= 6 ? 200 + member[0] : member[0];
        return "chara" + std::to_string(id);
    }
    void expectStands(const Opponent& opponent, int rank)
    {
        SCOPED_TRACE(opponent.name);
        engine::Node* header = find("Arena[0]/headerBG");
        EXPECT_EQ(header->getLocalZOrder(), 100);
        EXPECT_EQ(labelText("Arena[0]/headerBG/enemyUserNameText"), text(125, {rank, opponent.name}));
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        const auto positions = LineUpRules::enemyPositions(static_cast<int>(opponent.team.size()));
        ASSERT_EQ(figures(), static_cast<int>(opponent.team.size())) << dumpTree();
        for (std::size_t i = 0; i < opponent.team.size(); ++i) {
            SCOPED_TRACE(i);
            ss::Player* player = figure(static_cast<int>(i));
            EXPECT_EQ(player->getDataKey(), figureOf(opponent.team[i]));
            EXPECT_EQ(player->getPlayAnimeName(), figureOf(opponent.team[i]) + "/stay");
            EXPECT_TRUE(player->isVisible());
            EXPECT_NEAR(player->getPosition().x, positions[i].x * visible.width, 0.01f);
            EXPECT_NEAR(player->getPosition().y, positions[i].y * visible.height, 0.01f);
            const engine::Vec2 marks = player->getPosition() - engine::Vec2(0, 70);
            const std::string n = std::to_string(i);
            engine::Node* level = find("Arena[0]/enemyLevelText" + n);
            EXPECT_EQ(labelText("Arena[0]/enemyLevelText" + n), text(34, {opponent.team[i][1]}));
            EXPECT_EQ(level->getAnchorPoint(), engine::Vec2(0, 0.5f));
            EXPECT_EQ(level->getPosition(), marks);
            EXPECT_EQ(level->getLocalZOrder(), 1);
            engine::Node* mark = find("Arena[0]/enemyAttribute" + n);
            EXPECT_EQ(mark->getAnchorPoint(), engine::Vec2(1, 0.5f));
            EXPECT_EQ(mark->getPosition(), marks);
            EXPECT_EQ(mark->getLocalZOrder(), 1);
            EXPECT_EQ(tryFind("Arena[0]/enemyHpBG" + n), nullptr) << "a bar in PVP";
        }
        EXPECT_EQ(figure(static_cast<int>(opponent.team.size())), nullptr);
        EXPECT_NE(tryFind("Arena[0]/vsIcon"), nullptr);
        EXPECT_NE(tryFind("Arena[0]/userCharaIconsLayer"), nullptr);
    }
};

TEST_F(ArenaPvpView, TheChosenOpponentStandsAndTheChangePressedTwiceActsOnce)
{
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(upload(kVeteran));
    ASSERT_TRUE(upload(kRival));
    ASSERT_TRUE(openArena());
    // Until the opponents are in, the header's buttons wait.
    auto* ranker = dynamic_cast<engine::ui::Button*>(find("Arena[0]/headerBG/rankerButton"));
    ASSERT_NE(ranker, nullptr);
    ASSERT_TRUE(waitFor([&] { return changeEnabled() && !covered(); }, 5)) << dumpTree();
    EXPECT_TRUE(ranker->isEnabled());
    advance(0.5);
    shot("veteran");
    expectStands(kVeteran, 2);

    engine::RefPtr<engine::ui::Button> change(dynamic_cast<engine::ui::Button*>(find("Arena[0]/headerBG/changeButton")));
    ASSERT_TRUE(tap("Arena[0]/headerBG/changeButton"));
    EXPECT_FALSE(change->isEnabled()) << "the first press leaves it on";
    EXPECT_TRUE(change->isBright());
    ASSERT_TRUE(tap("Arena[0]/headerBG/changeButton"));
    EXPECT_EQ(Common::getInstance()->mPVPEnemyNo, 2);
    ASSERT_TRUE(waitFor([&] { return arena() && changeEnabled() && !covered(); }, 5)) << dumpTree();
    EXPECT_EQ(Common::getInstance()->mPVPEnemyNo, 2) << "the second press acted";
    advance(0.5);
    shot("rival");
    expectStands(kRival, 1);
}

TEST_F(ArenaPvpView, TheRankingButtonOpensTheTopTen)
{
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(upload(kVeteran));
    ASSERT_TRUE(openLoaded());
    ASSERT_TRUE(tap("Arena[0]/headerBG/rankerButton"));
    ASSERT_TRUE(waitForNode("Arena[0]/pvpRankingLayer/rankingList", 3)) << dumpTree();
    EXPECT_EQ(find("Arena[0]/pvpRankingLayer")->getLocalZOrder(), Arena::OVERLAY_Z);
    advance(0.5);
    shot("top-ten");
}

struct UnknownCase {
    const char* what;
    int secondId;
    bool restart;
    int figures;
};

void PrintTo(const UnknownCase& c, std::ostream* os)
{
    *os << c.what;
}

class ArenaPvpUnknown : public ArenaPvpView, public ::testing::WithParamInterface<UnknownCase> { };

// A character id the local table lacks stops the line-up at it and asks for a restart; an id
// of 0 is an empty place.
TEST_P(ArenaPvpUnknown, OnlyAnIdTheTableLacksAsksForARestart)
{
    const UnknownCase& c = GetParam();
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(upload(Opponent{"newcomer", 10, {{3, 10, 0}, {c.secondId, 10, 0}, {4, 10, 0}}}));
    ASSERT_TRUE(openArena());
    ASSERT_TRUE(waitFor([&] { return !covered(); }, 5)) << dumpTree();
    advance(0.5);
    shot("line-up");
    EXPECT_EQ(figures(), c.figures);
    auto* popup = dynamic_cast<engine::LayerColor*>(tryFind("Arena[0]/restartConfirmationPopup"));
    EXPECT_EQ(popup != nullptr, c.restart);
    if (popup) {
        EXPECT_EQ(labelText("Arena[0]/restartConfirmationPopup/frame/messageText"), text(128, {c.secondId}));
    }
}

INSTANTIATE_TEST_SUITE_P(Ids, ArenaPvpUnknown,
                         ::testing::Values(UnknownCase{"unknown", 99999, true, 1}, UnknownCase{"zero", 0, false, 2}),
                         [](const ::testing::TestParamInfo<UnknownCase>& info) { return std::string(info.param.what); });

} // namespace
