/*
 * Sends arena results to the ranking server and fetches the rankings. The public methods build a
 * URL for one of three boards and pass it to a shared path: upload only reports errors, while
 * download checks, parses and hands on a record. Both use doHttpRequest and checkError, and the
 * outcome arrives later through callbacks.
 */
#include "arena/HttpHandler.h"

#include "arena/RankingData.h"
#include "arena/RankingDataPVP.h"

#include "Common.h"
#include "NativeBridge.h"
#include "ServerConfig.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <cstdio>

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// These names serve as the "a" value in uploads and as the folder in downloads, so they have to
// match what the server uses in both places.
constexpr const char* kWeekly = "brask";
constexpr const char* kDaily = "brask_daily";
constexpr const char* kPVP = "brask_vs";

// The user id comes from the host; escaped so that a "/" or "&" in it cannot change the path
// or the query.
std::string userId()
{
    return Common::getInstance()->urlEncode(Common::getInstance()->getUUID());
}

} // namespace

std::string HttpHandler::uploadUrl(const char* board, int score)
{
    // Holds only the board name and two numbers; the user id, whose length is not fixed, is joined
    // as a string. Board "brask" with score 12 at time 1000 gives "&a=brask&c=12&t=1000".
    char query[256];
    std::snprintf(query, sizeof query, "&a=%s&c=%d&t=%lld", board, score,
                  static_cast<long long>(engine::currentTime()));
    return ServerConfig::rankingServer() + "/cgi-bin/sp_btl/add.cgi?u=" + userId() + query;
}

std::string HttpHandler::downloadUrl(const char* board)
{
    return ServerConfig::rankingServer() + "/" + board + "/" + userId() + ".json";
}

std::string HttpHandler::createSpBattleDataUrl(int round)
{
    return uploadUrl(kWeekly, round);
}

std::string HttpHandler::createSpBattleDataUrlDaily(int round)
{
    return uploadUrl(kDaily, round);
}

std::string HttpHandler::createSpBattleDataUrlPVP(int point, const std::string& userName, const Team& team,
                                                  int win, int lose, int rs, int re)
{
    char tail[128];
    std::snprintf(tail, sizeof tail, "&w=%d&l=%d&rs=%d&re=%d", win, lose, rs, re);
    // The player's name is escaped, so characters such as "&" cannot start a new parameter. It is
    // appended as a string and not through the fixed buffer, so a long name is not cut off.
    std::string url = uploadUrl(kPVP, point) + "&o=1&n=" + Common::getInstance()->urlEncode(userName) + tail;
    // A missing key is sent as 0. find is used because operator[] would insert the key and cannot
    // be called on a const map.
    auto value = [](const std::map<std::string, int>& member, const char* key) {
        auto it = member.find(key);
        return it == member.end() ? 0 : it->second;
    };
    for (std::size_t i = 0; i < team.size(); ++i) {
        char member[96];
        // The server's member numbers start at 1. The second member with character 7, level 30 and
        // evolution count 1 adds "&cid2=7&clv2=30&cec2=1".
        int n = static_cast<int>(i + 1);
        std::snprintf(member, sizeof member, "&cid%d=%d&clv%d=%d&cec%d=%d", n, value(team[i], "charaID"), n,
                      value(team[i], "charaLevel"), n, value(team[i], "charaEvolutionCount"));
        url += member;
    }
    return url;
}

std::string HttpHandler::createRankingDataUrl()
{
    return downloadUrl(kWeekly);
}

std::string HttpHandler::createRankingDataUrlDaily()
{
    return downloadUrl(kDaily);
}

std::string HttpHandler::createRankingDataUrlPVP()
{
    return downloadUrl(kPVP);
}

void HttpHandler::doHttpRequest(const std::string& url, const Completion& completion)
{
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::GET);
    request->setResponseCallback(completion);
    HttpClient::getInstance()->send(request);
    // Gives up the reference that came with new; without this the request would never be freed.
    request->release();
}

