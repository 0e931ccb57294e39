#pragma once

#include <map>
#include <string>
#include <vector>

// The numbers of one hit: base damage, attribute coefficient and the critical test. Both
// battle scenes use them; every draw goes through engine::arc4random.
class Damage {
public:
    Damage() = delete;

    using Table = std::vector<std::vector<std::string>>;

    // Columns of the table "attribute" (row n belongs to attribute n, 0 = no attribute).
    static constexpr int StrongAgainst = 2;
    static constexpr int StrongPercent = 3;
    static constexpr int WeakAgainst = 4;
    static constexpr int WeakPercent = 5;

    // The two scenes' base formulas: factor x max(round(attack / 4.4 - defense / divisor), 1).
    struct Scale {
        double defenseDivisor;
        int factor;
    };
    static constexpr Scale LiveScene { 10.0, 2 };
    static constexpr Scale OlderScene { 29.0, 10 };

    // The scaled base, then -2..+2 by one draw of % 5.
    static int base(int attack, int defense, Scale scale = LiveScene);
    // Percent of attribute row `category` against a target of `targetAttribute`; the strong
    // column is tested first. A missing or short row logs and stays neutral (100).
    static int attributeCoefficient(
        const Table& attribute, int category, int targetAttribute, int (*toInt)(const std::string&));
    // One draw of % 100 on every call; below the rate scaled by the kind-6 percent the damage
    // is multiplied by the critical percent scaled by the kind-7 percent, the fraction cut.
    static int critical(int criticalRate, int criticalDamage, int rate6, int rate7, int damage);
    // The same with the attacker's "criticalRate" and "criticalDamage" and its kinds 6 and 7.
    static int critical(std::map<std::string, int>& stats, std::map<int, int>& rates, int damage);
    // The factor on a party member's basic attack for the panels of its colour erased: 0.3 for
    // the first, 0.3 for the second, 0.4 for the third, 0.1 for each further one; 0 for none.
    static float chainBonus(int panels);
    // A coefficient above 100 moves by the attacker's strength and against the target's
    // weakness, each with its buff/debuff percent (kinds 11 and 10); others stay as they are.
    static int strongCoefficient(int coefficient, int strong, int rate11, int weak, int rate10);
};
