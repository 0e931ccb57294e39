// Status ticks, lost turns, resistances and buffs/debuffs of one combatant, as plain rules.
#include "battle/rules/StatusRules.h"

#include "RulesSupport.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace {

// One enemy's maps as a line-up leaves them.
struct Combatant {
    std::map<int, int> statusTurns;
    std::vector<int> statusIds;
    std::map<int, int> bdTurns;
    std::map<int, int> bdRates;
    std::vector<int> bdIds;
    std::map<std::string, float> speeds { { "speedOriginal", 4.0f }, { "currentSpeed", 4.0f } };
    std::map<std::string, float> hp { { "maxHP", 250.0f }, { "currentHP", 250.0f } };
    // The rules change the maps above through this member, and the tests then read those maps
    // directly. A copied Combatant would carry a state still tied to the maps of the one it was
    // copied from, so build a new one for each case.
    StatusRules::EffectState state { statusTurns, statusIds, bdTurns, bdRates, bdIds, speeds, hp };

    Combatant()
    {
        // 100 percent is the neutral rate of a buff kind, and the value a kind returns to when its
        // turns run out.
        for (int kind = 1; kind <= 11; ++kind)
            bdRates[kind] = 100;
    }
};

StatusRules::Rates rates()
{
    // Column 2 of "rate" as the sample set holds it.
    const std::map<int, float> table { { 3, 5.0f }, { 4, 150.0f }, { 5, 30.0f }, { 6, 60.0f }, { 11, 4.0f } };
    // at() throws for an id outside the table, so loading may ask for these five rows only; a rule
    // that needs another rate has to add its row here.
    return StatusRules::Rates::load([&](int id) { return table.at(id); });
}

TEST(StatusRules, PoisonCostsItsShareEveryTickTheLastOneIncluded)
{
    Combatant enemy;
    // True means the status is newly carried; adding turns to a carried one returns false.
    EXPECT_TRUE(StatusRules::inflict(enemy.state, 1, 3));
    for (int tick = 1; tick <= 3; ++tick) {
        // The share is 5 percent of the maximum of 250 HP, so 12.5, rounded up.
        const auto result = StatusRules::tick(enemy.state, 1, rates());
        EXPECT_EQ(result.damage, 13) << "tick " << tick; // ceil(12.5)
        EXPECT_EQ(result.ranOut, tick == 3);
        EXPECT_EQ(enemy.statusIds.empty(), tick == 3);
    }
    // Run out: no more ticks.
    const auto after = StatusRules::tick(enemy.state, 1, rates());
    // The end is reported by one tick only. A later tick for a status no longer carried does
    // nothing, so a caller acting on ranOut acts once.
    EXPECT_EQ(after.damage, 0);
    EXPECT_FALSE(after.ranOut);
}

TEST(StatusRules, OlderScenePoisonHurtsLikeTheInflictersHit)
{
    // 120.7 against 58 is cut to 120 against 58: 248 to 252; the percent is 10 to 19.
    const StatusRules::PoisonHit hit { 120.7f, 58.0f, 10.0f, 20.0f };
    const struct {
        uint32_t damageDraw;
        uint32_t percentDraw;
        int damage;
    } cases[] = { { 2, 0, 25 }, { 2, 9, 48 }, { 0, 10, 25 }, { 4, 9, 48 } };
    for (const auto& c : cases) {
        Combatant enemy;
        StatusRules::inflict(enemy.state, 1, 1);
        ScriptedDraws draws({ c.damageDraw, c.percentDraw });
        // Passing the hit replaces the share of the maximum HP, which would have cost 13 here.
        const auto result = StatusRules::tick(enemy.state, 1, rates(), &hit);
        EXPECT_EQ(result.damage, c.damage) << c.damageDraw << ", " << c.percentDraw;
        EXPECT_TRUE(result.ranOut);
    }
    // Bounds that leave no percent log and keep the lower one instead of dividing by zero.
    engine::LogCapture capture;
    // The bounds 10 and 10.5 span less than one whole percent, so 250 is taken at the lower bound
    // of 10 percent, which is 25.
    ScriptedDraws draws({ 2, 7 });
    EXPECT_EQ(StatusRules::poisonHitDamage({ 120.0f, 58.0f, 10.0f, 10.5f }), 25);
    EXPECT_TRUE(capture.contains("leave no percent"));
}

