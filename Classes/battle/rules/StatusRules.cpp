/*
 * Applies, counts down and clears the status effects and buffs of one combatant, changing the
 * caller's maps and lists through EffectState. inflict and applyBuff add turns and list the id
 * once; tick and reduceBuffTurns spend them and remove the id when they run out. Turn counts and
 * id lists have to change together, since the lists drive the icons. HP is never written here:
 * tick returns damage or healing for the caller to apply.
 */
#include "battle/rules/StatusRules.h"

#include "battle/rules/Damage.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"

#include <algorithm>
#include <cmath>

namespace {

int turnsOf(const std::map<int, int>& turns, int id)
{
    // Looking up with find leaves the map unchanged, so an id never carried reads as 0 turns
    // without gaining an entry.
    const auto it = turns.find(id);
    return it == turns.end() ? 0 : it->second;
}

float statOf(const std::map<std::string, float>& stats, const char* key)
{
    const auto it = stats.find(key);
    return it == stats.end() ? 0.0f : it->second;
}

void removeAll(std::vector<int>& ids, int id)
{
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

bool appendOnce(std::vector<int>& ids, int id)
{
    if (std::find(ids.begin(), ids.end(), id) != ids.end())
        return false;
    ids.push_back(id);
    return true;
}

// ceil(maxHP x percent / 100), the product taken in float as the tick does.
int percentOfMaxHP(const std::map<std::string, float>& hp, float percent)
{
    const float product = statOf(hp, "maxHP") * percent;
    // Rounded up, so a small positive share still counts: 5 percent of 250 is 12.5 and becomes 13.
    return static_cast<int>(std::ceil(static_cast<double>(product) * 0.01));
}

bool chanceHits(float percent)
{
    return static_cast<float>(engine::arc4random() % 100u) < percent;
}

} // namespace

StatusRules::Rates StatusRules::Rates::load(const std::function<float(int)>& rate)
{
    // The values fill the fields by position, so this order must follow the declaration order in
    // Rates.
    return { rate(3), rate(4), rate(5), rate(6), rate(11) };
}

int StatusRules::poisonHitDamage(const PoisonHit& hit)
{
    const int damage = Damage::base(static_cast<int>(hit.attack), static_cast<int>(hit.defense), Damage::OlderScene);
    int span = static_cast<int>(hit.highPercent - hit.lowPercent);
    if (span < 1) {
        // A "rate" table whose bounds leave no percent must not divide by zero.
        engine::log("rate: status-1 bounds %g to %g leave no percent", hit.lowPercent, hit.highPercent);
        span = 1;
    }
    // Bounds 10 and 30 give a span of 20 and percents 10 to 29. This draw comes after the one
    // inside Damage::base, so swapping them would change the results of a given random sequence.
    const int percent
        = static_cast<int>(engine::arc4random() % static_cast<uint32_t>(span)) + static_cast<int>(hit.lowPercent);
    return static_cast<int>(std::ceil(damage * (percent * 0.01)));
}

bool StatusRules::isSpared(int statusId, int resistance)
{
    if (statusId < 1 || statusId > 5 || resistance <= 100)
        return false;
    // Resistance 150 yields 1 to 150, of which 50 values lie above 100: the target is spared one
    // time in three.
    return engine::arc4random() % static_cast<uint32_t>(resistance) + 1 > 100;
}

bool StatusRules::inflict(EffectState& state, int statusId, int turns)
{
    state.statusTurns[statusId] = turnsOf(state.statusTurns, statusId) + turns;
    return appendOnce(state.statusIds, statusId);
}

void StatusRules::applyBuff(EffectState& state, int kind, int turns, int value)
{
    state.bdTurns[kind] = turnsOf(state.bdTurns, kind) + turns;
    appendOnce(state.bdIds, kind);
    // A new value replaces the old rate even while earlier turns remain. A value of -120 gives 0,
    // not -20.
    state.bdRates[kind] = std::max(100 + value, 0);
}

StatusRules::Tick StatusRules::tick(EffectState& state, int statusId, const Rates& rates, const PoisonHit* poisonHit)
{
    Tick result;
    const int turns = turnsOf(state.statusTurns, statusId);
    if (turns < 1)
        return result;
    // The turn is spent before the effect, yet the switch below still runs, so poison and
    // regeneration also act on the last turn.
    state.statusTurns[statusId] = turns - 1;
    result.ranOut = turns - 1 < 1;
    if (result.ranOut) {
        removeAll(state.statusIds, statusId);
        if (statusId == 2)
            state.speeds["currentSpeed"] = statOf(state.speeds, "speedOriginal");
    }
    switch (statusId) {
    case 1:
        result.damage = poisonHit ? poisonHitDamage(*poisonHit) : percentOfMaxHP(state.hp, rates.hpLossPercent);
        break;
    case 2:
        // Slowing happens only from the original speed, so repeated ticks do not compound: 50 at
        // 60 percent drops to about 30 and stays there. On the last turn the speed was just
        // restored and must not be lowered again.
        if (!result.ranOut && statOf(state.speeds, "currentSpeed") == statOf(state.speeds, "speedOriginal"))
            state.speeds["currentSpeed"]
                = static_cast<float>(rates.slowPercent * 0.01 * statOf(state.speeds, "currentSpeed"));
        break;
    case 10:
        result.heal = percentOfMaxHP(state.hp, rates.regenPercent);
        break;
    default:
        break;
    }
    return result;
}

bool StatusRules::isMovable(const std::map<int, int>& statusTurns, const Rates& rates)
{
    bool movable = true;
    // The turn test comes first, so a status that is not carried uses up no random draw.
    if (turnsOf(statusTurns, 2) > 0 && chanceHits(rates.slowSkipChance))
        movable = false;
    if (turnsOf(statusTurns, 3) > 0 && chanceHits(rates.stunSkipChance))
        movable = false;
    return movable;
}

void StatusRules::unset(EffectState& state, int statusId)
{
    if (turnsOf(state.statusTurns, statusId) > 0) {
        // With the turns at 0, a later tick returns early and so does not restore the speed after
        // status 2 either.
        state.statusTurns[statusId] = 0;
        removeAll(state.statusIds, statusId);
    }
}

void StatusRules::reduceBuffTurns(EffectState& state)
{
    // Walking the fixed kinds instead of bdIds lets removeAll shrink that list without disturbing
    // the loop.
    for (int kind = 1; kind <= 11; ++kind) {
        const int turns = turnsOf(state.bdTurns, kind);
        if (turns < 1)
            continue;
        state.bdTurns[kind] = turns - 1;
        if (turns - 1 < 1) {
            removeAll(state.bdIds, kind);
            state.bdRates[kind] = 100;
        }
    }
}

int StatusRules::nextIconIndex(int index, int count)
{
    // Three kinds cycle 0, 1, 2, 0. An index left beyond a shortened list also returns to 0, as
    // does an empty list.
    return index + 1 <= count - 1 ? index + 1 : 0;
}
