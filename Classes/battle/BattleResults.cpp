/*
 * Books what a finished battle earned or left behind as database rows. A story win goes through
 * setNextStage, which unlocks the next stage in one transaction and leaves a flag for
 * payFirstClearBonus to read afterwards. An arena battle hands its enemies' HP to
 * saveEnemyCharacterHPs, which stores it or goes on to setNextRound when nobody is left standing.
 * A PVP battle uses setPVPResult alone. The callers of updateRow do not look at its result, so a
 * failed write leaves the old row and the battle's end goes on.
 */
#include "battle/BattleResults.h"

#include "battle/rules/HitPoints.h"

#include "Common.h"
#include "UD.h"
#include "WXSqlite.h"
#include "Wallet.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// One UPDATE that must change a row: a failed write or a missing row is logged and reads false.
bool updateRow(const std::string& table, const std::string& set, const std::string& where)
{
    return WXSqlite::getInstance()->runInTransaction(table,
        { { "UPDATE " + table + " SET " + set + " WHERE " + where + ";", WXSqlite::Statement::Check::ChangesRow } });
}

// The stat `key` rounded up, as the arena stores it.
std::string roundedUp(const std::map<std::string, float>& stats, const char* key)
{
    // Part of a hit point must not be stored as 0: 0.2 becomes "1", so the enemy is still up in
    // the next battle. A missing key gives "0".
    auto found = stats.find(key);
    return std::to_string(static_cast<int>(std::ceil(found == stats.end() ? 0.0f : found->second)));
}

std::string idIs(int id)
{
    return "id = " + std::to_string(id);
}

// Whether the last first clear paid its bonus, for the drop box that shows it.
bool sBonusPaid = false;

// The first-clear diamonds of "shop_kakin"'s first row; -1 without the table.
int firstClearBonus()
{
    auto* common = Common::getInstance();
    const Common::Table shop = common->getCSV("shop_kakin");
    if (shop.empty()) {
        log("Battle results: \"shop_kakin\" has no row; no first-clear bonus");
        return -1;
    }
    return common->cellInt(shop, 0, 1);
}

} // namespace

// A clear is a first one when the next id is within the master and has no row yet. With stage 7
// cleared and 20 as the last id, row 8 is looked up; if it exists, this was a replay. An empty
// master and a failed transaction also return true, since neither unlocks a stage.
bool BattleResults::setNextStage()
{
    auto* common = Common::getInstance();
    const bool special = common->mStageType == 2;
    const Common::Table master = common->getCSV(special ? "spstage_master" : "stage_master");
    const std::string table = special ? "stage_special" : "stage_normal";
    bool nothingNew = true;
    // Reset up front, so a replay cannot report the bonus of an earlier clear.
    sBonusPaid = false;
    if (master.empty()) {
        log("Battle results: the stage master has no row; no stage is unlocked");
    } else {
        // The last row's id is taken as the highest, so the master has to stay sorted by id.
        const int last = common->cellInt(master, static_cast<int>(master.size()) - 1, 0);
        const int next = common->mStageID + 1;
        auto* db = WXSqlite::getInstance();
        if (common->mStageID < last && db->selectData("id", table, idIs(next)).empty()) {
            const std::string columns = special ? "id, progress, clear_flag" : "id, progress";
            const std::string values = std::to_string(next) + (special ? ", 0, 0" : ", 0");
            // The next stage, stage_id, mission 7 and the bonus land together or not at all.
            using Check = WXSqlite::Statement::Check;
            // The checks differ on purpose: a missing user_parameter row undoes the whole unlock,
            // while a missing mission row does not.
            std::vector<WXSqlite::Statement> statements {
                { "INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ")", Check::Runs },
                { "UPDATE user_parameter SET stage_id = stage_id + 1 WHERE id = 1", Check::ChangesRow },
                { "UPDATE mission SET progress = progress + 1 WHERE id = 7", Check::Runs },
            };
            // -1 adds no statement and the unlock goes ahead without a bonus. A bonus of 0 is
            // still written and counts as paid.
            const int bonus = firstClearBonus();
            if (bonus >= 0)
                statements.push_back(
                    { "UPDATE user_parameter SET " + Wallet::sqlAdd("diamond", bonus) + " WHERE id = 1",
                        Check::ChangesRow });
            // Belongs to the transaction because the return after a success skips the separate
            // clear_flag write at the end.
            if (special)
                statements.push_back(
                    { "UPDATE stage_special SET clear_flag = 1 WHERE " + idIs(common->mStageID), Check::ChangesRow });
            // Only a stage really unlocked counts.
            if (db->runInTransaction(table, statements)) {
                nothingNew = false;
                sBonusPaid = bonus >= 0;
                return nothingNew;
            }
            log("Battle results: the first clear of stage %d was not written", common->mStageID);
        }
    }
    // Reached on a replay, on the last stage and after a failed unlock: the special stage counts
    // as cleared all the same.
    if (special)
        updateRow("stage_special", "clear_flag = 1", idIs(common->mStageID));
    return nothingNew;
}

