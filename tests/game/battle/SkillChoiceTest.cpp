// The computer's pick of an enemy's skill and the skills auto play may use, as plain rules.
#include "battle/rules/SkillChoice.h"

#include "RulesSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Entry = SkillChoice::Entry;
using Seals = SkillChoice::Seals;

// Entry fields run skill id, uses left, "needNum", physical, magic. The basic attack is skill 0
// and carries no uses, so rules that test the uses have to let it through by its id.
const Entry kBasic { 0, 0, 0, true, false };

TEST(SkillChoice, EnemyWithTwoUsableSkillsUsesEachOneTimeInFifteen)
{
    // Ids and list positions happen to agree in this list; the candidates are positions, as the
    // spent and sealed test below shows with other ids.
    const std::vector<int> candidates
        = SkillChoice::candidates({ kBasic, { 1, 2, 3, true, false }, { 2, 1, 3, false, true } }, Seals {});
    ASSERT_EQ(candidates, (std::vector<int> { 0, 1, 2 }));
    // Every percent draw; below 20 the second draw picks among the three.
    std::map<int, int> chosen;
    // 100 percent draws times 3 second draws give 300 equally likely outcomes. Percent draws 0 to
    // 19 reach the second draw, which is 60 outcomes, 20 for each candidate, and 20 * 15 = 300.
    int outcomes = 0;
    for (uint32_t r = 0; r < 100; ++r)
        for (uint32_t second = 0; second < 3; ++second) {
            // From 20 up the script holds a single draw, so a needless second draw fails the test.
            // The inner loop still runs three times for such an r, which keeps all the outcomes
            // equally weighted.
            ScriptedDraws draws(r > 19 ? std::vector<uint32_t> { r } : std::vector<uint32_t> { r, second });
            ++chosen[SkillChoice::pick(candidates)];
            // An empty script proves that the second draw was really taken below 20.
            EXPECT_EQ(draws.left(), 0u) << r;
            ++outcomes;
        }
    EXPECT_EQ(chosen[1] * 15, outcomes);
    EXPECT_EQ(chosen[2] * 15, outcomes);
    // The basic attack gets the 240 outcomes without a second draw plus its own 20 of the 60, so
    // 260.
    EXPECT_EQ(chosen[0], outcomes - chosen[1] - chosen[2]);
}

TEST(SkillChoice, PercentDrawAndPickAtTheirEdges)
{
    // With gaps between the values, a pick that returned the drawn index instead of the candidate
    // stored there would be noticed. Both draws are reduced by remainder: 120 counts as 20 and
    // keeps the basic attack, while 119 counts as 19 and goes on to 4 % 3 = 1, which is candidate
    // 3.
    const std::vector<int> candidates { 0, 3, 5 };
    const struct {
        std::vector<uint32_t> draws;
        int choice;
    } cases[] = {
        { { 20 }, 0 },
        { { 99 }, 0 },
        { { 120 }, 0 },
        { { 19, 1 }, 3 },
        { { 0, 2 }, 5 },
        { { 7, 3 }, 0 },
        { { 119, 4 }, 3 },
    };
    for (const auto& c : cases) {
        ScriptedDraws draws(c.draws);
        EXPECT_EQ(SkillChoice::pick(candidates), c.choice) << c.draws.front();
    }
}

