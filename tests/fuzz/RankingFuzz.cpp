// The ranking server's answers as the arena reads them: the board and PVP parsers, and the
// player names decoded as the ranking cache decodes them.
#include "FuzzSupport.h"

#include "Common.h"
#include "arena/HttpHandler.h"
#include "arena/RankingData.h"
#include "arena/RankingDataPVP.h"

#include <string>
#include <vector>

namespace {

// A decoded name is never longer than its escaped form, and an answer that does not parse
// leaves nothing behind.
void decode(Common* common, const std::string& encoded)
{
    const std::string decoded = common->urlDecode(encoded);
    if (decoded.size() > encoded.size())
        fuzzsupport::fail("urlDecode grew \"" + encoded + "\"");
    Common::cleanName(decoded);
    Common::cleanName(decoded, 24);
}

bool empty(const RankingData& record)
{
    return record.mStatus.empty() && record.mNowRank.empty() && record.mOldRank.empty() && record.mWeek.empty()
        && record.mTopRanking.empty();
}

bool empty(const RankingDataPVP& record)
{
    return record.mStatus.empty() && record.mNowRank.empty() && record.mOldRank.empty() && record.mWeek.empty()
        && record.mUserName.empty() && record.mWin.empty() && record.mLost.empty() && record.mEnemies.empty()
        && record.mRanking.empty() && record.mTopRanking.empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Common* common = Common::getInstance();
    // The download hands the body over as C text: it ends at its first NUL.
    const std::string body = fuzzsupport::text(data, size);

    RankingData board;
    if (!HttpHandler::parse(body.c_str(), &board) && !empty(board))
        fuzzsupport::fail("a board answer that did not parse left fields behind");

    RankingDataPVP pvp;
    if (!HttpHandler::parsePVP(body.c_str(), &pvp) && !empty(pvp))
        fuzzsupport::fail("a PVP answer that did not parse left fields behind");
    decode(common, pvp.mUserName);
    for (const EnemyPVP& enemy : pvp.mEnemies)
        decode(common, enemy.mUserName);
    for (const RankingPVP& entry : pvp.mRanking)
        decode(common, entry.mUserName);
    decode(common, body);
    return 0;
}
