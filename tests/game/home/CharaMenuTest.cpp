// The character screens' footer menu: the button of its own screen, the help page of each word,
// and screens that stack on the menu.
#include "game/home/HomeScenario.h"

#include "character/BuildupLayer.h"
#include "character/CharaOperationMenuLayer.h"
#include "character/FormationLayer.h"
#include "character/SaleLayer.h"
#include "home/HelpLayer.h"

#include "engine/ui/Button.h"

namespace {

// Opens the footer menu alone in a scene for a given word and checks, through node paths, what the
// word changes and what a press opens. openMenu builds the scene and button looks a footer button
// up by its name, while the parameterised suite runs one case per Word. The stacking test keeps
// pressing inside the screens it has just opened, so each of its paths extends the one before and
// depends on the earlier presses having worked.
class CharaMenu : public HomeScenario {
protected:
    void openMenu(const std::string& word)
    {
        show([word] {
            auto* scene = engine::Scene::create();
            scene->addChild(CharaOperationMenuLayer::create(word));
            return scene;
        });
    }
    engine::ui::Button* button(const std::string& name) const
    {
        return dynamic_cast<engine::ui::Button*>(find("CharaOperationMenuLayer[0]/footer/" + name));
    }
};

struct Word {
    const char* word;
    const char* disabled; // "" for none
    int page;
};

class CharaMenuWords : public CharaMenu, public ::testing::WithParamInterface<Word> {};

TEST_P(CharaMenuWords, DisablesItsOwnScreensButtonAndOpensItsHelpPage)
{
    openMenu(GetParam().word);
    for (const char* name : {"formationButton", "buildupButton", "synthesisButton", "saleButton"}) {
        // The comparison yields the expected state: for "sale" only saleButton equals the disabled
        // name and must be off. An empty disabled name matches none of the four, so all must be
        // on.
        EXPECT_EQ(button(name)->isEnabled(), std::string(name) != GetParam().disabled) << name;
        // Brightness is checked apart from the enabled state, because the button that does not
        // react must still look like the others.
        EXPECT_TRUE(button(name)->isBright()) << name;
        EXPECT_FLOAT_EQ(button(name)->getScale(), 0.8f);
    }
    EXPECT_FLOAT_EQ(button("helpButton")->getScale(), 1.0f);
    ASSERT_TRUE(tap("CharaOperationMenuLayer[0]/footer/helpButton"));
    auto help = findAll("HelpLayer");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(static_cast<HelpLayer*>(help[0])->getPage(), GetParam().page);
    EXPECT_EQ(help[0]->getLocalZOrder(), CharaOperationMenuLayer::SCREEN_Z);
}

// GoogleTest does not accept an empty test name, so the empty word is named "none".
INSTANTIATE_TEST_SUITE_P(Words, CharaMenuWords,
    ::testing::Values(Word{"formation", "formationButton", 3}, Word{"buildup", "buildupButton", 4},
                      Word{"synthesis", "synthesisButton", 5}, Word{"sale", "saleButton", 6},
                      Word{"evolution", "", 2}, Word{"", "", 2}),
    [](const auto& info) { return std::string(*info.param.word ? info.param.word : "none"); });

TEST_F(CharaMenu, ScreensStackOnTheMenuAndBringTheirOwn)
{
    openMenu("formation");
    ASSERT_TRUE(tap("CharaOperationMenuLayer[0]/footer/buildupButton"));
    auto* buildup = dynamic_cast<BuildupLayer*>(tryFind("CharaOperationMenuLayer[0]/BuildupLayer[0]"));
    ASSERT_NE(buildup, nullptr) << dumpTree();
    EXPECT_EQ(buildup->getLocalZOrder(), CharaOperationMenuLayer::SCREEN_Z);
    // The level-up screen's own menu, its own button the one that does not react.
    std::string inner = "CharaOperationMenuLayer[0]/BuildupLayer[0]/CharaOperationMenuLayer[0]/footer/";
    EXPECT_FALSE(dynamic_cast<engine::ui::Button*>(find(inner + "buildupButton"))->isEnabled());
    ASSERT_TRUE(tap(inner + "saleButton"));
    inner = "CharaOperationMenuLayer[0]/BuildupLayer[0]/CharaOperationMenuLayer[0]/";
    EXPECT_NE(tryFind(inner + "SaleLayer[0]"), nullptr);
    inner += "SaleLayer[0]/CharaOperationMenuLayer[0]/";
    // Third press in a row, three menus deep: formation's menu opened BuildupLayer, whose menu
    // opened SaleLayer, whose menu now opens the formation screen.
    ASSERT_TRUE(tap(inner + "footer/formationButton"));
    auto* formation = dynamic_cast<FormationLayer*>(tryFind(inner + "formationLayer"));
    ASSERT_NE(formation, nullptr) << dumpTree();
    EXPECT_EQ(formation->getLocalZOrder(), CharaOperationMenuLayer::SCREEN_Z);
}

} // namespace
