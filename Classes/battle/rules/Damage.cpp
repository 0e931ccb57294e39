/*
 * Computes the parts of a hit as separate static steps that keep no state between calls; putting
 * them together is left to the caller. Base damage and the critical test consume random numbers,
 * while the attribute, chain and strength factors depend on their arguments alone. Percentages use
 * 100 as neutral.
 */
#include "battle/rules/Damage.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"

#include <algorithm>
#include <cmath>

int Damage::base(int attack, int defense, Scale scale)
{
    const double x = static_cast<double>(attack) / 4.4 - static_cast<double>(defense) / scale.defenseDivisor;
    const int n = static_cast<int>(std::round(x));
    const int value = scale.factor * std::max(n, 1);
    // The remainder becomes an int before 2 is subtracted, since unsigned arithmetic would wrap
    // below zero. Attack 440 against defense 100 in the live scene gives 2 x 90 = 180, so 178 to
    // 182.
    return value + static_cast<int>(engine::arc4random() % 5u) - 2;
}

int Damage::attributeCoefficient(
    const Table& attribute, int category, int targetAttribute, int (*toInt)(const std::string&))
{
    // WeakPercent is the highest column read, so this one size test covers the other three.
    if (category < 0 || static_cast<std::size_t>(category) >= attribute.size()
        || attribute[static_cast<std::size_t>(category)].size() <= WeakPercent) {
        engine::log("attribute: no full row %d, neutral coefficient", category);
        return 100;
    }
    const auto& row = attribute[static_cast<std::size_t>(category)];
    if (targetAttribute == toInt(row[StrongAgainst]))
        return toInt(row[StrongPercent]);
    if (targetAttribute == toInt(row[WeakAgainst]))
        return toInt(row[WeakPercent]);
    return 100;
}

int Damage::critical(int criticalRate, int criticalDamage, int rate6, int rate7, int damage)
{
    const uint32_t r = engine::arc4random() % 100u;
    // A critical rate of 20 with rate6 at 150 becomes 20 + 20 x 0.5 = 30, so draws 0 to 29 are
    // critical.
    const double rate = criticalRate + criticalRate * ((rate6 - 100) * 0.01);
    if (static_cast<double>(r) >= rate)
        return damage;
    const double percent = criticalDamage * 0.01;
    const double factor = percent + percent * ((rate7 - 100) * 0.01);
    return static_cast<int>(damage * factor);
}

int Damage::critical(std::map<std::string, int>& stats, std::map<int, int>& rates, int damage)
{
    // Absent keys are inserted as 0, which is why the maps are not const. A kind-6 rate of 0
    // cancels the whole critical rate.
    return critical(stats["criticalRate"], stats["criticalDamage"], rates[6], rates[7], damage);
}

float Damage::chainBonus(int panels)
{
    float bonus = 0;
    if (panels >= 1)
        bonus = 0.3f;
    if (panels >= 2)
        bonus += 0.3f;
    if (panels >= 3)
        bonus += 0.4f;
    for (int panel = 4; panel <= panels; ++panel)
        bonus += 0.1f;
    return bonus;
}

int Damage::strongCoefficient(int coefficient, int strong, int rate11, int weak, int rate10)
{
    if (coefficient <= 100)
        return coefficient;
    return coefficient + strong + (rate11 - 100) - weak - (rate10 - 100);
}
