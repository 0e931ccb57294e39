/*
 * Handles the change from one arena period to the next. It compares the stored start time with the
 * current period, fetches the ranking, shows the last result, pays the reward and resets the
 * progress row. Control runs from checkLastWeekRanking through the result layer and claimReward to
 * resetArena, or straight to resetArena when there is no old rank. The mode in Common selects the
 * period length, tables and settings keys throughout, so it has to stay the same during this
 * sequence.
 */
#include "arena/Arena.h"

#include "arena/ArenaWidgets.h"
#include "arena/rules/ArenaPeriod.h"
#include "arena/rules/ArenaReward.h"

#include "Popup.h"
#include "UD.h"
#include "WXSqlite.h"
#include "Wallet.h"
#include "home/Main.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"

#include <cstdio>

using engine::Director;
using engine::Vec2;

namespace {

// The names that differ between arena kinds. table is a database table, oldRank and paid are
// settings keys read through UD, and rank and join are names of CSV tables.
struct KindTables {
    const char* table;   // the kind's progress row
    const char* oldRank; // the rank of the last period, cached
    const char* rank;    // reward tables
    const char* join;
    const char* paid;    // the last period paid, decimal text
};

// Kinds other than 1 and 3 get the last set of names. The members point to string literals, so
// they stay valid after the struct is gone.
KindTables tablesOf(int kind)
{
    if (kind == 1)
        return {"arena_daily", "RankingOldDaily", "arenadaily_ranking", "arenadaily_join", "ArenaRewardPaidDaily"};
    if (kind == 3)
        return {"arena_pvp", "RankingOldPVP", "arenavs_ranking", "arenavs_join", "ArenaRewardPaidPVP"};
    return {"arena", "RankingOld", "arena_ranking", "arena_join", "ArenaRewardPaid"};
}

// value is the figure the join reward is based on: the win count for kind 3, the round for the
// others.
ArenaReward rewardFor(int kind, int oldRank, int value)
{
    Common* common = Common::getInstance();
    KindTables tables = tablesOf(kind);
    return ArenaReward::compute(common->getCSV(tables.rank), common->getCSV(tables.join), oldRank, value);
}

void goHome()
{
    Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, Main::createScene()));
}

} // namespace

long Arena::getStartTime()
{
    return static_cast<long>(
        ArenaPeriod::startOf(Common::getInstance()->mArenaMode, static_cast<int64_t>(engine::currentTime())));
}

long Arena::getEndTime(long start)
{
    return static_cast<long>(ArenaPeriod::endOf(Common::getInstance()->mArenaMode, start));
}

// The previous period is found by moving the current start back by one period length, and its end
// is then computed from the moved start. With a start of 500 and a length of 100, the label covers
// the period that starts at 400.
std::string Arena::getPeriod(bool previous)
{
    long start = getStartTime();
    if (previous)
        start -= static_cast<long>(ArenaPeriod::length(Common::getInstance()->mArenaMode));
    return ArenaPeriod::label(start, getEndTime(start));
}

bool Arena::checkPeriod()
{
    auto rows = WXSqlite::getInstance()->selectData("start_time", tablesOf(Common::getInstance()->mArenaMode).table,
                                                    "id = 1");
    // A missing row or column leaves 0, which does not match a current start time, so such an
    // arena counts as not yet reset. resetArena writes the value compared here.
    long stored = 0;
    if (!rows.empty() && rows.front().count("start_time"))
        stored = rows.front().at("start_time");
    return stored == getStartTime();
}

