// The free-draw presentation after the first run: its end opens the gacha and keeps nothing.
#include "game/home/HomeScenario.h"

#include "game/gacha_shop/PresentationSteps.h"

#include "gacha_shop/Gacha.h"
#include "gacha_shop/GachaAnimationLayer.h"

namespace {

// Plays the tutorial kind of draw animation for a player whose first run is over, touches the
// screen at its end and checks where that leads. The gacha must open directly, while
// user_character stays empty and both tutorial counters keep their values.
class FreeDraw : public HomeScenario { };

TEST_F(FreeDraw, AfterTheFirstRunItsEndOpensTheGachaAndStoresNothing)
{
    // Set before the scene is made; the check at the end compares with this 5 to notice a rewind.
    UD::saveInt("TutorialIDType2", 5);
    show([] {
        auto* scene = engine::Scene::create();
        scene->addChild(GachaAnimationLayer::create(GachaAnimationLayer::KIND_TUTORIAL, 2, 1));
        return scene;
    });
    ASSERT_TRUE(presentation::watchToPanel(*this));
    presentation::touchScreen(*this);
    EXPECT_EQ(tryFind(presentation::kFirstRunPopup), nullptr) << "no keep-or-redraw popup";
    ASSERT_EQ(findAll("Gacha").size(), 1u) << "at once, without a fade" << dumpTree();
    EXPECT_EQ(static_cast<Gacha*>(findAll("Gacha")[0])->getKind(), 1);
    EXPECT_TRUE(WXSqlite::getInstance()->selectData("id", "user_character", "id > 0").empty());
    EXPECT_EQ(UD::loadInt("TutorialIDType2"), 5) << "no guide rewound";
    EXPECT_EQ(UD::loadInt("TutorialID"), 1);
}

} // namespace