TEST(StatusRules, RegenerationHealsItsShare)
{
    Combatant enemy;
    StatusRules::inflict(enemy.state, 10, 1);
    const auto result = StatusRules::tick(enemy.state, 10, rates());
    // 4 percent of the maximum of 250; the full current HP does not reduce the amount reported.
    EXPECT_EQ(result.heal, 10);
    EXPECT_EQ(result.damage, 0);
    EXPECT_TRUE(result.ranOut);
}

TEST(StatusRules, SlowChangesTheSpeedOnceAndGivesItBackWhenItEnds)
{
    Combatant enemy;
    StatusRules::inflict(enemy.state, 2, 3);
    // Speed is changed by the first tick and not by inflict: 4.0 at 150 percent is 6.0, and the
    // turns fall from 3 to 2.
    StatusRules::tick(enemy.state, 2, rates()); // the infliction's own tick
    EXPECT_FLOAT_EQ(enemy.speeds["currentSpeed"], 6.0f);
    EXPECT_EQ(enemy.statusTurns[2], 2);
    // Inflicted again while carried: the turns add up, the speed is not multiplied again.
    EXPECT_FALSE(StatusRules::inflict(enemy.state, 2, 1));
    StatusRules::tick(enemy.state, 2, rates());
    EXPECT_FLOAT_EQ(enemy.speeds["currentSpeed"], 6.0f);
    EXPECT_EQ(enemy.statusTurns[2], 2);
    StatusRules::tick(enemy.state, 2, rates());
    // The tick that uses up the last turn puts the original speed back and removes the icon's id.
    const auto last = StatusRules::tick(enemy.state, 2, rates());
    EXPECT_TRUE(last.ranOut);
    EXPECT_FLOAT_EQ(enemy.speeds["currentSpeed"], 4.0f);
    EXPECT_TRUE(enemy.statusIds.empty());

    // One turn runs out on the infliction's tick: the icon comes and goes, the speed stays.
    Combatant brief;
    EXPECT_TRUE(StatusRules::inflict(brief.state, 2, 1));
    EXPECT_TRUE(StatusRules::tick(brief.state, 2, rates()).ranOut);
    EXPECT_FLOAT_EQ(brief.speeds["currentSpeed"], 4.0f);
}

TEST(StatusRules, LostTurnsDrawOncePerCarriedStatus)
{
    // Status 2 draws against the slow chance and status 3 against the stun chance. A draw below
    // the chance loses the turn: 29 against 30 does, 30 does not. A status at 0 turns is not
    // carried and draws nothing, while a chance of 0 still uses up a draw.
    const struct {
        std::map<int, int> turns;
        float slowChance;
        float stunChance;
        std::vector<uint32_t> draws;
        bool movable;
    } cases[] = {
        { {}, 100, 100, {}, true },
        { { { 2, 1 }, { 3, 1 } }, 0, 0, { 0, 0 }, true },
        { { { 2, 1 } }, 100, 0, { 99 }, false },
        { { { 2, 1 } }, 30, 0, { 29 }, false },
        { { { 2, 1 } }, 30, 0, { 30 }, true },
        { { { 3, 2 } }, 0, 60, { 59 }, false },
        { { { 2, 1 }, { 3, 1 } }, 30, 60, { 10, 99 }, false }, // both drawn even when the first costs the turn
        { { { 2, 0 }, { 3, 0 } }, 100, 100, {}, true },
    };
    for (const auto& c : cases) {
        StatusRules::Rates chances;
        chances.slowSkipChance = c.slowChance;
        chances.stunSkipChance = c.stunChance;
        ScriptedDraws draws(c.draws);
        EXPECT_EQ(StatusRules::isMovable(c.turns, chances), c.movable) << c.slowChance << " / " << c.stunChance;
        // Leftover draws would mean that a carried status was skipped.
        EXPECT_EQ(draws.left(), 0u);
    }
}

