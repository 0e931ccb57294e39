#pragma once

// The character screens through the harness on the installed sample set, offline: a party
// prepared in the real database, the formation opened in its sub-screen host over normal
// stage 5, and the nodes of a member's slot.
#include "game/home/HomeScenario.h"

#include "Common.h"
#include "UD.h"
#include "WXSqlite.h"
#include "character/FormationLayer.h"
#include "home/MainSub.h"

#include "engine/input/EventDispatcher.h"
#include "engine/platform/Audio.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class FormationScenario : public HomeScenario {
protected:
    // The new user_character id.
    static int addCharacter(int charaId, int level, int deck, int leader)
    {
        WXSqlite* db = WXSqlite::getInstance();
        EXPECT_TRUE(db->insertData("user_character", "chara_id, level, deck_number, leader_flag",
                                   std::to_string(charaId) + ", " + std::to_string(level) + ", "
                                       + std::to_string(deck) + ", " + std::to_string(leader)));
        return db->selectMax("id", "user_character");
    }
    static void evolve(int userCharaId, int count)
    {
        EXPECT_TRUE(WXSqlite::getInstance()->insertData("character_evolution", "user_character_id, count",
                                                        std::to_string(userCharaId) + ", " + std::to_string(count)));
    }
    static void setWallet(int coins, int diamonds)
    {
        EXPECT_TRUE(WXSqlite::getInstance()->updateData(
            "user_parameter", "coin = " + std::to_string(coins) + ", diamond = " + std::to_string(diamonds), "id = 1"));
    }
    static int wallet(const std::string& currency) { return value(currency, "user_parameter", "id = 1"); }
    static int levelOf(int userCharaId) { return value("level", "user_character", "id = " + std::to_string(userCharaId)); }

    // A table of the installed sample set with one field of one row changed.
    void editCsv(const std::string& name, int row, int column, const std::string& text)
    {
        const std::string path = mDir + "resource/csv/" + name + ".csv";
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        ASSERT_LT(static_cast<std::size_t>(row + 2), lines.size()) << name;
        std::vector<std::string> fields;
        std::stringstream split(lines[row + 2]);
        for (std::string field; std::getline(split, field, ',');)
            fields.push_back(field);
        ASSERT_LT(static_cast<std::size_t>(column), fields.size()) << name;
        fields[column] = text;
        std::string joined;
        for (std::size_t i = 0; i < fields.size(); ++i)
            joined += (i ? "," : "") + fields[i];
        lines[row + 2] = joined;
        std::ofstream out(path);
        for (const std::string& line : lines)
            out << line << "\n";
    }

    // The formation in its host over normal stage 5, as the home screen's change button opens it.
    void openFormation()
    {
        Common::getInstance()->mStageType = 1;
        Common::getInstance()->mStageID = 5;
        show([] { return MainSub::createScene("formation"); });
    }

    // A plain running scene named name whose root layer holds what make gives at z-order 109.
    void showOverRoot(const std::string& name, const std::function<engine::Node*()>& make)
    {
        show([&] {
            auto* scene = engine::Scene::create();
            scene->setName(name);
            auto* root = engine::Layer::create();
            scene->addChild(root);
            root->addChild(make(), FormationLayer::OVERLAY_Z);
            return scene;
        });
    }

    static constexpr const char* kFormation = "MainSub[0]/formationLayer";
    std::string list() const { return std::string(kFormation) + "/LayerColor[0]/list"; }
    engine::ui::ListView* listView() const { return dynamic_cast<engine::ui::ListView*>(find(list())); }
    // The path of the list's item named name (the first of them).
    std::string item(const std::string& listPath, const std::string& name) const
    {
        auto* view = dynamic_cast<engine::ui::ListView*>(find(listPath));
        for (engine::ui::Widget* entry : view ? view->getItems() : std::vector<engine::ui::Widget*>{})
            if (entry->getName() == name)
                return engine::NodePath::pathOf(getRunningScene(), entry);
        ADD_FAILURE() << "no item " << name << " in " << listPath;
        return listPath + "/" + name;
    }
    // The cell of an owned character in a growth screen's grid at gridPath, or null.
    engine::Node* gridCell(const std::string& gridPath, int userCharaId) const
    {
        auto* grid = dynamic_cast<engine::ui::ListView*>(find(gridPath));
        for (engine::ui::Widget* row : grid ? grid->getItems() : std::vector<engine::ui::Widget*>{})
            if (engine::Node* found = row->getChildByName("chara" + std::to_string(userCharaId)))
                return found;
        return nullptr;
    }
    std::string slot(int userCharaId) const { return item(list(), "member" + std::to_string(userCharaId)); }
    std::string text(int userCharaId, const std::string& label) const { return labelText(slot(userCharaId) + "/" + label); }
    engine::Label* label(const std::string& path) const { return dynamic_cast<engine::Label*>(find(path)); }
    engine::ui::Button* button(const std::string& path) const { return dynamic_cast<engine::ui::Button*>(find(path)); }

    // Scrolls the member list so the slot's button stands in the list's box, as a finger would.
    void scrollTo(int index)
    {
        engine::ui::ListView* view = listView();
        const float step = 360 + view->getItemsMargin();
        view->setScrollOffset(std::min(view->getMaxScrollOffset(), step * static_cast<float>(index)));
        frames(1);
    }

    // A finger held on the node for `seconds`, then lifted; `during` runs while it is down.
    void hold(const std::string& path, double seconds, const std::function<void()>& during)
    {
        std::string why;
        ASSERT_TRUE(isPressable(path, &why)) << why;
        const engine::Node* node = find(path);
        const engine::Size size = node->getContentSize();
        const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        engine::EventDispatcher::queueTouch(engine::Touch::Phase::BEGAN, 0, centre);
        advance(seconds);
        during();
        engine::EventDispatcher::queueTouch(engine::Touch::Phase::ENDED, 0, centre);
        frames(2);
    }

    // Effects played since the last call, by name.
    static std::vector<std::string> effects()
    {
        std::vector<std::string> names;
        for (const auto& record : engine::Audio::getInstance()->getRecords()) {
            if (record.operation != "playEffect")
                continue;
            std::string name = record.path.substr(record.path.find_last_of('/') + 1);
            names.push_back(name.substr(0, name.rfind('.')));
        }
        engine::Audio::getInstance()->clearRecords();
        return names;
    }
};
