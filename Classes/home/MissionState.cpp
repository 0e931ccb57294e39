/*
 * Joins the player's stored level and progress with the mission's own level table to find the next
 * reward. Each early return hands back the defaults for goal, reward and claimable, so a caller
 * can show the result without checking for failure.
 */
#include "home/MissionState.h"

#include "Common.h"
#include "WXSqlite.h"

#include "engine/base/Log.h"

namespace {

// "mission/mission_%d".
constexpr int kLevel = 0;
constexpr int kNeeded = 1;
constexpr int kDiamonds = 2;

} // namespace

MissionState MissionState::read(int missionId)
{
    Common* common = Common::getInstance();
    MissionState state;
    const std::string id = std::to_string(missionId);
    auto rows = WXSqlite::getInstance()->selectData("level, progress", "mission", "id = " + id);
    Common::Table levels = common->getCSV("mission/mission_" + id);
    if (rows.empty() || levels.empty()) {
        engine::log("mission %d: no progress row or no levels", missionId);
        return state;
    }
    state.progress = rows[0]["progress"];
    const int level = rows[0]["level"];
    // The last row is taken as the highest level, so the table must be in ascending order. With
    // levels 1 to 5, level 3 reads row index 2, while level 6 returns here with only the progress
    // filled in.
    const int highest = common->cellInt(levels, static_cast<int>(levels.size()) - 1, kLevel);
    if (highest < level)
        return state; // every level claimed
    // A level below 1 or past the table's rows has nothing to pay.
    if (level < 1 || level > static_cast<int>(levels.size())) {
        engine::log("mission %d: no row for level %d", missionId, level);
        return state;
    }
    state.needed = Common::cell(levels, level - 1, kNeeded);
    state.reward = Common::cell(levels, level - 1, kDiamonds);
    state.claimable = state.progress >= common->stoi(state.needed);
    return state;
}
