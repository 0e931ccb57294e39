#pragma once

#include "TextFormat.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The process-wide game services: the state that outlives a screen, the CSV tables, texts and
// rates, currencies, missions, tutorial counters, the user id and the shared arena data.
class Common {
public:
    // A CSV table: rows in file order, fields in column order.
    using Table = std::vector<std::vector<std::string>>;
    using IntMap = std::map<std::string, int>;
    using FloatMap = std::map<std::string, float>;

    static Common* getInstance();
    static Common* mCommon;

    void initialize();

    // --- start-up values (Common.cpp) ---
    void setEffectCutFlag();
    void setCoinLimit();
    void setFeverDurationAndStandBy();
    void setFeverCharaAndCoinDropRate();
    void setTapDamageRate();
    void setCoinDropRate();
    void setCharaDropRate();
    void setItemDropRate();
    // The amounts of an upgrade table's rows up to the bought level, as the setters add them.
    int upgradeAmountUpTo(const Table& upgrades, int level);

    // --- tables, texts and rates (CommonTables.cpp) ---
    int stoi(std::string text);
    float stof(std::string text);
    // Parsed once per table and kept until dropTables(), a change of writable folder or of the
    // file itself.
    Table getCSV(std::string name);
    // Forgets the kept tables: the resource set on disk changed (an update unpacked or removed).
    void dropTables();
    std::vector<std::string> split(std::string text, std::string delimiter);
    std::string getText(int id);
    std::string replaceLinefeed(std::string text);
    float getRate(int id);
    std::vector<std::string> plusStringToVector(std::string text);
    // The one checked access to a table's field: a missing row or column is logged and reads
    // as the empty text (so 0 through stoi / stof).
    static std::string cell(const Table& rows, int row, int column);
    int cellInt(const Table& rows, int row, int column);
    float cellFloat(const Table& rows, int row, int column);
    // Text `id` filled as a printf format; a downloaded text whose conversions don't match
    // the values shows as plain text.
    std::string formatText(int id, const std::vector<TextFormat::Arg>& args);

    // --- currencies (CommonCurrency.cpp) ---
    void changeCoin(bool add, int amount);
    void changeDiamond(bool add, int amount);
    void changeCrystal(bool add, int amount);

    // --- missions, book, tutorials, speed-up, user id, URLs, evolution (CommonServices.cpp,
    // CommonUserId.cpp) ---
    void setMissionProgress(int missionId, int amount);
    bool recordOnBook(std::string charaMasterId);
    bool updateTutorialID(int step);
    bool updateTutorialIDType2(int step);
    bool updateTutorialIDType3(int step);
    bool updateTutorialIDType4(int step);
    bool updateTutorialIDType5(int step);
    bool updateTutorialIDType6(int step);
    bool updateTutorialIDType7(int step);
    bool updateTutorialIDType8(int step);
    void startFever();
    void stopFever();
    std::string getUUID();
    void setUUID();
    std::string urlEncode(std::string text);
    std::string urlDecode(std::string text);
    // "count", "phase", "iconID", "SSID", "evolvableFlag".
    IntMap getCharaEvolution(int userCharaId);

    // --- arena data (CommonArena.cpp) ---
    int getCurrentArenaRound();
    IntMap getCurrentPVPRecord();
    std::vector<IntMap> getCurrentArenaEnemyCharacters();
    std::vector<FloatMap> getCurrentArenaEnemyCharactersFloat();

    // --- ranking cache (CommonRanking.cpp) ---
    enum class RankingResult { Received, Empty, Failed };
    // Downloads the ranking of arena kind arenaMode (1 daily, 2 weekly, 3 PVP) and writes it to
    // the settings store, then calls callback once: Received after every key is written, Empty
    // for an empty body (nothing written), Failed when no answer came, an error status or a
    // body that is no ranking answer, or the server refused the player (nothing written, the
    // alert raised). Another kind sends nothing and never calls.
    void receiveRankingData(std::function<void(RankingResult)> callback, int arenaMode);
    // A player name as stored and shown: bytes below 0x20 and 0x7F dropped, then cut to at most
    // maxBytes without splitting a UTF-8 character.
    static std::string cleanName(const std::string& name, std::size_t maxBytes = std::string::npos);

    // --- sorted character lists (CommonSort.cpp) ---
    // One entry of a sort: the record's place in the query result and the value sorted on.
    struct sortData {
        int32_t index;
        int32_t key;
    };
    // By key, ties by index ascending in both directions.
    static bool sortAsc(const sortData& a, const sortData& b);
    static bool sortDesc(const sortData& a, const sortData& b);
    // The owned characters ("id", "chara_id", "level", "deck_number") kept by the attribute
    // filter "SortAttribute" and ordered by the key "SortID" (0-10); read afresh every call.
    std::vector<IntMap> getSortedUserCharaRecords();
    // The evolution count of every owned character that has one, by user_character id: one
    // query for a whole list.
    std::map<int, int> getCharaEvolutionCounts();
    // getCharaEvolution for a character of kind charaId evolved count times, from "chara_master"
    // as read (CommonServices.cpp).
    IntMap charaEvolutionOf(const Table& master, int charaId, int count);

    // --- party battle data (built by the battle's party code) ---
    void setUserCharaStatuses();

    int32_t mStageType = 0;
    int32_t mStageID = 0;
    bool mFeverFlag = false;
    int32_t mCoinLimit = 0;
    int32_t mFeverDuration = 0;
    int32_t mFeverStandBy = 0;
    int32_t mFeverCharaDropRate = 0;
    int32_t mFeverCoinDropRate = 0;
    int32_t mTapDamageRate = 0;
    int32_t mCoinDropRate = 0;
    int32_t mCharaDropRate = 0;
    int32_t mItemDropRate = 0;
    float mAutoBattleSeconds = 0.f;
    bool mEffectCutFlag = false;
    int32_t mArenaMode = 2;
    int32_t mPVPEnemyNo = 1;

    // The party's battle data, keyed by party slot (leader 0, then deck order).
    std::map<int, IntMap> mUserCharaStatuses;
    std::map<int, FloatMap> mUserCharaBattleStatuses;
    std::map<int, FloatMap> mUserCharaSpeeds;
    std::map<int, std::vector<std::map<std::string, std::string>>> mUserCharaSkills;
    std::map<int, std::map<int, int>> mUserCharaSkillStatus;
    std::map<int, int> mUserCharaStatus1Source;
    std::map<int, int> mUserCharaStatus4Source;
    std::map<int, std::map<int, int>> mUserCharaSkillBDTurns;
    std::map<int, std::map<int, int>> mUserCharaSkillBDRates;
    std::map<int, std::map<int, int>> mUserCharaStatusResistances;
    std::map<int, int> mUserCharaSkillIndex;

private:
    Common() = default;

    // The summed amounts of shop item `item`'s upgrade table up to the bought level.
    int upgradeBonus(int item, int level);
    // The bought level of shop item `item` (0 without a row).
    int shopItemLevel(int item);
    int defaultValue(int row);
    bool advanceTutorial(const char* key, int step);
    void refreshLabels(const char* currency, int value, bool whiteText);
    std::vector<int> currentArenaRows(Table& table);
};
