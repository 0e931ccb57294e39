// The login-bonus board of the start-up hub: the stamps of the days received, today's stamp
// dropping in, the claim crediting the reward, and no board without a table.
#include "StartupFixture.h"

#include "WXSqlite.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {

// Plays starts of the hub against a served version and server date. A claim lives in two places,
// the database with the reward and the settings keys, and several tests check what happens when
// the two disagree.
class LoginBonusBoard : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        UD::saveInt("TutorialID", 1);
        UD::saveString("ResManageVersion", "v1");
        // The dates are seconds: 1000 + 86400 = 87400, so the served date is exactly one day after
        // the last bonus. With three days received, day 4 is the one to claim.
        UD::saveString("LoginBonusDate", "1000");
        UD::saveInt("LoginBonusNum", 3);
        serveVersion("v1", { "csv" }, "87400"); // a day after the last bonus: due, run kept
    }

    // Collects the direct children that are sprites at the given z, in the order the parent holds
    // them; the stamp checks rely on that order matching the days.
    static std::vector<engine::Node*> childrenAt(engine::Node* parent, int z)
    {
        std::vector<engine::Node*> found;
        for (engine::Node* child : parent->getChildren())
            if (child->getLocalZOrder() == z && dynamic_cast<engine::Sprite*>(child))
                found.push_back(child);
        return found;
    }

    static int currency(const char* column)
    {
        return WXSqlite::getInstance()->selectData(column, "user_parameter", "id = 1").at(0).at(column);
    }
    static int diamonds() { return currency("diamond"); }

    // A start killed after the claim's reward landed but before its settings keys did: the
    // claim made, then the settings file as it stood before it.
    void claimAndLoseTheKeys()
    {
        // A failed ASSERT in here leaves this helper alone and not the test, which is why the
        // callers check the balance right after it.
        const std::string settings = writable() + "UserDefault.xml";
        ASSERT_TRUE(std::filesystem::exists(settings));
        startHub();
        ASSERT_TRUE(runUntil([] { return hub() && hub()->getChildByName("btnClaim"); }));
        const std::string unclaimed = settings + ".unclaimed";
        // Copied while the board waits for the press, so it holds the keys from before the claim.
        std::filesystem::copy_file(settings, unclaimed);
        tap(hub()->getChildByName("btnClaim"));
        // Ends the running scene before the file is put back, so that the next startHub() begins
        // anew.
        engine::Director::getInstance()->purge();
        std::filesystem::copy_file(unclaimed, settings, std::filesystem::copy_options::overwrite_existing);
        // The settings are also held in memory; without the reload the next start would still see
        // the claimed values.
        engine::UserDefault::getInstance()->reload();
        ASSERT_EQ(UD::loadInt("LoginBonusNum"), 3) << "the keys as the killed start left them";
    }
};

TEST_F(LoginBonusBoard, StampsTheDaysAndTheClaimCreditsTodaysReward)
{
    std::string table = "day,kind,amount\nint,int,int\n";
    // Day 4 differs in kind and amount, so a gain of 50 diamonds can come from no other day's row.
    for (int day = 1; day <= 10; ++day)
        table += std::to_string(day) + "," + (day == 4 ? "2,50" : "1,100") + "\n";
    writeCsv("loginbonus", table);
    const int before = diamonds();

    startHub();
    ASSERT_TRUE(runUntil([] { return hub() && hub()->getChildByTag(ResManage::TAG_BOARD_BG); }));
    // Holds the served date while a judged bonus waits to be claimed; the claim sets it back to 0.
    EXPECT_EQ(UD::loadInt("LoginBonusJudged"), 87400);
    ResManage* board = hub();
    EXPECT_FALSE(board->getChildByTag(ResManage::TAG_SPLASH)->isVisible());

    const std::vector<engine::Node*> stamps = childrenAt(board, 101);
    ASSERT_EQ(stamps.size(), 4u) << "days 1 to 3 received, day 4 today";
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stamps[i]->getOpacity(), 255) << "day " << i + 1;
    engine::Node* today = stamps[3];
    // Day 4 stands three steps of 103 to the right of day 1, on the first line.
    EXPECT_FLOAT_EQ(today->getPositionX(), visible.width * 0.18f + 3 * 103);
    EXPECT_FLOAT_EQ(today->getPositionY(), visible.height * 0.752f);
    EXPECT_EQ(today->getOpacity(), 0);
    EXPECT_FLOAT_EQ(today->getScale(), 5.0f);
    // Long enough for the drop to end: the stamp goes from invisible at scale 5 to opaque at
    // 0.725, the scale of the day pictures.
    advance(0.8);
    EXPECT_EQ(today->getOpacity(), 255);
    EXPECT_FLOAT_EQ(today->getScale(), 0.725f);
    // Ten day pictures on two lines of five, plus today's large one, all at z 100.
    std::size_t dayPictures = 0;
    // The scale tells the ten day pictures from today's large one, which shares their z.
    for (engine::Node* sprite : childrenAt(board, 100))
        if (sprite->getScale() == 0.725f) {
            ++dayPictures;
            // The lines are 133 apart, so days 1 to 5 give 0 and days 6 to 10 give 1.
            const float line = (visible.height * 0.752f - sprite->getPositionY()) / 133;
            EXPECT_TRUE(line == 0 || line == 1) << line;
        }
    EXPECT_EQ(dayPictures, 10u);

    auto* claim = board->getChildByName<engine::ui::Button*>("btnClaim");
    ASSERT_NE(claim, nullptr);
    tap(claim);
    EXPECT_FALSE(claim->isVisible());
    EXPECT_EQ(diamonds(), before + 50);
    auto* label = board->getChildByTag(ResManage::TAG_DIAMOND_FRAME)->getChildByName<engine::Label*>("diamond");
    EXPECT_EQ(label->getString(), std::to_string(before + 50));
    EXPECT_EQ(UD::loadInt("LoginBonusNum"), 4);
    EXPECT_EQ(UD::loadString("LoginBonusDate"), "87400");
    EXPECT_EQ(UD::loadInt("LoginBonusJudged"), 0);

    tapCovered(claim); // hidden and disabled: a second press grants nothing
    EXPECT_EQ(diamonds(), before + 50);
    // The hub is still running 0.9 seconds after the claim, which leaves time to see the new
    // balance; Main has to follow within another 1.5.
    advance(0.9);
    EXPECT_EQ(running()->getName(), "ResManage");
    ASSERT_TRUE(runUntil([] { return running()->getName() == "Main"; }, 1.5));
}

