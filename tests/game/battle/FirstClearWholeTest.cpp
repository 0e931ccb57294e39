// A first clear's rows land together: the next stage, stage_id, mission 7 and the first-clear
// diamonds all, or, when any one of them is refused, none, so no later start finds stage 2
// open without its bonus or stage_id behind the rows.
#include "game/battle/FightScenario.h"

#include "Common.h"
#include "battle/BattleResults.h"

namespace {

// Clears stage 1 for the first time, once undisturbed and once for each kind of statement the
// database is made to refuse, and compares the stored rows before and after. The parameter names
// the case and supplies the head of a trigger that aborts the chosen statement. The four values
// are read as one record, so a partial write fails a single comparison.
struct Refusal {
    const char* name;
    const char* trigger; // "" for none
};

void PrintTo(const Refusal& refusal, std::ostream* os)
{
    *os << refusal.name;
}

class FirstClearWhole : public FightScenario, public ::testing::WithParamInterface<Refusal> {
protected:
    // -1 stands for a missing row, which is how a stage 2 that is not open yet shows up.
    static long long value(const std::string& column, const std::string& table, const std::string& where)
    {
        auto rows = WXSqlite::getInstance()->selectData(column, table, where);
        return rows.empty() ? -1 : rows[0][column];
    }
    struct Rows {
        long long stage2, stageId, mission7, diamond;
        bool operator==(const Rows&) const = default;
    };
    static Rows rows()
    {
        return { value("id", "stage_normal", "id = 2"), value("stage_id", "user_parameter", "id = 1"),
            value("progress", "mission", "id = 7"), value("diamond", "user_parameter", "id = 1") };
    }
};

TEST_P(FirstClearWhole, AllRowsOrNone)
{
    const Refusal& refusal = GetParam();
    auto* common = Common::getInstance();
    common->mStageType = 1;
    common->mStageID = 1;
    // Checked to be above 0, since otherwise a paid and an unpaid clear would leave the same
    // diamonds.
    const int bonus = common->cellInt(common->getCSV("shop_kakin"), 0, 1);
    ASSERT_GT(bonus, 0);
    const Rows before = rows();
    ASSERT_EQ(before.stage2, -1) << "stage 2 is not open yet";
    if (*refusal.trigger) {
        ASSERT_TRUE(WXSqlite::getInstance()->runInTransaction("user_parameter",
            { std::string("CREATE TRIGGER refuse ") + refusal.trigger
                + " BEGIN SELECT RAISE(ABORT, 'refused'); END" }));
    }

    // This call has to return true even when just the diamond update is refused, so the bonus must
    // succeed or fail together with the unlock, before payFirstClearBonus is asked.
    const bool nothingNew = BattleResults::setNextStage();
    const bool bonusShown = BattleResults::payFirstClearBonus();
    if (!*refusal.trigger) {
        EXPECT_FALSE(nothingNew);
        EXPECT_TRUE(bonusShown);
        EXPECT_EQ(rows(), (Rows { 2, before.stageId + 1, before.mission7 + 1, before.diamond + bonus }));
    } else {
        EXPECT_TRUE(nothingNew) << "a refused first clear unlocks nothing";
        EXPECT_FALSE(bonusShown) << "no bonus shown that was not paid";
        EXPECT_EQ(rows(), before);
    }
}

// UPDATE ON user_parameter stops an update of whatever column, UPDATE OF diamond just one that
// sets the diamonds, so the bonus can be refused by itself.
INSTANTIATE_TEST_SUITE_P(Statements, FirstClearWhole,
    ::testing::Values(Refusal { "none", "" }, Refusal { "nextStage", "BEFORE INSERT ON stage_normal" },
        Refusal { "stageIdOrBonus", "BEFORE UPDATE ON user_parameter" },
        Refusal { "bonusOnly", "BEFORE UPDATE OF diamond ON user_parameter" },
        Refusal { "mission", "BEFORE UPDATE ON mission" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
