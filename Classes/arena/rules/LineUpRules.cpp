/*
 * Works out line-up places, HP and figures as plain functions over tables and rows, with no state
 * kept between calls. Bad input gives an empty list, false, 0 or -1 instead of an index outside a
 * table, so callers have to check for those results.
 */
#include "arena/rules/LineUpRules.h"

#include "arena/ArenaColumns.h"

#include "CharaMasterColumns.h"
#include "Common.h"
#include "CoreTableColumns.h"

#include <algorithm>

namespace {

using engine::Vec2;

// Row count - 1 holds the places for count enemies, so each row must have exactly as many entries
// as its position says.
const std::vector<Vec2> kEnemyPositions[LineUpRules::MAX_SIZE] = {
    {{0.5f, 0.68f}},
    {{0.3f, 0.68f}, {0.7f, 0.68f}},
    {{0.25f, 0.76f}, {0.75f, 0.76f}, {0.5f, 0.68f}},
    {{0.34f, 0.74f}, {0.66f, 0.74f}, {0.16f, 0.61f}, {0.84f, 0.61f}},
    {{0.25f, 0.76f}, {0.75f, 0.76f}, {0.5f, 0.68f}, {0.16f, 0.61f}, {0.84f, 0.61f}},
};

const std::vector<float> kPartyX[LineUpRules::MAX_SIZE] = {
    {0.5f},
    {0.403f, 0.597f},
    {0.306f, 0.5f, 0.694f},
    {0.209f, 0.403f, 0.597f, 0.791f},
    {0.112f, 0.306f, 0.5f, 0.694f, 0.888f},
};

bool fits(int count)
{
    return count >= 1 && count <= LineUpRules::MAX_SIZE;
}

} // namespace

std::vector<Vec2> LineUpRules::enemyPositions(int count)
{
    return fits(count) ? kEnemyPositions[count - 1] : std::vector<Vec2>{};
}

std::vector<float> LineUpRules::partyX(int count)
{
    return fits(count) ? kPartyX[count - 1] : std::vector<float>{};
}

bool LineUpRules::allDefeated(const std::vector<HpRow>& rows)
{
    if (rows.empty())
        return false;
    for (const HpRow& row : rows)
        if (row.current >= 1)
            return false;
    return true;
}

// Both values are compared separately: a stored 100 max and 80 current become 90 and 80 for a
// line-up HP of 90, with just maxChanged set, but 50 and 50 with both flags set for 50.
LineUpRules::Lowered LineUpRules::lowerTo(const HpRow& stored, int lineUpHp)
{
    Lowered lowered{stored};
    if (lineUpHp < stored.max) {
        lowered.row.max = lineUpHp;
        lowered.maxChanged = true;
    }
    if (lineUpHp < stored.current) {
        lowered.row.current = lineUpHp;
        lowered.currentChanged = true;
    }
    return lowered;
}

float LineUpRules::fillPercent(const HpRow& row)
{
    if (row.max <= 0 || row.current <= 0)
        return 0.f;
    // The cap keeps the bar at 100 when the current HP exceeds the maximum.
    return std::min(100.f, static_cast<float>(row.current) / static_cast<float>(row.max) * 100.f);
}

bool LineUpRules::entryHp(float value, const Table& levels, int level, int& hp)
{
    // The exact comparison works because -1 has an exact float form; any other value, even 0 or
    // another negative, is taken as the HP itself.
    if (value != -1.0f) {
        hp = static_cast<int>(value);
        return true;
    }
    if (level < 1 || level > static_cast<int>(levels.size()))
        return false;
    hp = static_cast<int>(Common::getInstance()->cellFloat(levels, level - 1, ArenaColumns::LevelHp));
    return true;
}

int LineUpRules::masterRow(const Table& master, int charaId)
{
    Common* common = Common::getInstance();
    for (int row = 0; row < static_cast<int>(master.size()); ++row)
        if (common->cellInt(master, row, ArenaColumns::CharaId) == charaId)
            return row;
    return -1;
}

std::string LineUpRules::animationId(const Table& master, int row, int evolutionCount)
{
    Common* common = Common::getInstance();
    if (evolutionCount >= 1) {
        // The phases are tried in rising order. With last counts 2 and 4, evolution 2 shows phase
        // 1, 3 shows phase 2, and 5 falls through to the base animation.
        if (common->cellInt(master, row, CharaMaster::Phase1LastEvolution) >= evolutionCount)
            return Common::cell(master, row, CharaMaster::Phase1SSId);
        if (common->cellInt(master, row, CharaMaster::Phase2LastEvolution) >= evolutionCount)
            return Common::cell(master, row, CharaMaster::Phase2SSId);
    }
    return Common::cell(master, row, ArenaColumns::CharaAnimation);
}

int LineUpRules::lastRound(const Table& rounds)
{
    if (rounds.empty())
        return 0;
    // Takes the last row, not the largest number, so the table has to be sorted by round.
    return Common::getInstance()->cellInt(rounds, static_cast<int>(rounds.size()) - 1, ArenaTable::Round);
}
