#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class HttpClient;
class HttpResponse;
} // namespace engine

class RankingData;
class RankingDataPVP;

// The client of the ranking server: score uploads and the ranking downloads of the three
// boards ("brask" weekly, "brask_daily", "brask_vs"). Static only; each call queues one
// request on the shared HTTP client, whose queue answers them in order on the game thread.
class HttpHandler {
public:
    // One party member per entry, in deck order: "charaID", "charaLevel", "charaEvolutionCount".
    using Team = std::vector<std::map<std::string, int>>;
    using Completion = std::function<void(engine::HttpClient*, engine::HttpResponse*)>;
    // A download that brought no usable answer (no connection, an error status, a body that
    // is no ranking answer); the alert, where one belongs, has already been raised.
    using Failure = std::function<void()>;

    HttpHandler() = delete;

    static void sendSpBattleData(int round);
    static void sendSpBattleDataDaily(int round);
    static void sendSpBattleDataPVP(int point, std::string userName, const Team& team, int win,
                                    int lose, int rs, int re);

    // The record lives until the completion returns; null when the body was empty.
    static void receiveRankingData(std::function<void(RankingData*)> completion, Failure failure);
    static void receiveRankingDataDaily(std::function<void(RankingData*)> completion, Failure failure);
    static void receiveRankingDataPVP(std::function<void(RankingDataPVP*)> completion, Failure failure);

    static std::string createSpBattleDataUrl(int round);
    static std::string createSpBattleDataUrlDaily(int round);
    static std::string createSpBattleDataUrlPVP(int point, const std::string& userName, const Team& team,
                                                int win, int lose, int rs, int re);
    static std::string createRankingDataUrl();
    static std::string createRankingDataUrlDaily();
    static std::string createRankingDataUrlPVP();

    static void doHttpRequest(const std::string& url, const Completion& completion);
    // True for a 2xx answer. No status at all, and every other status, raise their alert.
    static bool checkError(engine::HttpResponse* response);

    // False (the record left partly filled, to be dropped) when the text is no JSON object
    // or lacks "status", "now_rank", "old_rank" or "week" as strings.
    static bool parse(const char* text, RankingData* record);
    static bool parsePVP(const char* text, RankingDataPVP* record);

    // Bodies above this many bytes are no ranking answer.
    static constexpr std::size_t MAX_BODY = 256 * 1024;

private:
    static std::string uploadUrl(const char* board, int score);
    static std::string downloadUrl(const char* board);
    static void upload(const std::string& url);
    // The shared download steps; parseBody fills a new record from the body text.
    template <class Record>
    static void download(const std::string& url, std::function<void(Record*)> completion,
                         Failure failure, bool (*parseBody)(const char*, Record*));
};
