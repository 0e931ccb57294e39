#pragma once

// The older battle screen with a story opening (two enemies: the boss row, chara 8, and chara
// 6; four members, charas 1-4) and the helpers of its skills: the member's list, the bodies,
// presses a player could make and the tables it reads.
#include "game/battle/BattleScenario.h"

#include "engine/input/EventDispatcher.h"
#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/NodePath.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "sskit/Player.h"

#include <fstream>
#include <functional>
#include <sstream>

class BattleSkillScenario : public BattleScenario {
protected:
    using Entry = std::map<std::string, std::string>;

    void openStory()
    {
        // The music, the members' start gauges, the drawn enemy (the third drawable row) and
        // the enemies' start gauges.
        mDraws = { 0, 0, 0, 0, 0, 5, 0, 0 };
        ASSERT_NE(open(Battle::MODE_STAGE), nullptr);
        mDraws.clear();
        engine::Audio::getInstance()->clearRecords();
    }

    // The member's list: the basic attack, then (skill id, uses left).
    void giveSkills(int slot, const std::vector<std::pair<int, int>>& skills)
    {
        auto& list = Common::getInstance()->mUserCharaSkills[slot];
        list = { Entry { { "skillID", "0" }, { "count", "∞" }, { "name", "attack" }, { "needNum", "0" } } };
        for (const auto& [id, uses] : skills)
            list.push_back(Entry { { "skillID", std::to_string(id) }, { "count", std::to_string(uses) },
                { "name", "skill" + std::to_string(id) }, { "needNum", "3" } });
    }

    ss::Player* body(int tag) { return dynamic_cast<ss::Player*>(find("Battle[0]/#" + std::to_string(tag))); }

    engine::ui::PageView* pages() { return static_cast<engine::ui::PageView*>(find("Battle[0]/#107")); }

    // The skill buttons of page p, in column order.
    std::vector<engine::ui::Button*> buttons(std::size_t p)
    {
        std::vector<engine::ui::Button*> found;
        if (p >= pages()->getPageCount())
            return found;
        for (auto* child : pages()->getPages()[p]->getChildren())
            if (child->getName() == "skillButton")
                found.push_back(static_cast<engine::ui::Button*>(child));
        return found;
    }

    bool tapNode(engine::Node* node) { return tap(engine::NodePath::pathOf(getRunningScene(), node)); }

    // A press held for `hold` seconds on a node a player could press.
    void press(engine::Node* node, double hold)
    {
        std::string why;
        ASSERT_TRUE(isPressable(engine::NodePath::pathOf(getRunningScene(), node), &why)) << why;
        const engine::Vec2 centre = node->convertToWorldSpace(
            engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        engine::EventDispatcher::queueTouch(engine::Touch::Phase::BEGAN, 3, centre);
        frames(1);
        advance(hold);
        engine::EventDispatcher::queueTouch(engine::Touch::Phase::ENDED, 3, centre);
        frames(1);
    }

    // Member `slot`'s gauge fills within a second and the window opens; nothing else moves.
    void openWindow(int slot)
    {
        onlyMemberRuns(slot, 1.0f, 100);
        gauge(true, slot)->setPercentage(99);
        ASSERT_TRUE(waitFor([&] { return pages()->getPageCount() > 0; }, 2)) << dumpTree();
    }

    // Rewrites cells of a resource-tree table: row id -> (column -> text).
    static void setCells(const std::string& table, const std::map<int, std::map<int, std::string>>& rows)
    {
        const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "resource/csv/" + table + ".csv";
        std::ifstream in(path);
        std::stringstream out;
        std::string line;
        for (int number = 0; std::getline(in, line); ++number) {
            auto row = rows.find(std::atoi(line.c_str()));
            if (number >= 2 && row != rows.end()) {
                std::vector<std::string> cells;
                std::stringstream split(line);
                for (std::string cell; std::getline(split, cell, ',');)
                    cells.push_back(cell);
                for (const auto& [column, text] : row->second)
                    cells.at(static_cast<std::size_t>(column)) = text;
                line.clear();
                for (std::size_t c = 0; c < cells.size(); ++c)
                    line += (c ? "," : "") + cells[c];
            }
            out << line << "\n";
        }
        in.close();
        std::ofstream(path) << out.str();
    }
};
