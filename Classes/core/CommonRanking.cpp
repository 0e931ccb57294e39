/*
 * Fetches an arena board and stores its values under UD keys, then reports one result to the
 * caller. The boards of modes 1 and 2 share a record type and mode 3 has its own, but the path is
 * the same: a null record ends as Empty, a refused status or failed request as Failed, and
 * otherwise the values are written before Received is reported. Numbers arrive as text and go
 * through Common::stoi, so unreadable text is stored as 0. Player names are decoded and cleaned on
 * the way.
 */
#include "Common.h"

#include "NativeBridge.h"
#include "UD.h"

#include "arena/HttpHandler.h"
#include "arena/RankingData.h"
#include "arena/RankingDataPVP.h"

#include <string>

namespace {

using Result = Common::RankingResult;

// The key suffix of each kind: "RankingNowDaily", "RankingNow", "RankingNowPVP" ...
const char* kindSuffix(int arenaMode)
{
    // Mode 2, like any value other than 1 and 3, gets the empty suffix, so its keys are the bare
    // names.
    return arenaMode == 1 ? "Daily" : arenaMode == 3 ? "PVP" : "";
}

void saveInt(const std::string& key, const std::string& value)
{
    UD::saveInt(key.c_str(), Common::getInstance()->stoi(value));
}

std::string decodedName(const std::string& encoded)
{
    // Decoding comes first, so control characters that were sent in escaped form are stripped as
    // well.
    return Common::cleanName(Common::getInstance()->urlDecode(encoded));
}

// A refused answer raises its alert; true when the record may be stored.
bool accepted(const std::string& status)
{
    if (Common::getInstance()->stoi(status) != 1)
        return true;
    NativeBridge::showAlert("エラー", "不正があったためデータを取得出来ません。端末時刻を正しく設定し直してください。", "OK");
    return false;
}

// The steps every board shares: ranks and the day id, then the top three.
template <class Record>
void saveRanks(const Record& record, int arenaMode)
{
    std::string suffix = kindSuffix(arenaMode);
    saveInt("RankingNow" + suffix, record.mNowRank);
    saveInt("RankingOld" + suffix, record.mOldRank);
    // This key has no suffix: the boards share one day id, and the last answer stored wins.
    saveInt("DayOfWeekID", record.mWeek);
}

template <class Record>
void saveTopRanking(const Record& record, int arenaMode)
{
    std::string suffix = kindSuffix(arenaMode);
    // Keys count from 1 and the vector from 0. With two entries only Top1 and Top2 are written,
    // and Top3 keeps its stored value.
    for (std::size_t n = 1; n <= 3 && n <= record.mTopRanking.size(); ++n)
        saveInt("RankingTop" + std::to_string(n) + "Round" + suffix, record.mTopRanking[n - 1].mCount);
}

void saveMembers(const std::string& prefix, const std::array<RankingMember, 5>& charas, int count)
{
    // count must not exceed the 5 slots of the array. Prefix "PVPEnemy1" and j = 2 give
    // "PVPEnemy1Chara2Level".
    for (int j = 1; j <= count; ++j) {
        std::string member = prefix + "Chara" + std::to_string(j);
        saveInt(member + "ID", charas[j - 1].mId);
        saveInt(member + "Level", charas[j - 1].mLevel);
        saveInt(member + "EvolutionCount", charas[j - 1].mEvolutionCount);
    }
}

void saveEnemy(int n, const EnemyPVP& enemy)
{
    std::string prefix = "PVPEnemy" + std::to_string(n);
    saveInt(prefix + "Rank", enemy.mRank);
    UD::saveString((prefix + "UserName").c_str(), decodedName(enemy.mUserName));
    saveInt(prefix + "Win", enemy.mWin);
    saveInt(prefix + "Lose", enemy.mLost);
    UD::saveString((prefix + "UserID").c_str(), enemy.mUserID);
    saveInt(prefix + "LevelTotal", enemy.mLevelTotal);
    saveMembers(prefix, enemy.mCharas, 5);
}

void saveTopList(const std::vector<RankingPVP>& ranking)
{
    // Fills the places past the end of the answer, so all ten are rewritten and a shorter list
    // leaves no old entries behind.
    const RankingPVP absent{"0", "0", "", "0", "0", "", "0", {}};
    for (std::size_t i = 0; i < 10; ++i) {
        std::string prefix = "PVPRanking" + std::to_string(i);
        const RankingPVP& entry = i < ranking.size() ? ranking[i] : absent;
        saveInt(prefix + "NowRank", entry.mNowRank);
        saveInt(prefix + "NowPoint", entry.mNowCnt);
        UD::saveString((prefix + "UserName").c_str(),
                       i < ranking.size() ? decodedName(entry.mUserName) : Common::getInstance()->getText(124));
        // The entry is const, and may be the shared absent one, so blanks are filled in on a copy.
        std::array<RankingMember, 5> members = entry.mCharas;
        for (auto& member : members)
            for (std::string* value : {&member.mId, &member.mLevel, &member.mEvolutionCount})
                if (value->empty())
                    *value = "0";
        // Four members are stored per listed player, against five for an enemy.
        saveMembers(prefix, members, 4);
    }
}

} // namespace

