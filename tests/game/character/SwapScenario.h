#pragma once

// The member swap screen through the harness on the installed sample set, opened from the
// formation screen in its host: a party of three (ids 1-3, kinds 1-3 at deck numbers 1-3, id 1
// the leader) and five characters outside it (ids 4-8, kinds 4-8).
#include "game/character/FormationScenario.h"

#include "character/SwapLayer.h"

#include "engine/platform/Audio.h"
#include "engine/scene/NodePath.h"
#include "engine/ui/ListView.h"

#include <string>
#include <utility>
#include <vector>

class SwapScenario : public FormationScenario {
protected:
    void seedMore(const std::string& dir) override
    {
        for (int kind = 1; kind <= 3; ++kind)
            addMember(kind, kind, kind == 1 ? 1 : 0);
        for (int kind = 4; kind <= 8; ++kind)
            addMember(kind, 0, 0);
        setWallet(100000, 100);
        seedSwap(dir);
    }
    virtual void seedSwap(const std::string& /*dir*/) {}

    // The swap screen from the swap button of the formation's slot at place (0-3; the empty
    // slot after the members).
    SwapLayer* openSwap(int place)
    {
        openFormation();
        scrollTo(place);
        auto* slot = listView()->getItem(static_cast<std::size_t>(place));
        EXPECT_NE(slot, nullptr) << dumpTree();
        if (!slot || !tap(engine::NodePath::pathOf(getRunningScene(), slot) + "/swapButton"))
            return nullptr;
        engine::Audio::getInstance()->clearRecords();
        return dynamic_cast<SwapLayer*>(tryFind(kSwap));
    }
    // The swap screen of an id no slot offers, where the formation would put it.
    SwapLayer* openSwapOf(int memberId)
    {
        openFormation();
        find("MainSub[0]")->addChild(SwapLayer::create(memberId), FormationLayer::OVERLAY_Z);
        frames(1);
        engine::Audio::getInstance()->clearRecords();
        return dynamic_cast<SwapLayer*>(tryFind(kSwap));
    }

    // (deck_number, leader_flag) of a row, (-1, -1) without one.
    static std::pair<int, int> placeOf(int id)
    {
        auto rows = WXSqlite::getInstance()->selectData("deck_number, leader_flag", "user_character",
                                                        "id = " + std::to_string(id));
        return rows.empty() ? std::pair(-1, -1) : std::pair(rows[0].at("deck_number"), rows[0].at("leader_flag"));
    }
    static std::vector<std::pair<int, int>> allPlaces()
    {
        std::vector<std::pair<int, int>> places;
        for (const auto& row : WXSqlite::getInstance()->selectData("deck_number, leader_flag", "user_character",
                                                                   "id > 0 ORDER BY id ASC"))
            places.emplace_back(row.at("deck_number"), row.at("leader_flag"));
        return places;
    }

    engine::ui::ListView* candidates() const
    {
        return dynamic_cast<engine::ui::ListView*>(find(std::string(kSwap) + "/swaplistView"));
    }
    // The ids of the listed candidates, row by row.
    std::vector<std::vector<int>> listedIds() const
    {
        std::vector<std::vector<int>> rows;
        for (auto* row : candidates()->getItems()) {
            rows.emplace_back();
            for (auto* child : row->getChildren())
                if (child->getName().rfind("candidate", 0) == 0)
                    rows.back().push_back(std::stoi(child->getName().substr(9)));
        }
        return rows;
    }
    // Taps the cell of candidate id, wherever its row is.
    bool tapCandidate(int id)
    {
        auto* list = candidates();
        for (std::size_t r = 0; r < list->getItems().size(); ++r)
            if (list->getItem(r)->getChildByName("candidate" + std::to_string(id)))
                return tap(engine::NodePath::pathOf(getRunningScene(),
                                                    list->getItem(r)->getChildByName("candidate" + std::to_string(id))));
        ADD_FAILURE() << "candidate " << id << " is not listed";
        return false;
    }
    static int effectCount(const std::string& name)
    {
        int count = 0;
        for (const auto& record : engine::Audio::getInstance()->getRecords())
            if (record.operation == "playEffect" && record.path.find("/" + name + ".") != std::string::npos)
                ++count;
        return count;
    }

    static constexpr const char* kSwap = "MainSub[0]/SwapLayer[0]";
};