// Returns true only for an answer with a 2xx status, and shows the player an alert otherwise. A
// null response counts as a connection error. Status 204 passes, while 304 and 404 do not.
bool HttpHandler::checkError(HttpResponse* response)
{
    if (!response || !response->isSucceed()) {
        engine::log("HttpHandler#doHttpRequest() - Connection Error!");
        NativeBridge::showAlert("エラー", "ネットワーク接続がありません。", "OK");
        return false;
    }
    long status = response->getResponseCode();
    if (status < 200 || status > 299) {
        // Any status but 2xx is no answer: an error page must not be stored as rankings.
        engine::log("HttpHandler#doHttpRequest() - Server Internal Error! (status %ld)", status);
        NativeBridge::showAlert("エラー", "サーバー内部エラーのためデータを取得出来ませんでした。", "OK");
        return false;
    }
    engine::log("HttpHandler#doHttpRequest() - Success!");
    return true;
}

void HttpHandler::upload(const std::string& url)
{
    // The result of the check is dropped: a failed upload is logged and shown to the player, but
    // not sent again.
    doHttpRequest(url, [](HttpClient*, HttpResponse* response) { checkError(response); });
}

void HttpHandler::sendSpBattleData(int round)
{
    upload(createSpBattleDataUrl(round));
}

void HttpHandler::sendSpBattleDataDaily(int round)
{
    upload(createSpBattleDataUrlDaily(round));
}

void HttpHandler::sendSpBattleDataPVP(int point, std::string userName, const Team& team, int win, int lose,
                                      int rs, int re)
{
    upload(createSpBattleDataUrlPVP(point, userName, team, win, lose, rs, re));
}

// Ends in one of three ways: completion with a record, completion with null for an empty body, or
// failure for a bad status, an oversized body or one that cannot be parsed. Record and parseBody
// have to fit together, which the shared template parameter enforces.
template <class Record>
void HttpHandler::download(const std::string& url, std::function<void(Record*)> completion, Failure failure,
                           bool (*parseBody)(const char*, Record*))
{
    // Wraps the callback so that callers may leave failure empty.
    auto fail = [failure] {
        if (failure)
            failure();
    };
    // Captures by value, because the answer can arrive after download has returned.
    doHttpRequest(url, [completion, fail, parseBody](HttpClient*, HttpResponse* response) {
        if (!checkError(response)) {
            fail();
            return;
        }
        std::vector<char>* body = response->getResponseData();
        // An empty body is a successful answer without data, not a failure, so each completion has
        // to accept null.
        if (!body || body->empty()) {
            if (completion)
                completion(nullptr);
            return;
        }
        // Checked before the body is copied, logged or parsed. A body of exactly MAX_BODY bytes is
        // still accepted.
        if (body->size() > MAX_BODY) {
            engine::log("HttpHandler#receiveRankingData() - answer too long (%zu bytes)", body->size());
            fail();
            return;
        }
        // The received bytes carry no terminating zero; the string supplies the one that the
        // parser's const char* needs.
        std::string text(body->begin(), body->end());
        engine::log("HttpHandler#receiveRankingData() - %s", text.c_str());
        engine::RefPtr<Record> record(new Record());
        record->release(); // the RefPtr holds the only reference
        if (!parseBody(text.c_str(), record.get())) {
            engine::log("HttpHandler#receiveRankingData() - not a ranking answer");
            fail();
            return;
        }
        // The record is released when this callback ends, so a completion that wants to keep it
        // must take its own reference.
        if (completion)
            completion(record.get());
    });
}

void HttpHandler::receiveRankingData(std::function<void(RankingData*)> completion, Failure failure)
{
    download<RankingData>(createRankingDataUrl(), std::move(completion), std::move(failure), &HttpHandler::parse);
}

void HttpHandler::receiveRankingDataDaily(std::function<void(RankingData*)> completion, Failure failure)
{
    // The daily board uses the same record type and parser as the weekly one; only the URL
    // differs.
    download<RankingData>(createRankingDataUrlDaily(), std::move(completion), std::move(failure),
                          &HttpHandler::parse);
}

void HttpHandler::receiveRankingDataPVP(std::function<void(RankingDataPVP*)> completion, Failure failure)
{
    download<RankingDataPVP>(createRankingDataUrlPVP(), std::move(completion), std::move(failure),
                             &HttpHandler::parsePVP);
}
