#pragma once

// A battle opened through the harness on the installed sample set, with a deck of four
// (charas 1-4: attributes fire, water, wood, light; no member is dark) and a board laid out
// by a scripted random source.
#include "scenario/StartupScenario.h"

#include "battle/Fight.h"

#include "UD.h"
#include "WXSqlite.h"

#include "engine/base/Seams.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Audio.h"
#include "engine/scene/Director.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class FightScenario : public StartupScenario {
protected:
    static constexpr int DARK = 5; // the colour no member has

    bool offline() const override { return true; }

    void seed(const std::string& dir) override
    {
        installSampleSet(dir);
        UD::saveInt("TutorialID", 1);
        for (int chara = 1; chara <= 4; ++chara)
            ASSERT_TRUE(WXSqlite::getInstance()->insertData("user_character", "chara_id, level, deck_number, leader_flag",
                                                            std::to_string(chara) + ", 5, " + std::to_string(chara) + ", "
                                                                + (chara == 1 ? "1" : "0")));
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "coin = 1234, diamond = 56", "id = 1"));
        // What the arena writes before a battle: the round's enemies at full HP.
        for (const char* table : { "arena_enemy", "arena_daily_enemy" })
            ASSERT_TRUE(WXSqlite::getInstance()->updateData(table, "max_hp = 300, current_hp = 300", "id > 0"));
    }

    void TearDown() override
    {
        engine::resetRandomSource();
        StartupScenario::TearDown();
    }

    // No two neighbours share a colour (kinds 1-4 only), so nothing chains.
    static int checkered(const HexCell& cell) { return 1 + (cell.col % 2) * 2 + (cell.row % 2); }

    // The board the opening draws: `kinds` over the checkered pattern. The line-up's draws
    // follow (`mLineUpDraws`, else two enemies of the stage's last kind, or the arena round's
    // two, with empty turn gauges). Later draws come from `refills` in order (0 for a draw
    // that is no panel: each erase particle takes one when it starts), then from a fixed
    // cycle. `before` draws come first (1: the arena's music).
    void layBoard(const std::map<int, int>& kinds, std::vector<int> refills = {}, int before = 0)
    {
        mDraws.clear();
        for (int i = 0; i < before; ++i)
            mDraws.push_back(0);
        for (const HexCell& cell : boardCells()) {
            auto it = kinds.find(cell.index());
            mDraws.push_back(drawFor(it == kinds.end() ? checkered(cell) : it->second));
        }
        for (int i = 0; i < 4; ++i) // the members' second gauges
            mDraws.push_back(0);
        if (mLineUpDraws.empty())
            mLineUpDraws = before > 0 ? std::vector<uint32_t> { 0, 0 } : std::vector<uint32_t> { 0, 0, 0, 0, 0 };
        for (uint32_t draw : mLineUpDraws)
            mDraws.push_back(draw);
        for (int kind : refills)
            mDraws.push_back(drawFor(kind));
        engine::setRandomSource([this] {
            if (!mDraws.empty()) {
                uint32_t next = mDraws.front();
                mDraws.pop_front();
                return next;
            }
            return drawFor(1 + static_cast<int>(mCycle++ % 4));
        });
    }

    // The value that draws `kind` from the sample drop table's first class (total 504: 100
    // for each colour, 1 for each of the specials 6-9).
    static uint32_t drawFor(int kind)
    {
        if (kind <= 0)
            return 0;
        return kind <= 5 ? static_cast<uint32_t>((kind - 1) * 100) : static_cast<uint32_t>(500 + kind - 6);
    }

    Fight* open(int mode)
    {
        engine::Director::getInstance()->replaceScene(Fight::createScene(mode));
        frames(2);
        auto found = findAll("Fight");
        EXPECT_EQ(found.size(), 1u) << dumpTree();
        mFight = found.empty() ? nullptr : static_cast<Fight*>(found.front());
        return mFight;
    }

    bool turnStarted() const { return mFight->isScheduled(schedule_selector(Fight::update)); }

    // Runs until the first enemy's arrival has started the wave's turn and the card and the
    // wave box, which cover the header, are gone.
    void readyWave()
    {
        ASSERT_GE(timeUntil([&] { return turnStarted() && !mFight->getChildByName("stageNameModal")
                                      && !mFight->getChildByName("waveBox"); }, 8), 0)
            << "the wave's turn never started\n"
            << dumpTree();
    }

    bool coverShown() const { return mFight->getChildByTag(Fight::TAG_BOARD_COVER)->isVisible(); }

    // Drags through the centres of `cells`, one straight stroke per step, then lifts.
    void trace(const std::vector<HexCell>& cells, double secondsPerStep = 0.25)
    {
        ASSERT_FALSE(cells.empty());
        ASSERT_FALSE(coverShown()) << "the board is covered";
        auto at = [](const HexCell& c) { return engine::Vec2(c.touchX(), c.touchY()); };
        if (cells.size() == 2) {
            drag(at(cells[0]).x, at(cells[0]).y, at(cells[1]).x, at(cells[1]).y, secondsPerStep);
            return;
        }
        // Longer traces: the harness drags one straight line, so stroke by stroke.
        engine::EventDispatcher::queueTouch(engine::Touch::Phase::BEGAN, 7, at(cells[0]));
        frames(1);
        const int steps = std::max(1, static_cast<int>(secondsPerStep * 60));
        for (std::size_t i = 1; i < cells.size(); ++i)
            for (int s = 1; s <= steps; ++s) {
                const float t = static_cast<float>(s) / steps;
                engine::EventDispatcher::queueTouch(engine::Touch::Phase::MOVED, 7,
                                                    at(cells[i - 1]) + (at(cells[i]) - at(cells[i - 1])) * t);
                frames(1);
            }
        engine::EventDispatcher::queueTouch(engine::Touch::Phase::ENDED, 7, at(cells.back()));
        frames(1);
    }

    void tapCell(const HexCell& cell)
    {
        ASSERT_FALSE(coverShown()) << "the board is covered";
        tapAt(cell.touchX(), cell.touchY());
    }

    // Effects and music played since the last call, by file name without folder and extension.
    std::vector<std::string> sounds()
    {
        std::vector<std::string> names;
        for (const auto& record : engine::Audio::getInstance()->getRecords()) {
            if (record.operation != "playEffect" && record.operation != "playMusic")
                continue;
            std::string name = record.path.substr(record.path.find_last_of('/') + 1);
            names.push_back(name.substr(0, name.rfind('.')));
        }
        engine::Audio::getInstance()->clearRecords();
        return names;
    }
    static int countOf(const std::vector<std::string>& names, const std::string& name)
    {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    // Runs frames until done() holds; the simulated time it took (-1 when it never did).
    double timeUntil(const std::function<bool()>& done, double limit)
    {
        const double start = getElapsed();
        while (getElapsed() - start < limit) {
            if (done())
                return getElapsed() - start;
            frames(1);
        }
        return done() ? getElapsed() - start : -1;
    }

    std::deque<uint32_t> mDraws;
    std::vector<uint32_t> mLineUpDraws;
    uint32_t mCycle = 0;
    Fight* mFight = nullptr;
};
