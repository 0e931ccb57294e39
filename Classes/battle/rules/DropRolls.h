#pragma once

#include <string>
#include <utility>
#include <vector>

// The rolls and sums behind a kill's drops: the character roll, the coin amount and its split
// into flying coins, and the boss wave's item roll.
class DropRolls {
public:
    DropRolls() = delete;

    using Table = std::vector<std::vector<std::string>>;

    // Columns of "item_master" that the item roll reads.
    static constexpr int ItemId = 0;
    static constexpr int NormalStage = 9;
    static constexpr int NormalRate = 10;
    static constexpr int SpecialStage = 11;
    static constexpr int SpecialRate = 12;

    struct ItemCandidate {
        int id = 0;
        int rate = 0;
    };

    // (% 1000) x 0.1 below the enemy's rate; the bonuses count only for a rate above 0.
    static bool rollCharacter(float dropRate, int bonus, bool fever, int feverBonus);
    // The enemy's coin value with the coin bonus (and super time's), scaled by the share of
    // "maxHP" the damage took; never below 1.
    static int coinAmount(int coinValue, int coinBonus, bool fever, int feverBonus, float damage, float maxHP);
    // What each flying coin credits: at most `most` coins of `unit` each, the last ones taking
    // only what is left, so the shares add up to the amount exactly.
    static std::vector<int> coinShares(int amount, int unit, int most);
    // The rows of the stage's type (1 normal, 2 special) that name the stage, in table order.
    static std::vector<ItemCandidate> itemCandidates(
        const Table& itemMaster, int stageType, int stageId, int (*toInt)(const std::string&));
    // One uniform pick, then % 100 below its rate plus the bonus; the item id, or 0 when
    // nothing drops. No draw at all without a candidate.
    static int rollItem(const std::vector<ItemCandidate>& candidates, int bonus);
};
