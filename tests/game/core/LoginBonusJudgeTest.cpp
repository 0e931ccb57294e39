// The login-bonus judgement of the version answer: which day stamps make a bonus due and
// when the run of days starts again.
#include "CoreFixture.h"

#include "ResServer.h"
#include "UD.h"

namespace {

class LoginBonusJudge : public CoreFixture { };

TEST_F(LoginBonusJudge, StoredDateAgainstTheServersDay)
{
    const struct {
        int day;
        int judged;
        int num; // "LoginBonusNum" afterwards, 5 before
    } cases[] = {
        { 1000, 0, 5 }, // the same day: none due
        { 999, 0, 5 }, // a day before the stored one: none due
        { 87400, 87400, 5 }, // exactly a day later: due, the run goes on
        { 87401, 87401, 0 }, // more than a day later: due, the run starts again
    };
    for (const auto& c : cases) {
        UD::saveString("LoginBonusDate", "1000");
        UD::saveInt("LoginBonusNum", 5);
        UD::saveInt("LoginBonusJudged", -1);
        ResServer::judgeLoginBonus(c.day);
        EXPECT_EQ(UD::loadInt("LoginBonusJudged"), c.judged) << c.day;
        EXPECT_EQ(UD::loadInt("LoginBonusNum"), c.num) << c.day;
        EXPECT_EQ(UD::loadString("LoginBonusDate"), "1000") << "only the claim moves the date";
    }
}

TEST_F(LoginBonusJudge, NoStoredDate)
{
    // A player who has begun gets the first day at once.
    UD::saveInt("TutorialID", 3);
    UD::saveInt("LoginBonusNum", 4);
    ResServer::judgeLoginBonus(5000);
    EXPECT_EQ(UD::loadInt("LoginBonusJudged"), 5000);
    EXPECT_EQ(UD::loadInt("LoginBonusNum"), 0);
    EXPECT_EQ(UD::loadString("LoginBonusDate"), "");

    // A first run grants nothing and remembers the day, so the next day grants day 1.
    UD::saveInt("TutorialID", 0);
    UD::saveInt("LoginBonusNum", 4);
    ResServer::judgeLoginBonus(5000);
    EXPECT_EQ(UD::loadInt("LoginBonusJudged"), 0);
    EXPECT_EQ(UD::loadInt("LoginBonusNum"), 0);
    EXPECT_EQ(UD::loadString("LoginBonusDate"), "5000");
    ResServer::judgeLoginBonus(5001);
    EXPECT_EQ(UD::loadInt("LoginBonusJudged"), 5001);
}

} // namespace