TEST(StatusRules, ResistanceSparesOnlyTheFirstFiveStatuses)
{
    // The draw runs from 0 to the resistance minus one, and 100 or more spares the combatant. At
    // 200 that is 100 of 200 draws, at 300 it is 200 of 300. Ids 6 and 10 lie outside the first
    // five and are never drawn for, whatever the resistance.
    const struct {
        int id;
        int resistance;
        std::vector<uint32_t> draws;
        bool spared;
    } cases[] = {
        { 1, 100, {}, false }, // the default never spares, and draws nothing
        { 1, 200, { 99 }, false },
        { 1, 200, { 100 }, true }, // half of the draws 0-199
        { 5, 300, { 99 }, false },
        { 5, 300, { 100 }, true }, // two thirds of 0-299
        { 3, 300, { 299 }, true },
        { 6, 300, {}, false },
        { 10, 1000, {}, false },
    };
    for (const auto& c : cases) {
        ScriptedDraws draws(c.draws);
        EXPECT_EQ(StatusRules::isSpared(c.id, c.resistance), c.spared) << c.id << " at " << c.resistance;
        EXPECT_EQ(draws.left(), 0u);
    }
}

TEST(StatusRules, UnsetClearsOnlyWhatIsCarried)
{
    Combatant enemy;
    StatusRules::inflict(enemy.state, 5, 2);
    StatusRules::inflict(enemy.state, 3, 2);
    StatusRules::inflict(enemy.state, 2, 2);
    // This tick applies the slow and brings the speed to 6.0, so that the last check can tell
    // whether unset touches it.
    StatusRules::tick(enemy.state, 2, rates());
    StatusRules::unset(enemy.state, 3);
    EXPECT_EQ(enemy.statusTurns[3], 0);
    EXPECT_EQ(enemy.statusIds, (std::vector<int> { 5, 2 }));
    // Repeating the call for a status already gone must leave the other ids alone.
    StatusRules::unset(enemy.state, 3);
    StatusRules::unset(enemy.state, 2);
    EXPECT_EQ(enemy.statusIds, (std::vector<int> { 5 }));
    EXPECT_FLOAT_EQ(enemy.speeds["currentSpeed"], 6.0f); // unset leaves the speed
}

TEST(StatusRules, BuffRatesAreReplacedAndTurnsAddUp)
{
    Combatant enemy;
    // Arguments after the state are the kind, the turns and the change in percent, counted from
    // 100.
    StatusRules::applyBuff(enemy.state, 1, 2, 30);
    EXPECT_EQ(enemy.bdRates[1], 130);
    // The new change starts from 100 again, giving 50 and not 130 - 50 = 80, while the turns add
    // up to 2 + 1 = 3.
    StatusRules::applyBuff(enemy.state, 1, 1, -50);
    EXPECT_EQ(enemy.bdRates[1], 50);
    EXPECT_EQ(enemy.bdTurns[1], 3);
    StatusRules::applyBuff(enemy.state, 7, 2, -150);
    // 100 - 150 would be -50; the rate stops at zero.
    EXPECT_EQ(enemy.bdRates[7], 0);
    EXPECT_EQ(enemy.bdIds, (std::vector<int> { 1, 7 }));

    // Two reductions finish kind 7, which had two turns, and leave kind 1 with one of its three.
    // Its rate must hold until that last turn is gone.
    StatusRules::reduceBuffTurns(enemy.state);
    StatusRules::reduceBuffTurns(enemy.state);
    EXPECT_EQ(enemy.bdIds, (std::vector<int> { 1 }));
    EXPECT_EQ(enemy.bdRates[7], 100);
    EXPECT_EQ(enemy.bdRates[1], 50);
    StatusRules::reduceBuffTurns(enemy.state);
    EXPECT_TRUE(enemy.bdIds.empty());
    EXPECT_EQ(enemy.bdRates[1], 100);
    EXPECT_EQ(enemy.bdTurns[1], 0);
}

TEST(StatusRules, IconCycleStepsThroughTheKindsAndWraps)
{
    // An index beyond the count, such as 5 of 2, also lands on 0, so the cycle recovers when the
    // list has become shorter.
    const struct {
        int index;
        int count;
        int next;
    } cases[] = { { 0, 3, 1 }, { 1, 3, 2 }, { 2, 3, 0 }, { 0, 1, 0 }, { 5, 2, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(StatusRules::nextIconIndex(c.index, c.count), c.next) << c.index << " of " << c.count;
}

} // namespace
