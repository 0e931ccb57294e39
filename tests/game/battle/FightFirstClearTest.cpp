// A first clear of stage 1 played as a player plays it, from the stage select to the home
// screen: the stage card, the first wave won by chains dragged on the board, the rest by auto
// play, the boss alert and the boss wave, the victory with its reward box, and Main; the rows
// the clear books, read before and after. A screenshot of each phase is kept.
#include "game/battle/FightScenario.h"

#include "Common.h"
#include "battle/board/Board.h"
#include "home/Stage.h"

#include "engine/scene/NodePath.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

namespace {

class FightFirstClear : public FightScenario {
protected:
    // The deck grown to a level that outlasts the boss.
    void seed(const std::string& dir) override
    {
        FightScenario::seed(dir);
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_character", "level = 30", "id > 0"));
    }

    int value(const std::string& column, const std::string& table, const std::string& where)
    {
        auto rows = WXSqlite::getInstance()->selectData(column, table, where);
        return rows.empty() ? -1 : rows[0][column];
    }
    int rowsOf(const std::string& table)
    {
        return static_cast<int>(WXSqlite::getInstance()->selectData("id", table, "id > 0").size());
    }

    // The board as the player sees it.
    Board seenBoard() const
    {
        Board board;
        for (const HexCell& cell : boardCells())
            board.setKind(cell, mFight->panelKind(cell.col, cell.row));
        return board;
    }

    // Three panels of one colour on a straight line of the board, the first found in scan order.
    std::vector<HexCell> straightChain() const
    {
        const Board board = seenBoard();
        for (const HexCell& start : boardCells()) {
            const int colour = board.kind(start);
            if (!Board::isColour(colour))
                continue;
            for (int axis = 0; axis < 3; ++axis) {
                std::vector<HexCell> line { start };
                while (line.size() < 3) {
                    const HexCell next = line.back().neighbours()[axis];
                    if (!next.isOnBoard() || board.kind(next) != colour)
                        break;
                    line.push_back(next);
                }
                if (line.size() == 3)
                    return line;
            }
        }
        return {};
    }

    // Whether a player could put a finger on the cell's panel: the panel is drawn there
    // uncovered, or only under the game's own translucent hint glow on that cell.
    ::testing::AssertionResult touchable(const HexCell& cell)
    {
        std::string why;
        const std::string path = engine::NodePath::pathOf(getRunningScene(), mFight->mPanelSprites[cell.index()]);
        if (isPressable(path, &why))
            return ::testing::AssertionSuccess();
        const std::string by = " by ";
        const auto at = why.find(by);
        auto* cover = at == std::string::npos ? nullptr : tryFind(why.substr(at + by.size()));
        if (cover && cover->getDumpDetail().find("puzzle/block_white.png") != std::string::npos
            && cover->getPosition() == engine::Vec2(cell.touchX(), cell.touchY())
            && isPressable(why.substr(at + by.size())))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << path << ": " << why;
    }

    // A stroke through the chain's panels, each one a player could touch.
    void dragChain(const std::vector<HexCell>& chain)
    {
        for (const HexCell& cell : chain)
            ASSERT_TRUE(touchable(cell));
        drag(chain.front().touchX(), chain.front().touchY(), chain.back().touchX(), chain.back().touchY(), 0.5);
    }

    // Each even column holds two triples of colours of the party, one above the other: a move
    // takes the lower one and the upper falls into its place.
    static std::map<int, int> stackedTriples()
    {
        const int lower[] = { 1, 3, 2, 4 };
        const int upper[] = { 2, 4, 1, 3 };
        std::map<int, int> kinds;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < HexCell::ROWS; ++r)
                kinds[HexCell(2 * c, r).index()] = r < 3 ? lower[c] : upper[c];
        return kinds;
    }

    int aliveEnemies() const
    {
        int alive = 0;
        for (const auto& [index, battle] : mFight->mEnemyCharaBattleStatuses)
            alive += battle.at("currentHP") > 0 ? 1 : 0;
        return alive;
    }
};