void Arena::checkLastWeekRanking()
{
    const engine::Size visible = Director::getInstance()->getVisibleSize();
    engine::Sprite* bg = ArenaWidgets::sprite("bg_arena.png");
    bg->setPosition(visible.width / 2, visible.height / 2);
    addChild(bg, 0, "arenaBG");
    engine::Sprite* frame = ArenaWidgets::sprite("frame_arena.png");
    frame->setPosition(bg->getContentSize().width / 2, bg->getContentSize().height / 2);
    bg->addChild(frame, 0, "arenaFrame");

    // The rest runs when the ranking answer arrives. The lambda captures nothing and works on the
    // arena it is handed.
    loadRanking(Common::getInstance()->mArenaMode, [](Arena* arena, RankingResult result) {
        // Without a ranking nothing is reset or paid. The old progress stays in the database for a
        // later try, and the player gets a footer to leave by.
        if (result == RankingResult::Failed) {
            arena->showBackFooter();
            return;
        }
        Common* common = Common::getInstance();
        const int kind = common->mArenaMode;
        int old = UD::loadInt(tablesOf(kind).oldRank);
        // Ranks start at 1, so a smaller value means there is no result to show and the new period
        // begins at once.
        if (old < 1) {
            arena->resetArena();
        } else if (kind == 3) {
            // Points and wins have to be read before resetArena, which sets them to 0. The same
            // holds for the round in the other branch, which goes back to 1.
            auto record = common->getCurrentPVPRecord();
            arena->setPVPRankingResultLayer(arena->getPeriod(true), record["point"], record["win"], old);
        } else {
            arena->setRankingResultLayer(arena->getPeriod(true), common->getCurrentArenaRound(), old);
        }
    });
}

void Arena::showBackFooter()
{
    // The check by name keeps a repeated failure from adding a second footer.
    if (!getChildByName("footerBG"))
        addFooter(this, goHome);
}

void Arena::setRankingResultLayer(std::string period, int round, int oldRank)
{
    showResultLayer(period, oldRank, Common::getInstance()->formatText(41, {round}),
                    rewardFor(Common::getInstance()->mArenaMode, oldRank, round));
}

void Arena::setPVPRankingResultLayer(std::string period, int point, int win, int oldRank)
{
    // The points are only displayed; the reward depends on the wins.
    showResultLayer(period, oldRank, TextFormat::format("%dpt", {point}), rewardFor(3, oldRank, win));
}

void Arena::showResultLayer(const std::string& period, int oldRank, const std::string& right,
                            const ArenaReward& reward)
{
    const engine::Size visible = Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    Common* common = Common::getInstance();
    engine::LayerColor* layer = Popup::addCover(this);
    layer->setLocalZOrder(OVERLAY_Z);
    layer->setName("rankingResultLayer");
    engine::Sprite* frame = ArenaWidgets::sprite("frame_arena_presentget.png");
    frame->setPosition(w / 2, h / 2);
    layer->addChild(frame);

    // Adds one label to the overlay. The callers below give positions as fractions of the visible
    // size, and the left anchor lets the three reward amounts grow to the right from a fixed edge.
    auto place = [layer](const std::string& text, float x, float y, const Vec2& anchor, const char* name) {
        engine::Label* label = ArenaWidgets::label(text, 24);
        label->setAnchorPoint(anchor);
        label->setPosition(x, y);
        layer->addChild(label, 1, name);
    };
    const Vec2 middle(0.5f, 0.5f);
    const Vec2 left(0, 0.5f);
    place(period, 0.5f * w, 0.755f * h, middle, "periodText");
    place(common->formatText(38, {oldRank}), 0.3f * w, 0.67f * h, middle, "rankText");
    place(right, 0.7f * w, 0.67f * h, middle, "scoreText");
    place(common->formatText(39, {std::to_string(reward.diamond)}), 0.18f * w, 0.49f * h, left, "diamondText");
    place(common->formatText(39, {std::to_string(reward.crystal)}), 0.37f * w, 0.49f * h, left, "crystalText");
    place(common->formatText(39, {std::to_string(reward.coin)}), 0.56f * w, 0.49f * h, left, "coinText");

    // The reward is captured by value because the button outlives this call, and with it the
    // parameter's reference.
    auto* claim = ArenaWidgets::button("btn_arenapresentget.png", [this, reward] { claimReward(reward); });
    claim->setPosition(Vec2(0.5f * w, 0.35f * h));
    layer->addChild(claim, 1, "claimButton");
    // The footer lets the player leave without claiming. Payment and reset happen only in
    // claimReward, so the result is still pending afterwards.
    addFooter(layer, goHome);
}

