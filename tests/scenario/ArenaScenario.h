#pragma once

// The arena through the harness: a returning player at home, the game's clock and the dev
// server's ranking board fixed at the same instant, twelve bots on every board.
#include "StartupScenario.h"

#include "support/HttpGet.h"

#include "Common.h"
#include "WXSqlite.h"
#include "arena/Arena.h"
#include "arena/rules/ArenaPeriod.h"

#include "sskit/SS5Player.h"

#include "engine/base/Seams.h"
#include "engine/scene/Label.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Button.h"

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

class ArenaScenario : public StartupScenario {
protected:
    // Well inside a daily, a weekly and a PVP period.
    static constexpr std::time_t kNow = 1436065200 + 500 * 604800 + 100000;

    std::vector<std::string> serverArgs() const override
    {
        return {"--ranking-bots", "12", "--ranking-now", std::to_string(kNow), "--ranking-db", rankingDb(),
            "--ranking-control"};
    }
    // Kind shown first, and whether its row (and the others') belongs to the current period.
    virtual int startKind() const { return 2; }
    virtual bool currentPeriods() const { return true; }

    void seed(const std::string& dir) override
    {
        installSampleSet(dir);
        UD::saveInt("TutorialID", 1);
        UD::saveString("LoginBonusDate", "1704067200"); // today's bonus is taken
        // Past the first run: the campaign claimed, the first-launch grant given.
        UD::saveInt("firstGold", 1);
        WXSqlite::getInstance()->insertData("campaign", "id", "1");
        engine::setClock([] { return kNow; });
        Common::getInstance()->mArenaMode = startKind();
        Common::getInstance()->mPVPEnemyNo = 1;
        if (currentPeriods()) {
            for (int kind : {1, 2, 3})
                setRowStart(kind, ArenaPeriod::startOf(kind, kNow));
            // The round's enemies stand, as the period's reset left them: the line-up lowers
            // these to its own HP when it is drawn.
            for (const char* table : {"arena_enemy", "arena_daily_enemy"})
                ASSERT_TRUE(WXSqlite::getInstance()->updateData(table, "max_hp = 100000, current_hp = 100000", "id > 0"));
        }
    }

    void TearDown() override
    {
        StartupScenario::TearDown();
        engine::resetClock();
    }

    std::string rankingDb() const { return mRankingFolder.path() + "ranking.sqlite"; }

    static const char* rowTable(int kind) { return kind == 1 ? "arena_daily" : kind == 3 ? "arena_pvp" : "arena"; }
    static void setRowStart(int kind, int64_t start)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->updateData(rowTable(kind), "start_time = " + std::to_string(start), "id = 1"));
    }
    static int rowValue(int kind, const std::string& column)
    {
        auto rows = WXSqlite::getInstance()->selectData(column, rowTable(kind), "id = 1");
        return rows.empty() || !rows[0].count(column) ? -1 : rows[0].at(column);
    }
    static int userParameter(const std::string& column)
    {
        auto rows = WXSqlite::getInstance()->selectData(column, "user_parameter", "id = 1");
        return rows.empty() || !rows[0].count(column) ? -1 : rows[0].at(column);
    }

    // The dev server's control request (clock and faults); true when it was taken.
    bool control(const std::string& query)
    {
        return testsupport::httpGet(mServer->port(), "/ranking/control?" + query).find(" 200 ") != std::string::npos;
    }
    std::string serverAnswer(const std::string& board)
    {
        std::string answer = testsupport::httpGet(
            mServer->port(), "/" + board + "/" + Common::getInstance()->urlEncode(Common::getInstance()->getUUID()) + ".json");
        return answer.substr(answer.find("\r\n\r\n") + 4);
    }
    // A score of the player stored straight on the server, as of the server's clock.
    bool uploadAt(std::time_t when, const std::string& board, int score, const std::string& extra = "")
    {
        if (!control("now=" + std::to_string(when)))
            return false;
        std::string uid = Common::getInstance()->urlEncode(Common::getInstance()->getUUID());
        bool ok = testsupport::httpGet(mServer->port(), "/cgi-bin/sp_btl/add.cgi?u=" + uid + "&a=" + board + "&c="
                                           + std::to_string(score) + "&t=" + std::to_string(when) + extra)
                      .find(" 200 ")
            != std::string::npos;
        return control("now=" + std::to_string(kNow)) && ok;
    }

    // Until name runs and no fade is under way (touches wait for the fade's end).
    bool waitForSettled(const std::string& name, double seconds)
    {
        return waitFor([&] { return sceneName() == name && !engine::Director::getInstance()->getTransition(); },
                       seconds);
    }
    bool reachHome() { return waitForSettled("Main", 10); }
    // From home through the arena button; the arena is running, its fade over.
    bool openArena() { return tap("Main[0]/arenaButton") && waitForSettled("Arena", 3); }
    Arena* arena() const
    {
        auto found = findAll("Arena");
        return found.empty() ? nullptr : static_cast<Arena*>(found.front());
    }
    bool covered() const { return tryFind("Arena[0]/loading") != nullptr; }
    // Figure i of the line-up standing on the arena, null when there is none.
    ss::Player* figure(int i) const
    {
        return dynamic_cast<ss::Player*>(tryFind("Arena[0]/enemyCharacter" + std::to_string(i)));
    }
    // The figures in a row from the first.
    int figures() const
    {
        int count = 0;
        while (figure(count))
            ++count;
        return count;
    }
    bool tabEnabled(const std::string& name) const
    {
        auto* tab = dynamic_cast<engine::ui::Button*>(tryFind("Arena[0]/" + name));
        return tab && tab->isEnabled();
    }
    std::vector<std::string> alerts() const
    {
        std::vector<std::string> out;
        for (const auto& call : hosttest::receivedCalls())
            if (call.rfind("showAlert|", 0) == 0)
                out.push_back(call.substr(call.find('|', 10) + 1));
        return out;
    }
    static std::string text(int id, const std::vector<TextFormat::Arg>& args = {})
    {
        return args.empty() ? Common::getInstance()->getText(id) : Common::getInstance()->formatText(id, args);
    }

    // Frames without waiting for the network, until done() or `seconds` of real time; for
    // answers the server holds back on purpose.
    bool waitRealTime(const std::function<bool()>& done, double seconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (done())
                return true;
            frames(1);
        }
        return done();
    }

    engine::testing::TempDir mRankingFolder{"brightmoor-ranking"};
};
