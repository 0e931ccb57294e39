/*
 * Decides what a kill drops, using plain numbers and table rows. The character roll stands alone;
 * coinAmount gives the sum that coinShares can split, and itemCandidates gives the list that
 * rollItem draws from.
 */
#include "battle/rules/DropRolls.h"

#include "engine/base/Seams.h"

#include <algorithm>
#include <cmath>
#include <map>

bool DropRolls::rollCharacter(float dropRate, int bonus, bool fever, int feverBonus)
{
    // r runs from 0.0 to 99.9 in steps of 0.1. The draw is made even when the rate is 0, which can
    // never exceed r.
    const double r = (engine::arc4random() % 1000u) * 0.1;
    double rate = dropRate;
    if (rate > 0) {
        rate += bonus;
        if (fever)
            rate += feverBonus;
    }
    return rate > r;
}

int DropRolls::coinAmount(int coinValue, int coinBonus, bool fever, int feverBonus, float damage, float maxHP)
{
    int value = static_cast<int>(coinValue * ((coinBonus + 100) * 0.01));
    if (fever)
        value = static_cast<int>(value * ((feverBonus + 100) * 0.01));
    const float share = maxHP > 0 ? damage / maxHP : 0.0f;
    // Rounded up after the bonuses were cut to whole coins: value 100 with bonus 50 is 150, and
    // half of maxHP in damage gives 75.
    const int amount = static_cast<int>(std::ceil(static_cast<float>(value) * share));
    return amount > 0 ? amount : 1;
}

std::vector<int> DropRolls::coinShares(int amount, int unit, int most)
{
    // A broken "coin" row must not divide by zero.
    unit = std::max(unit, 1);
    most = std::max(most, 1);
    int count = (amount + unit - 1) / unit;
    if (count > most) {
        count = most;
        // Too many coins means larger ones, rounded up so that `most` coins still cover the
        // amount: 10 in units of 3 with most 3 becomes 4, 4, 2.
        unit = (amount + count - 1) / count;
    }
    std::vector<int> shares;
    int left = amount;
    for (int i = 0; i < count; ++i) {
        // The larger unit can use up the amount early, leaving shares of 0: 10 with unit 1 and
        // most 6 gives five 2s and a 0.
        const int share = std::clamp(left, 0, unit);
        shares.push_back(share);
        left -= share;
    }
    return shares;
}

std::vector<DropRolls::ItemCandidate> DropRolls::itemCandidates(
    const Table& itemMaster, int stageType, int stageId, int (*toInt)(const std::string&))
{
    std::vector<ItemCandidate> candidates;
    if (stageType != 1 && stageType != 2)
        return candidates;
    const int stageColumn = stageType == 1 ? NormalStage : SpecialStage;
    const int rateColumn = stageType == 1 ? NormalRate : SpecialRate;
    for (const auto& row : itemMaster) {
        if (row.size() <= static_cast<std::size_t>(rateColumn))
            continue;
        if (toInt(row[stageColumn]) == stageId)
            candidates.push_back({ toInt(row[ItemId]), toInt(row[rateColumn]) });
    }
    return candidates;
}

int DropRolls::rollItem(const std::vector<ItemCandidate>& candidates, int bonus)
{
    if (candidates.empty())
        return 0;
    const auto& pick = candidates[engine::arc4random() % candidates.size()];
    const int rate = pick.rate + bonus;
    const uint32_t r = engine::arc4random() % 100u;
    // The signed cast keeps a negative rate negative in the comparison, so it drops nothing; a
    // rate of 100 or more always drops.
    return static_cast<int64_t>(r) < rate ? pick.id : 0;
}