void Arena::claimReward(const ArenaReward& reward)
{
    const int kind = Common::getInstance()->mArenaMode;
    const char* paidKey = tablesOf(kind).paid;
    // The period whose result is shown: paid at most once, even when the reset after it fails.
    const std::string period = std::to_string(getStartTime() - static_cast<long>(ArenaPeriod::length(kind)));
    if (UD::loadString(paidKey) != period) {
        // The record of the periods paid is the database's, written with the reward; the
        // settings key is its copy (and the record of older installs).
        using Check = WXSqlite::Statement::Check;
        const std::string k = std::to_string(kind);
        // This condition makes the reward update match no row once the period is recorded. If the
        // table holds period 400 for kind 1, a claim for 500 pays and replaces the row with 500; a
        // second claim for 500 then changes no balance.
        const std::string unpaid
            = " WHERE NOT EXISTS (SELECT 1 FROM arena_reward_paid WHERE kind = " + k + " AND period = " + period + ")";
        // The order matters: the reward must come before the INSERT, because otherwise the
        // condition would find the new row and nothing would be paid. The first statement has to
        // come first so that the condition has a table to read. With kind as primary key, the
        // table keeps one row per kind, the last period paid.
        const std::vector<WXSqlite::Statement> statements {
            { "CREATE TABLE IF NOT EXISTS arena_reward_paid (kind INTEGER PRIMARY KEY, period INTEGER NOT NULL)",
                Check::Runs },
            { "UPDATE user_parameter SET " + Wallet::sqlAdd("coin", reward.coin) + ", "
                    + Wallet::sqlAdd("diamond", reward.diamond) + ", " + Wallet::sqlAdd("crystal", reward.crystal)
                    + unpaid + " AND id = 1",
                Check::Runs },
            { "INSERT OR REPLACE INTO arena_reward_paid (kind, period) VALUES (" + k + ", " + period + ")",
                Check::Runs },
        };
        // On failure neither the settings key nor the progress changes, and the result layer stays
        // up, so the claim button can be pressed again.
        if (!WXSqlite::getInstance()->runInTransaction("arena_reward_paid", statements))
            return;
        // Saved only after the transaction has succeeded. If the app stops in between, the next
        // claim goes through the database again, and its row prevents a second payment.
        UD::saveString(paidKey, period);
    } else {
        engine::log("Arena: the reward of period %s is paid already", period.c_str());
    }
    // Also reached when the reward was paid earlier, so a reset that failed after the payment is
    // made up for here.
    resetArena();
}

void Arena::resetArena()
{
    Common* common = Common::getInstance();
    const int kind = common->mArenaMode;
    const long long start = getStartTime();
    // The longest text is that of kind 2: 50 characters plus at most 20 for the time, well within
    // the buffer.
    char set[160];
    if (kind == 1)
        std::snprintf(set, sizeof set, "round = 1, start_time = %lld", start);
    else if (kind == 2)
        std::snprintf(set, sizeof set, "round = 1, auto_battle_seconds = %d, start_time = %lld", 20, start);
    else
        std::snprintf(set, sizeof set, "point = 0, win = 0, lose = 0, start_time = %lld", start);
    // If this fails, the stored start time stays old, so checkPeriod keeps reporting the period as
    // outdated.
    if (!WXSqlite::getInstance()->updateData(tablesOf(kind).table, set, "id = 1"))
        return;

    // Kind 3 has no HP rows to fill. A failure is only logged, because the new period is already
    // stored by now.
    if (kind != 3 && !fillEnemyHp())
        engine::log("Arena: the new period's HP rows were not written");
    reload();
}