// Answers true once per first clear, as the flag drops with the first call. The diamonds are
// already in their row by then, hence the amount of 0.
bool BattleResults::payFirstClearBonus()
{
    if (!sBonusPaid)
        return false;
    sBonusPaid = false;
    // The header shows the new count.
    Common::getInstance()->changeDiamond(true, 0);
    return true;
}

std::string BattleResults::arenaEnemyTable()
{
    return Common::getInstance()->mArenaMode == 1 ? "arena_daily_enemy" : "arena_enemy";
}

void BattleResults::setNextRound()
{
    auto* common = Common::getInstance();
    const bool daily = common->mArenaMode == 1;
    // A stored day below 1 is read as 1, which gives "arenadaily_1".
    const std::string lineUpName
        = daily ? "arenadaily_" + std::to_string(std::max(1, UD::loadInt("DayOfWeekID"))) : "arena";
    const Common::Table lineUp = common->getCSV(lineUpName);
    if (lineUp.empty()) {
        log("Battle results: \"%s\" has no row; the round stays", lineUpName.c_str());
        return;
    }
    // On the last round only the counter stays; the enemies' HP rows below are written again, so
    // that round can be fought anew.
    const int last = common->cellInt(lineUp, static_cast<int>(lineUp.size()) - 1, 0);
    if (common->getCurrentArenaRound() < last)
        updateRow(daily ? "arena_daily" : "arena", "round = round + 1", "id = 1");

    const auto enemies = common->getCurrentArenaEnemyCharacters();
    const auto stats = common->getCurrentArenaEnemyCharactersFloat();
    for (std::size_t i = 0; i < enemies.size() && i < stats.size(); ++i) {
        // An HP that is missing or -1 is taken from the character's level table instead, where
        // level 12 is row 11. A level outside the table leaves that enemy's row as it was.
        auto found = stats[i].find("HP");
        float hp = found == stats[i].end() ? -1.0f : found->second;
        if (hp == -1.0f) {
            const int chara = enemies[i].count("charaID") ? enemies[i].at("charaID") : 0;
            const int level = enemies[i].count("charaLevel") ? enemies[i].at("charaLevel") : 0;
            const Common::Table levels = common->getCSV("chara/chara_" + std::to_string(chara));
            if (level < 1 || level > static_cast<int>(levels.size())) {
                log("Battle results: chara %d has no row for level %d; its HP row stays", chara, level);
                continue;
            }
            hp = common->cellFloat(levels, level - 1, 6);
        }
        // Both columns get the same value, so the enemy starts at full HP. Row ids count from 1:
        // enemy 0 is row 1.
        const std::string value = std::to_string(static_cast<int>(hp));
        updateRow(arenaEnemyTable(), "max_hp = " + value + ", current_hp = " + value, idIs(static_cast<int>(i) + 1));
    }
}

void BattleResults::setPVPResult(bool win)
{
    // The flag tells of the start of the battle now ending, and of no later one.
    const bool noPointTaken = UD::loadBool("PVPPointZeroFlag");
    if (win) {
        // A win takes back the loss booked at the start: 5 losses become 4, and 0 stays 0. It
        // brings 4 points, or 3 when the flag says that no point was taken.
        auto record = Common::getInstance()->getCurrentPVPRecord();
        const int lose = std::max(0, record["lose"] - 1);
        updateRow("arena_pvp",
            "point = point + " + std::to_string(noPointTaken ? 3 : 4)
                + ", win = win + 1, lose = " + std::to_string(lose),
            "id = 1");
    }
    // Cleared only after the result: a kill between leaves a flag the next battle's start sets
    // anew, never a win lost to the loss booked at the start.
    UD::saveBool("PVPPointZeroFlag", false);
}

void BattleResults::saveEnemyCharacterHPs(const EnemyHP& enemies)
{
    // The HP of a beaten line-up is not stored, because setNextRound fills the same rows for the
    // next one.
    if (!HitPoints::anyStanding(enemies)) {
        setNextRound();
        return;
    }
    for (const auto& [index, stats] : enemies) {
        const std::string hp[] = { roundedUp(stats, "maxHP"), roundedUp(stats, "currentHP") };
        updateRow(arenaEnemyTable(), "max_hp = " + hp[0] + ", current_hp = " + hp[1], idIs(index + 1));
    }
}
