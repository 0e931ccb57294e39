// The free-draw presentation after the first run: its end opens the gacha and keeps nothing.
#include "game/home/HomeScenario.h"

#include "gacha_shop/GachaAnimationLayer.h"

namespace {

class FreeDraw : public HomeScenario {};

TEST_F(FreeDraw, AfterTheFirstRunItsEndOpensTheGachaAndStoresNothing)
{
    UD::saveInt("TutorialIDType2", 5);
    show([] {
        auto* scene = engine::Scene::create();
        scene->addChild(GachaAnimationLayer::create(GachaAnimationLayer::KIND_TUTORIAL, 2, 1));
        return scene;
    });
    EXPECT_EQ(tryFind("GachaAnimationLayer[0]/presentation/redraw"), nullptr) << "no redraw";
    EXPECT_EQ(tryFind("GachaAnimationLayer[0]/presentation/accept"), nullptr);
    ASSERT_TRUE(tap("GachaAnimationLayer[0]/presentation/ok"));
    frames(1);
    EXPECT_FALSE(findAll("Gacha").empty()) << "at once, without a fade" << dumpTree();
    EXPECT_TRUE(WXSqlite::getInstance()->selectData("id", "user_character", "id > 0").empty());
    EXPECT_EQ(UD::loadInt("TutorialIDType2"), 5) << "no guide rewound";
    EXPECT_EQ(UD::loadInt("TutorialID"), 1);
}

} // namespace
