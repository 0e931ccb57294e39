#pragma once

// The home extras (missions, events, books, other menu, banners) through the harness, on the
// installed sample set, for a player past the first run.
#include "game/home/HomeScenario.h"
#include "support/RefuseWrites.h"

#include "engine/platform/Audio.h"
#include "engine/scene/NodePath.h"
#include "engine/ui/ListView.h"

#include <algorithm>
#include <string>
#include <vector>

class ExtrasScenario : public HomeScenario {
protected:
    // Writes of `operation` ("INSERT" or "UPDATE") to table of "data.sqlite" fail while refused.
    void refuse(const std::string& table, const std::string& operation, bool refused = true) const
    {
        testsupport::refuseWrites(mDir + "data.sqlite", table, operation, refused);
    }
    static int diamonds() { return value("diamond", "user_parameter", "id = 1"); }
    // The effect or music of that name (no folder, no extension) since the last forget.
    static bool heard(const std::string& sound)
    {
        for (const auto& record : engine::Audio::getInstance()->getRecords()) {
            const std::string& path = record.path;
            const auto slash = path.find_last_of('/');
            const std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
            if (file.substr(0, file.rfind('.')) == sound)
                return true;
        }
        return false;
    }
    static void forgetSounds() { engine::Audio::getInstance()->clearRecords(); }
    // The path of item i of the list at listPath, for presses and lookups inside it.
    std::string itemPath(const std::string& listPath, std::size_t i) const
    {
        auto* list = dynamic_cast<engine::ui::ListView*>(find(listPath));
        if (!list || !list->getItem(i))
            return listPath + "/(no item " + std::to_string(i) + ")";
        return engine::NodePath::pathOf(getRunningScene(), list->getItem(i));
    }
};