TEST_F(FightFirstClear, StageOneFromTheSelectToHome)
{
    const int stageIdBefore = value("stage_id", "user_parameter", "id = 1");
    const int diamondsBefore = value("diamond", "user_parameter", "id = 1");
    const int clearsBefore = value("progress", "mission", "id = 7");
    const int stageRowsBefore = rowsOf("stage_normal");
    ASSERT_EQ(stageRowsBefore, 1) << "only stage 1 is open";
    ASSERT_EQ(value("id", "stage_normal", "id = 2"), -1);

    layBoard(stackedTriples());
    Common::getInstance()->mStageType = 1;
    engine::Director::getInstance()->replaceScene(Stage::createScene());
    frames(2);
    shot("select");
    auto* list = dynamic_cast<engine::ui::ListView*>(find("Stage[0]/#106"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 1u);
    engine::Node* row = list->getItem(0);
    const engine::Vec2 at = row->convertToWorldSpace(
        engine::Vec2(row->getContentSize().width * 0.65f, row->getContentSize().height * 0.5f));
    tapAt(at.x, at.y);
    ASSERT_TRUE(waitForScene("Fight", 3));
    mFight = static_cast<Fight*>(findAll("Fight").front());
    ASSERT_TRUE(waitForNode("Fight[0]/stageNameModal/modalHeader/stageNameText", 3));
    EXPECT_NE(labelText("Fight[0]/stageNameModal/modalHeader/stageNameText").find("はじまりの草原"), std::string::npos);
    advance(0.5);
    shot("card");
    readyWave();
    shot("first wave");

    int moves = 0;
    while (aliveEnemies() > 0) {
        ASSERT_LT(moves, 40) << "the first wave outlasted the chains";
        ASSERT_GE(
            timeUntil([&] { return aliveEnemies() == 0 || (mFight->currentTurnType == 0 && !coverShown()); }, 8), 0)
            << dumpTree();
        if (aliveEnemies() == 0)
            break;
        const auto chain = straightChain();
        ASSERT_EQ(chain.size(), 3u) << "no straight chain";
        dragChain(chain);
        ++moves;
        if (moves == 1)
            shot("first chain");
        ASSERT_GE(timeUntil([&] { return mFight->currentTurnType != 0 || aliveEnemies() == 0; }, 5), 0);
    }
    ASSERT_GE(timeUntil([&] { return mFight->getChildByName("waveBox") != nullptr; }, 8), 0);
    EXPECT_EQ(labelText("Fight[0]/waveBox/waveText"), "WAVE 2/3");
    readyWave();
    shot("second wave");

    EXPECT_GE(moves, 2);
    EXPECT_FALSE(mFight->mPuzzleAutoMode) << "the first wave was the player's";

    // Auto play takes over from the next turn step; a message box may stand over the button a moment.
    const std::string autoButton = "Fight[0]/#" + std::to_string(Fight::TAG_AUTO_BUTTON);
    ASSERT_GE(timeUntil([&] { return isPressable(autoButton); }, 5), 0);
    ASSERT_TRUE(tap(autoButton));
    frames(2);
    EXPECT_TRUE(mFight->mPuzzleAutoMode);
    EXPECT_FALSE(static_cast<engine::ui::Button*>(find(autoButton))->isBright());

    ASSERT_GE(timeUntil([&] { return mFight->getChildByName("bossAlertModal") != nullptr; }, 300), 0)
        << "auto play never reached the boss\n"
        << dumpTree();
    advance(0.5);
    shot("boss alert");
    ASSERT_GE(timeUntil([&] { return mFight->getChildByName("bossAlertModal") == nullptr; }, 5), 0);
    readyWave();
    EXPECT_TRUE(mFight->mBossFlag);
    shot("boss wave");

    ASSERT_GE(timeUntil([&] { return mFight->getChildByName("stageClear") != nullptr; }, 300), 0)
        << "auto play never beat the boss\n"
        << dumpTree();
    advance(0.5);
    shot("victory");
    EXPECT_EQ(labelText("Fight[0]/commentBox/comment"), Common::getInstance()->getText(33));
    ASSERT_GE(timeUntil([&] { return mFight->getChildByTag(Fight::TAG_REWARD_BOX + 1) != nullptr; }, 3), 0);
    advance(0.1);
    shot("reward box");
    ASSERT_GE(timeUntil(
                  [&] {
                      auto* icon = mFight->getChildByName("rewardIcon");
                      return icon && icon->isVisible();
                  },
                  4),
        0);
    advance(0.2);
    shot("reward");
    ASSERT_TRUE(waitForScene("Main", 10));
    advance(1.0);
    shot("home");

    // The first clear opened stage 2 and paid the bonus once.
    const int bonus = Common::getInstance()->cellInt(Common::getInstance()->getCSV("shop_kakin"), 0, 1);
    ASSERT_GT(bonus, 0);
    EXPECT_EQ(rowsOf("stage_normal"), stageRowsBefore + 1);
    EXPECT_EQ(value("progress", "stage_normal", "id = 2"), 0);
    EXPECT_EQ(value("progress", "stage_normal", "id = 1"), 2) << "both ordinary waves counted";
    EXPECT_EQ(value("stage_id", "user_parameter", "id = 1"), stageIdBefore + 1);
    EXPECT_EQ(value("progress", "mission", "id = 7"), clearsBefore + 1);
    EXPECT_EQ(value("diamond", "user_parameter", "id = 1"), diamondsBefore + bonus);
}

// Auto play switched on at once after a touch on the board that erased nothing: the touch's
// state is still being reset, and the first auto move must wait for it instead of hanging.
TEST_F(FightFirstClear, AutoPlayRightAfterAShortTouchStillMoves)
{
    const struct {
        const char* name;
        HexCell from;
        HexCell to;
    } cases[] = {
        { "a stroke that leaves its colour", HexCell(1, 0), HexCell(1, 2) },
        { "a tap on one panel", HexCell(1, 0), HexCell(1, 0) },
    };
    layBoard(stackedTriples());
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    readyWave();
    const std::string autoButton = "Fight[0]/#" + std::to_string(Fight::TAG_AUTO_BUTTON);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GE(
            timeUntil([&] { return mFight->currentTurnType == 0 && !coverShown() && isPressable(autoButton); }, 20), 0);
        ASSERT_TRUE(touchable(c.from));
        drag(c.from.touchX(), c.from.touchY(), c.to.touchX(), c.to.touchY(), 0.1);
        EXPECT_TRUE(mFight->mMoveQueue.size() == static_cast<std::size_t>(mFight->mMoveQueueIndex)) << "nothing erased";
        ASSERT_TRUE(tap(autoButton));
        ASSERT_GE(timeUntil([&] { return mFight->currentTurnType != 0; }, 10), 0)
            << "auto play never finished its move; its trace holds " << mFight->mTraceCells.size();
        // Off again for the next case, once the enemies' phase gives the board back.
        ASSERT_GE(timeUntil([&] { return mFight->currentTurnType == 0 && isPressable(autoButton); }, 20), 0);
        ASSERT_TRUE(tap(autoButton));
        frames(2);
        ASSERT_FALSE(mFight->mPuzzleAutoMode);
    }
}

} // namespace