void Common::receiveRankingData(std::function<void(RankingResult)> callback, int arenaMode)
{
    // Holds its own copy of the callback, so the handlers do not depend on this call's stack. An
    // empty callback is allowed and skipped.
    auto finish = [callback](Result result) {
        if (callback)
            callback(result);
    };
    auto failed = [finish] { finish(Result::Failed); };
    if (arenaMode == 1 || arenaMode == 2) {
        auto handler = [finish, arenaMode](RankingData* record) {
            if (!record)
                return finish(Result::Empty);
            if (!accepted(record->mStatus))
                return finish(Result::Failed);
            {
                // The inner block destroys the batch before finish is called, so the callback does
                // not run inside it.
                UD::Batch together; // one answer, one flush
                saveRanks(*record, arenaMode);
                saveTopRanking(*record, arenaMode);
            }
            finish(Result::Received);
        };
        if (arenaMode == 1)
            HttpHandler::receiveRankingDataDaily(handler, failed);
        else
            HttpHandler::receiveRankingData(handler, failed);
    } else if (arenaMode == 3) {
        HttpHandler::receiveRankingDataPVP(
            [finish](RankingDataPVP* record) {
                if (!record)
                    return finish(Result::Empty);
                if (!accepted(record->mStatus))
                    return finish(Result::Failed);
                {
                    UD::Batch together; // one answer, one flush
                    saveRanks(*record, 3);
                    if (!record->mEnemies.empty())
                        saveEnemy(1, record->mEnemies[0]);
                    if (record->mEnemies.size() > 1)
                        saveEnemy(2, record->mEnemies[1]);
                    saveTopList(record->mRanking);
                    saveTopRanking(*record, 3);
                }
                finish(Result::Received);
            },
            failed);
    }
}

// Bytes from 0x80 up pass the filter, which keeps multi-byte UTF-8 characters whole.
std::string Common::cleanName(const std::string& name, std::size_t maxBytes)
{
    std::string clean;
    for (unsigned char c : name)
        if (c >= 0x20 && c != 0x7F)
            clean.push_back(static_cast<char>(c));
    if (clean.size() <= maxBytes)
        return clean;
    // clean[cut] is the first byte to be dropped and exists because the text is longer than
    // maxBytes. With two 3-byte characters and maxBytes 4, index 4 is a continuation byte and
    // index 3 a lead byte, so 3 bytes remain.
    std::size_t cut = maxBytes;
    // Back up over continuation bytes to the start of the character that would be split.
    while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80)
        --cut;
    return clean.substr(0, cut);
}
