#include "arena/HttpHandler.h"

#include "arena/RankingData.h"
#include "arena/RankingDataPVP.h"

#include <rapidjson/document.h>

#include <string>

namespace {

// The one reader of an answer's members: has() tells presence, text() gives a string value
// as sent and "" for a missing member or one that is a number, null, list or object.
class Members {
public:
    explicit Members(const rapidjson::Value& object) : mObject(object) {}

    bool has(const char* key) const { return mObject.IsObject() && mObject.HasMember(key); }
    bool hasText(const char* key) const
    {
        if (!mObject.IsObject())
            return false;
        auto it = mObject.FindMember(key);
        return it != mObject.MemberEnd() && it->value.IsString();
    }
    std::string text(const char* key) const
    {
        if (!hasText(key))
            return "";
        const rapidjson::Value& value = mObject[key];
        return std::string(value.GetString(), value.GetStringLength());
    }
    // The elements of an array member; empty when it is missing or no array.
    template <class Visit>
    void forEach(const char* key, Visit visit) const
    {
        if (!mObject.IsObject())
            return;
        auto it = mObject.FindMember(key);
        if (it == mObject.MemberEnd() || !it->value.IsArray())
            return;
        for (const rapidjson::Value& element : it->value.GetArray())
            visit(Members(element));
    }

private:
    const rapidjson::Value& mObject;
};

// The document of an answer: an object holding the four scalar members every board sends.
bool parseAnswer(rapidjson::Document& document, const char* text)
{
    if (!text)
        return false;
    // Iterative: a deeply nested body cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text);
    if (document.HasParseError() || !document.IsObject())
        return false;
    Members answer(document);
    for (const char* key : {"status", "now_rank", "old_rank", "week"})
        if (!answer.hasText(key))
            return false;
    return true;
}

void readTopRanking(const Members& answer, std::vector<TopRanking>& list)
{
    answer.forEach("top_ranking", [&](const Members& element) {
        if (element.has("count"))
            list.push_back(TopRanking{element.text("count")});
    });
}

// Member triples 1 to 5; true only when the element names all five (a team of four is dropped).
bool readMembers(const Members& element, std::array<RankingMember, 5>& charas)
{
    for (int i = 0; i < 5; ++i) {
        std::string prefix = "chara" + std::to_string(i + 1);
        if (i > 0 && !element.has((prefix + "_id").c_str()))
            return false;
        charas[i].mId = element.text((prefix + "_id").c_str());
        charas[i].mLevel = element.text((prefix + "_level").c_str());
        charas[i].mEvolutionCount = element.text((prefix + "_evolution_count").c_str());
    }
    return true;
}

// The four members every board sends.
template <class Record>
void readHead(const Members& answer, Record* record)
{
    record->mStatus = answer.text("status");
    record->mNowRank = answer.text("now_rank");
    record->mOldRank = answer.text("old_rank");
    record->mWeek = answer.text("week");
}

} // namespace

bool HttpHandler::parse(const char* text, RankingData* record)
{
    rapidjson::Document document;
    if (!record || !parseAnswer(document, text))
        return false;
    Members answer(document);
    readHead(answer, record);
    readTopRanking(answer, record->mTopRanking);
    return true;
}

bool HttpHandler::parsePVP(const char* text, RankingDataPVP* record)
{
    rapidjson::Document document;
    if (!record || !parseAnswer(document, text))
        return false;
    Members answer(document);
    readHead(answer, record);
    record->mUserName = answer.text("user_name");
    record->mWin = answer.text("win");
    record->mLost = answer.text("lost");
    answer.forEach("emeny", [&](const Members& element) {
        if (!element.has("level_total"))
            return;
        EnemyPVP enemy{element.text("rank"), element.text("user_name"), element.text("win"),
                       element.text("lost"), element.text("user_id"), element.text("level_total"), {}};
        if (readMembers(element, enemy.mCharas))
            record->mEnemies.push_back(enemy);
    });
    answer.forEach("ranking", [&](const Members& element) {
        if (!element.has("now_rank"))
            return;
        RankingPVP entry{element.text("now_rank"), element.text("now_cnt"), element.text("user_name"),
                         element.text("win"), element.text("lost"), element.text("user_id"),
                         element.text("level_total"), {}};
        if (readMembers(element, entry.mCharas))
            record->mRanking.push_back(entry);
    });
    readTopRanking(answer, record->mTopRanking);
    return true;
}
