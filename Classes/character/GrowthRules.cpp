/*
 * Works out what a growth step costs, which skills result and which material it takes, from table
 * rows and counts passed in by the caller. It keeps nothing between calls and writes nothing;
 * storing the results is left to callers such as EvolutionLayer.
 */
#include "character/GrowthRules.h"

#include "character/CharaTableColumns.h"

namespace {

// A row too short for the column reads as 0, so a missing phase limit matches no count from 1 up.
int column(const std::vector<std::string>& row, int index)
{
    return index < static_cast<int>(row.size()) ? Common::getInstance()->stoi(row[index]) : 0;
}

} // namespace

int GrowthRules::synthesisPrice(const Common::Table& prices, int skills)
{
    Common* common = Common::getInstance();
    int price = 0;
    // The last matching row wins, so the rows must be in rising order of skills. Limits 0, 2, 4
    // with prices 100, 200, 300 give 200 for three skills.
    for (int row = 0; row < static_cast<int>(prices.size()); ++row)
        if (common->cellInt(prices, row, SynthesisPrice::Skills) <= skills)
            price = common->cellInt(prices, row, SynthesisPrice::Diamond);
    return price;
}

// Works on a copy, so the caller can compare its own map with the result. A new skill listed twice
// by the donor, as (8, 2) and (8, 2), ends at 3.
std::map<int, int> GrowthRules::mergedSkills(std::map<int, int> base, const std::vector<std::pair<int, int>>& donor)
{
    for (const auto& [skill, count] : donor) {
        auto held = base.find(skill);
        if (held != base.end())
            ++held->second;
        else
            base[skill] = count;
    }
    return base;
}

GrowthRules::Material GrowthRules::material(const std::vector<std::string>& masterRow, int count)
{
    namespace E = CharaMasterEvolution;
    // The phase is chosen by the count to be reached. With limits 2 and 5, a count of 1 falls in
    // the first phase, 2 in the second, and 5 in neither, which returns the default Material.
    const int reached = count + 1;
    Material material;
    if (reached <= column(masterRow, E::Phase1LastCount)) {
        material = {true, column(masterRow, E::Phase1Material), column(masterRow, E::Phase1MaterialNumber)};
    } else if (reached <= column(masterRow, E::Phase2LastCount)) {
        material = {true, column(masterRow, E::Phase2Material), column(masterRow, E::Phase2MaterialNumber)};
    }
    return material;
}