TEST(SkillChoice, EnemyCandidatesLeaveOutSpentAndSealedSkills)
{
    const Entry physical { 1, 2, 3, true, false };
    const Entry magic { 2, 2, 3, false, true };
    // Skill 9 stands at position 3 and skill 3 at position 4, so a 3 in the expected lists means
    // this entry and not the spent one.
    const Entry both { 9, 2, 8, true, true };
    const Entry spent { 3, 0, 5, false, true };
    // A second entry with id 0 must not become a candidate again; the basic attack is in the
    // result once, at the front.
    const Entry basicAgain { 0, 0, 0, false, false };
    const std::vector<Entry> list { kBasic, physical, magic, both, spent, basicAgain };
    // A skill of both kinds drops out under either seal, so position 3 survives only in the row
    // without seals.
    const struct {
        Seals seals;
        std::vector<int> candidates;
    } cases[] = {
        { { false, false }, { 0, 1, 2, 3 } },
        { { true, false }, { 0, 2 } },
        { { false, true }, { 0, 1 } },
        { { true, true }, { 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SkillChoice::candidates(list, c.seals), c.candidates) << c.seals.physical << c.seals.magic;
    // Only the basic attack: it is always there.
    EXPECT_EQ(SkillChoice::candidates({ kBasic }, Seals { true, true }), (std::vector<int> { 0 }));
}

TEST(SkillChoice, PartyUsableNeedsCounterUsesAndNoSeal)
{
    // The counter has to reach "needNum", and reaching it exactly is enough: 3 against 3 passes, 2
    // against 3 does not.
    const struct {
        Entry entry;
        int counter;
        Seals seals;
        bool usable;
    } cases[] = {
        { { 1, 2, 3, true, false }, 3, {}, true },
        { { 1, 2, 3, true, false }, 2, {}, false }, // counter below "needNum"
        { { 1, 0, 3, true, false }, 9, {}, false }, // no use left
        { { 0, 0, 0, true, false }, 9, {}, false }, // the basic attack is no skill here
        { { 1, 2, 3, true, false }, 9, { true, false }, false }, { { 1, 2, 3, true, false }, 9, { false, true }, true },
        { { 2, 1, 3, false, true }, 9, { false, true }, false },
        { { 9, 1, 8, true, true }, 8, { false, true }, false }, // either seal blocks both kinds
        { { 9, 1, 8, true, true }, 8, { true, false }, false },
        { { 6, 1, 2, false, false }, 2, { true, true }, true }, // neither kind: never sealed
    };
    for (const auto& c : cases)
        EXPECT_EQ(SkillChoice::isUsable(c.entry, c.counter, c.seals), c.usable)
            << c.entry.skillId << " at " << c.counter << " seals " << c.seals.physical << c.seals.magic;
}

TEST(SkillChoice, AutoPlayTriesASkillBelowThirty)
{
    // The draw is taken modulo 100 and compared with 30, so 129 counts as 29 and tries a skill
    // while 130 counts as 30 and does not.
    const struct {
        uint32_t draw;
        bool tries;
    } cases[] = { { 0, true }, { 29, true }, { 30, false }, { 99, false }, { 129, true }, { 130, false } };
    for (const auto& c : cases) {
        ScriptedDraws draws({ c.draw });
        EXPECT_EQ(SkillChoice::triesSkill(), c.tries) << c.draw;
    }
}

TEST(SkillChoice, TheOlderWindowOffersTheBasicAttackAlwaysAndSkillsWithUsesUnsealed)
{
    // No counter is passed to this rule, which is why an entry needing 99 can still be selected.
    const struct {
        const char* name;
        Entry entry;
        Seals seals;
        bool selectable;
    } cases[] = {
        { "basic attack, both seals", kBasic, { true, true }, true },
        { "no counter needed", { 1, 1, 99, true, false }, {}, true },
        { "used up", { 1, 0, 0, true, false }, {}, false },
        { "physical, sealed", { 1, 3, 0, true, false }, { true, false }, false },
        { "physical, magic seal", { 1, 3, 0, true, false }, { false, true }, true },
        { "both kinds, magic seal", { 2, 3, 0, true, true }, { false, true }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SkillChoice::isSelectable(c.entry, c.seals), c.selectable) << c.name;
}

TEST(SkillChoice, EntriesReadTheListAndTheMastersPowerColumns)
{
    // Rows of "skill_master": skill 1 physical, skill 2 magic; skill 3 has no row.
    SkillChoice::Table master(2, std::vector<std::string>(17, "0"));
    // The row of a skill is found at its id minus one, so skill 1 reads row 0. Skill 3 would need
    // a third row and must come back without a power instead of reading past the table.
    master[0][SkillChoice::PhysicalColumn] = "150";
    master[1][SkillChoice::MagicColumn] = "80";
    const std::vector<std::map<std::string, std::string>> list {
        { { "skillID", "0" }, { "count", "∞" }, { "needNum", "0" } },
        { { "skillID", "1" }, { "count", "2" }, { "needNum", "3" } },
        { { "skillID", "2" }, { "count", "0" } },
        { { "skillID", "3" }, { "count", "1" }, { "needNum", "4" } },
    };
    const auto entries = SkillChoice::entries(list, master, tableInt);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].count, 0) << "the basic attack's uses read as no number";
    EXPECT_TRUE(entries[1].physical);
    EXPECT_FALSE(entries[1].magic);
    EXPECT_EQ(entries[1].needNum, 3);
    EXPECT_TRUE(entries[2].magic);
    EXPECT_EQ(entries[2].needNum, 0) << "an entry without the key";
    EXPECT_FALSE(entries[3].physical || entries[3].magic) << "no row, no power";
    // Key 8 with a value above zero seals the physical skills; the 0 under key 9 leaves magic
    // open.
    const Seals seals = SkillChoice::seals({ { 8, 1 }, { 9, 0 } });
    EXPECT_TRUE(seals.physical);
    EXPECT_FALSE(seals.magic);
}

} // namespace
