/*
 * Offers small services over the player database, the UD store and the url coder. Mission progress
 * and the character book are single database writes, and tutorial steps are UD counters that move
 * only one step at a time. The evolution state of an owned character is put together from two
 * database reads and the chara_master table, with anything not found counting as 0.
 */
#include "Common.h"

#include "CharaMasterColumns.h"
#include "UD.h"
#include "WXSqlite.h"

#include "engine/network/CurlTransfer.h"

namespace {

// Looks at the first row only. No rows and an absent column both give 0, so the caller cannot tell
// them from a stored 0.
int firstValue(const std::vector<WXSqlite::Row>& rows, const char* column)
{
    if (rows.empty())
        return 0;
    auto it = rows.front().find(column);
    return it == rows.front().end() ? 0 : it->second;
}

} // namespace

void Common::setMissionProgress(int missionId, int amount)
{
    // The addition happens inside the statement, so no earlier read is needed and a negative
    // amount lowers the progress.
    WXSqlite::getInstance()->updateData("mission", "progress = progress + " + std::to_string(amount),
                                        "id = " + std::to_string(missionId));
}

bool Common::recordOnBook(std::string charaMasterId)
{
    // The id comes from downloaded tables: only its number goes into the statement.
    return WXSqlite::getInstance()->insertData("character_book", "id",
                                               std::to_string(stoi(charaMasterId)));
}

// Moves on only when the stored value equals step, so repeated or out-of-order calls change
// nothing. With 3 stored, step 3 stores 4 and returns true; a second call with 3 returns false.
bool Common::advanceTutorial(const char* key, int step)
{
    if (UD::loadInt(key) != step)
        return false;
    UD::saveInt(key, step + 1);
    return true;
}

bool Common::updateTutorialID(int step) { return advanceTutorial("TutorialID", step); }
bool Common::updateTutorialIDType2(int step) { return advanceTutorial("TutorialIDType2", step); }
bool Common::updateTutorialIDType3(int step) { return advanceTutorial("TutorialIDType3", step); }
bool Common::updateTutorialIDType4(int step) { return advanceTutorial("TutorialIDType4", step); }
bool Common::updateTutorialIDType5(int step) { return advanceTutorial("TutorialIDType5", step); }
bool Common::updateTutorialIDType6(int step) { return advanceTutorial("TutorialIDType6", step); }
bool Common::updateTutorialIDType7(int step) { return advanceTutorial("TutorialIDType7", step); }
bool Common::updateTutorialIDType8(int step) { return advanceTutorial("TutorialIDType8", step); }

std::string Common::urlEncode(std::string text)
{
    return engine::CurlTransfer::escape(text);
}

std::string Common::urlDecode(std::string text)
{
    return engine::CurlTransfer::unescape(text);
}

Common::IntMap Common::getCharaEvolution(int userCharaId)
{
    auto* db = WXSqlite::getInstance();
    std::string owner = std::to_string(userCharaId);
    // A character without an evolution row gets count 0, which means not evolved yet.
    int count = firstValue(db->selectData("count", "character_evolution",
                                          "user_character_id = " + owner), "count");
    int charaId = firstValue(db->selectData("chara_id", "user_character", "id = " + owner),
                             "chara_id");
    return charaEvolutionOf(getCSV("chara_master"), charaId, count);
}

Common::IntMap Common::charaEvolutionOf(const Table& master, int charaId, int count)
{
    // Without a master row every column reads 0 (logged): phase 0, not evolvable.
    int row = charaId - 1;
    int last1 = cellInt(master, row, CharaMaster::Phase1LastEvolution);
    int last2 = cellInt(master, row, CharaMaster::Phase2LastEvolution);

    int phase = 0;
    int iconId = 0;
    int ssId = 0;
    // Phase 1 covers counts 1 to last1 and phase 2 those after it up to last2. With limits 3 and
    // 6, count 3 is phase 1, count 4 is phase 2, and 0 or 7 stay in phase 0 without icons.
    if (count >= 1) {
        if (count <= last1) {
            phase = 1;
            iconId = cellInt(master, row, CharaMaster::Phase1IconId);
            ssId = cellInt(master, row, CharaMaster::Phase1SSId);
        } else if (count <= last2) {
            phase = 2;
            iconId = cellInt(master, row, CharaMaster::Phase2IconId);
            ssId = cellInt(master, row, CharaMaster::Phase2SSId);
        }
    }
    // With limits 3 and 6, count 3 can still evolve because it is below last2, while count 6
    // cannot.
    bool evolvable = (count < 1 && last1 > 0) || (count >= 1 && count < last1)
        || (count >= 1 && count < last2);
    return {{"count", count}, {"phase", phase}, {"iconID", iconId}, {"SSID", ssId},
            {"evolvableFlag", evolvable ? 1 : 0}};
}