TEST_F(LoginBonusBoard, AnEmptyTableShowsNoBoard)
{
    // Two header lines and no rows: the file is there, but it offers no day.
    writeCsv("loginbonus", "day,kind,amount\nint,int,int\n");
    startHub();
    // Remembered across the polls, since a board that came and went before Main would be missed by
    // a single look at the end.
    bool board = false;
    ASSERT_TRUE(runUntil(
        [&] {
            if (hub() && hub()->getChildByTag(ResManage::TAG_BOARD_BG))
                board = true;
            return running()->getName() == "Main";
        },
        3));
    EXPECT_FALSE(board);
}

// The next start on the same server date finds the claim recorded with the reward and pays
// nothing again.
TEST_F(LoginBonusBoard, AClaimWhoseKeysWereLostIsNotPaidTwice)
{
    writeCsv("loginbonus", "day,kind,amount\nint,int,int\n1,1,100\n2,1,100\n3,1,100\n4,2,50\n");
    const int before = diamonds();
    claimAndLoseTheKeys();
    ASSERT_EQ(diamonds(), before + 50);
    startHub();
    bool board = false;
    ASSERT_TRUE(runUntil(
        [&] {
            board = board || (hub() && hub()->getChildByName("btnClaim"));
            return running()->getName() == "Main";
        },
        3));
    EXPECT_FALSE(board);
    EXPECT_EQ(diamonds(), before + 50);
    // The settings said day 3 and date 1000 when this start began, so these values were restored
    // from the claim recorded in the database.
    EXPECT_EQ(UD::loadInt("LoginBonusNum"), 4);
    EXPECT_EQ(UD::loadString("LoginBonusDate"), "87400");
    EXPECT_EQ(UD::loadInt("LoginBonusJudged"), 0);
}

// The next start on the following day: the run goes on from the recorded claim, neither
// broken nor offering the paid day again.
TEST_F(LoginBonusBoard, AClaimWhoseKeysWereLostKeepsTheRunTheNextDay)
{
    writeCsv("loginbonus", "day,kind,amount\nint,int,int\n1,1,100\n2,1,100\n3,1,100\n4,2,50\n5,3,7\n");
    const int diamondsBefore = diamonds();
    const int coinsBefore = currency("coin");
    const int crystalsBefore = currency("crystal");
    claimAndLoseTheKeys();
    ASSERT_EQ(diamonds(), diamondsBefore + 50);

    // 87400 + 86400 = 173800. Judged by the lost keys, with their date of 1000, two days would
    // have passed and the run would be broken.
    serveVersion("v1", { "csv" }, "173800"); // a day after the recorded claim
    startHub();
    ASSERT_TRUE(runUntil([] { return hub() && hub()->getChildByName("btnClaim"); }));
    // Checked before the press: the keys are already repaired to day 4 when the board offers day
    // 5.
    EXPECT_EQ(UD::loadInt("LoginBonusNum"), 4) << "the run as the claim left it";
    EXPECT_EQ(UD::loadString("LoginBonusDate"), "87400");
    tap(hub()->getChildByName("btnClaim"));
    // Day 5 has kind 3 and amount 7, which goes to crystals; the unchanged coins and diamonds show
    // that day 4 was not paid again.
    EXPECT_EQ(currency("crystal"), crystalsBefore + 7) << "day 5 paid";
    EXPECT_EQ(currency("coin"), coinsBefore);
    EXPECT_EQ(diamonds(), diamondsBefore + 50);
    EXPECT_EQ(UD::loadInt("LoginBonusNum"), 5);
    EXPECT_EQ(UD::loadString("LoginBonusDate"), "173800");
}

TEST_F(LoginBonusBoard, AFailedWriteGrantsAndRecordsNothing)
{
    writeCsv("loginbonus", "day,kind,amount\nint,int,int\n1,1,100\n2,1,100\n3,1,100\n4,2,50\n");
    const int before = diamonds();
    // Refuses the claim's record while user_parameter stays writable, so the reward must depend on
    // the record being written.
    refuseInserts("login_bonus");
    startHub();
    ASSERT_TRUE(runUntil([] { return hub() && hub()->getChildByName("btnClaim"); }));
    tap(hub()->getChildByName("btnClaim"));
    EXPECT_EQ(diamonds(), before);
    EXPECT_EQ(UD::loadInt("LoginBonusNum"), 3);
    EXPECT_EQ(UD::loadString("LoginBonusDate"), "1000") << "the board comes again at the next start";
    // The failed claim does not hold the player up: the hub still goes on to Main.
    ASSERT_TRUE(runUntil([] { return running()->getName() == "Main"; }, 2));
}

} // namespace
