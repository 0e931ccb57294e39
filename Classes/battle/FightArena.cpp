#include "battle/Fight.h"

#include "battle/EnemyDraw.h"

#include "ArenaTableColumns.h"
#include "Common.h"
#include "UD.h"
#include "WXSqlite.h"

std::vector<Fight::EnemyEntry> Fight::arenaLineUp()
{
    auto* common = Common::getInstance();
    const bool pvp = common->mArenaMode == 3;
    const std::vector<Common::IntMap> characters = common->getCurrentArenaEnemyCharacters();
    std::vector<Common::FloatMap> values;
    if (!pvp)
        values = common->getCurrentArenaEnemyCharactersFloat();

    mArenaFactors = { 1.0f, 1.0f, 1.0f, 1.0f };
    if (pvp) {
        const int opponent = common->mPVPEnemyNo == 1 ? UD::loadInt("PVPEnemy1LevelTotal")
            : common->mPVPEnemyNo == 2               ? UD::loadInt("PVPEnemy2LevelTotal")
                                                     : 0;
        int party = 0;
        for (auto& row : WXSqlite::getInstance()->selectData("level", "user_character", "deck_number > 0"))
            party += row["level"];
        const Common::Table handicap = common->getCSV("arenavs");
        std::vector<int> thresholds;
        for (int row = 0; row < static_cast<int>(handicap.size()); ++row)
            thresholds.push_back(common->cellInt(handicap, row, ArenaVs::Gap));
        const int row = EnemyDraw::gapRow(thresholds, opponent - party);
        if (row >= 0) {
            const int columns[] = { ArenaVs::HP, ArenaVs::Attack, ArenaVs::Defense, ArenaVs::Speed };
            for (std::size_t k = 0; k < mArenaFactors.size(); ++k)
                mArenaFactors[k] = static_cast<float>(1.0 * (common->cellInt(handicap, row, columns[k]) * 0.01));
        }
    }

    std::vector<EnemyEntry> lineUp;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const Common::IntMap& character = characters[i];
        auto read = [](const auto& map, const char* key, auto fallback) {
            auto it = map.find(key);
            return it == map.end() ? fallback : it->second;
        };
        EnemyEntry entry;
        entry.charaID = read(character, "charaID", 0);
        entry.level = read(character, "charaLevel", 0);
        entry.evolution = pvp ? read(character, "charaEvolutionCount", 0) : 0;
        if (!pvp && i < values.size()) {
            entry.hp = read(values[i], "HP", -1.0f);
            entry.attack = read(values[i], "attack", -1.0f);
            entry.defense = read(values[i], "defense", -1.0f);
            entry.speed = read(values[i], "speed", -1.0f);
        }
        lineUp.push_back(entry);
    }
    return lineUp;
}
