#pragma once

// The evolution screen opened from a party member's evolution button on the formation screen,
// over the sample set: kind 1 evolves with two of kind 5 up to its third evolution, then with
// three of kind 3 up to its sixth; "gousei_gewel" prices 0, 3 and 5 skills at 10, 20 and 50.
#include "game/character/FormationScenario.h"

#include "character/EvolutionLayer.h"

#include <map>
#include <string>

class EvolutionScenario : public FormationScenario {
protected:
    void seedMore(const std::string&) override
    {
        mBase = addCharacter(1, 3, 1, 1);
        setWallet(1000, 100);
        UD::saveInt("TutorialIDType2", 8);
        seedCharacters();
    }
    // The partner and the materials of each test.
    virtual void seedCharacters() { }

    void openEvolution()
    {
        openFormation();
        ASSERT_TRUE(tap(slot(mBase) + "/evolutionButton"));
        ASSERT_NE(tryFind(screen()), nullptr) << dumpTree();
    }

    // A base the formation offers no evolution button for: the screen alone over a plain root.
    void openOverRoot(int userCharaId)
    {
        showOverRoot("MainSub", [userCharaId] { return EvolutionLayer::create(userCharaId); });
        mScreen = "Layer[0]/EvolutionLayer[0]";
    }

    static constexpr const char* kEvolution = "MainSub[0]/formationLayer/EvolutionLayer[0]";
    std::string screen(const std::string& below = "") const { return below.empty() ? mScreen : mScreen + "/" + below; }
    std::string preview(const std::string& below = "") const
    {
        return screen("frameAfterEvolution/frameAfterEvolutionLayer") + (below.empty() ? "" : "/" + below);
    }
    std::string frame(bool left, const std::string& below = "") const
    {
        return screen(std::string("frameEvolution/frameEvolutionLayer") + (left ? "Left" : "Right"))
            + (below.empty() ? "" : "/" + below);
    }
    std::string owned() const { return preview("#" + std::to_string(EvolutionLayer::MATERIAL_COUNT_TAG)); }
    std::string evolveButtonPath() const { return screen("footerBG/evolutionButton"); }
    engine::ui::Button* evolveButton() const { return button(evolveButtonPath()); }
    std::string price() const { return labelText(evolveButtonPath() + "/priceText"); }
    EvolutionLayer* layer() const { return dynamic_cast<EvolutionLayer*>(find(screen())); }

    engine::Node* cellNode(int userCharaId) const { return gridCell(screen("evolutionListView"), userCharaId); }
    std::string cell(int userCharaId) const
    {
        engine::Node* found = cellNode(userCharaId);
        EXPECT_NE(found, nullptr) << "no cell for " << userCharaId;
        return found ? engine::NodePath::pathOf(getRunningScene(), found) : screen("evolutionListView");
    }
    void pick(int userCharaId) { ASSERT_TRUE(tap(cell(userCharaId))); }

    static bool exists(int userCharaId)
    {
        return !WXSqlite::getInstance()
                    ->selectData("id", "user_character", "id = " + std::to_string(userCharaId))
                    .empty();
    }
    static void giveSkill(int userCharaId, int skill, int count)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->insertData("character_skill", "user_character_id, skill_id, count",
            std::to_string(userCharaId) + ", " + std::to_string(skill) + ", " + std::to_string(count)));
    }
    // Skill id -> count of an owned character.
    static std::map<int, int> skillsOf(int userCharaId)
    {
        std::map<int, int> skills;
        for (const auto& row : WXSqlite::getInstance()->selectData(
                 "skill_id, count", "character_skill", "user_character_id = " + std::to_string(userCharaId)))
            skills[row.at("skill_id")] = row.at("count");
        return skills;
    }
    static int evolutions(int userCharaId)
    {
        return value("count", "character_evolution", "user_character_id = " + std::to_string(userCharaId));
    }

    int mBase = 0;
    std::string mScreen = kEvolution;
};
