// The formation guide's steps 4 to 7 over entering, a swap, a synthesis and a level-up, each
// above the screen it explains; a guide left behind by the screens of the footer menu; the
// values that show none; the main-pause popup's answers in each scene.
#include "game/character/FormationScenario.h"

#include "home/TutorialType2Layer.h"


namespace {

class FormationGuide : public FormationScenario {
protected:
    void seedMore(const std::string&) override
    {
        mId = addCharacter(1, 1, 1, 1);
        setWallet(1000, 0);
    }
    int guideStep() const
    {
        auto* guide = dynamic_cast<TutorialType2Layer*>(find(kFormation)->getChildByTag(FormationLayer::GUIDE_TAG));
        return guide ? guide->getStep() : 0;
    }
    // The guide's popup closed to its marker, as a player would before pressing on.
    void closeGuide()
    {
        engine::Node* guide = find(kFormation)->getChildByTag(FormationLayer::GUIDE_TAG);
        ASSERT_NE(guide, nullptr);
        ASSERT_TRUE(tap(engine::NodePath::pathOf(getRunningScene(), guide) + "/tutorialPopup/close"));
    }
    // The guide of `step` on the screen at `path`, above it: its close button can be pressed,
    // and pressing it leaves the marker.
    void expectGuideOn(const std::string& path, int step)
    {
        engine::Node* screen = find(path);
        ASSERT_NE(screen, nullptr);
        auto* guide = dynamic_cast<TutorialType2Layer*>(screen->getChildByTag(FormationLayer::GUIDE_TAG));
        ASSERT_NE(guide, nullptr) << "no guide on " << path;
        EXPECT_EQ(guide->getStep(), step);
        const std::string popup = engine::NodePath::pathOf(getRunningScene(), guide) + "/tutorialPopup";
        std::string why;
        EXPECT_TRUE(isPressable(popup + "/close", &why)) << why;
        shot("guide-" + std::to_string(step));
        ASSERT_TRUE(tap(popup + "/close"));
        EXPECT_EQ(tryFind(popup), nullptr);
        EXPECT_NE(guide->getChildByName("target"), nullptr);
    }
    int mId = 0;
};

TEST_F(FormationGuide, StepsFourToSevenFollowThePlayersActions)
{
    UD::saveInt("TutorialIDType2", 4);
    openFormation();
    EXPECT_EQ(guideStep(), 4);
    EXPECT_EQ(UD::loadInt("TutorialIDType2"), 5);
    shot("guide-4");

    closeGuide();
    ASSERT_TRUE(tap(slot(mId) + "/swapButton"));
    EXPECT_EQ(UD::loadInt("TutorialIDType2"), 6);
    // Each of these steps explains the screen its press opens, and goes with it.
    expectGuideOn("MainSub[0]/SwapLayer[0]", 5);
    ASSERT_TRUE(tap("MainSub[0]/SwapLayer[0]/footer/backButton"));
    EXPECT_EQ(guideStep(), 0);

    ASSERT_TRUE(tap(slot(mId) + "/synthesisButton"));
    EXPECT_EQ(UD::loadInt("TutorialIDType2"), 7);
    expectGuideOn("MainSub[0]/SynthesisLayer[0]", 6);
    ASSERT_TRUE(tap("MainSub[0]/SynthesisLayer[0]/footerBG/backButton"));
    EXPECT_EQ(guideStep(), 0);

    ASSERT_TRUE(tap(slot(mId) + "/levelUpButton"));
    EXPECT_EQ(levelOf(mId), 2);
    EXPECT_EQ(guideStep(), 7);
    EXPECT_EQ(UD::loadInt("TutorialIDType2"), 8);

    // At 8 the next check clears what step 7 left.
    closeGuide();
    ASSERT_TRUE(tap(slot(mId) + "/swapButton"));
    EXPECT_EQ(guideStep(), 0);
    EXPECT_EQ(find(kFormation)->getChildByTag(FormationLayer::GUIDE_TAG), nullptr);
    EXPECT_EQ(UD::loadInt("TutorialIDType2"), 8);
}

class GuideLeftBehind : public FormationGuide, public ::testing::WithParamInterface<const char*> { };

// The popup closed, the marker stays on the formation; a screen of the footer menu leaves the
// formation, and the marker does not stand over it.
TEST_P(GuideLeftBehind, ByAScreenOfTheFooterMenu)
{
    UD::saveInt("TutorialIDType2", 4);
    openFormation();
    ASSERT_EQ(guideStep(), 4);
    closeGuide();
    ASSERT_NE(find(kFormation)->getChildByTag(FormationLayer::GUIDE_TAG)->getChildByName("target"), nullptr);
    ASSERT_TRUE(tap(std::string(kFormation) + "/menu/footer/" + GetParam()));
    shot(GetParam());
    EXPECT_EQ(findAll("TutorialType2Layer").size(), 0u) << dumpTree();
    EXPECT_EQ(UD::loadInt("TutorialIDType2"), 5) << "the guide's counter is not set back";
}

INSTANTIATE_TEST_SUITE_P(Buttons, GuideLeftBehind, ::testing::Values("buildupButton", "saleButton"),
    [](const auto& info) { return std::string(info.param); });

class OutsideTheGuide : public FormationGuide, public ::testing::WithParamInterface<int> {};

TEST_P(OutsideTheGuide, ShowsNoneAndClearsAnyLeftOver)
{
    UD::saveInt("TutorialIDType2", GetParam());
    openFormation();
    EXPECT_EQ(guideStep(), 0);
    find(kFormation)->addChild(engine::Node::create(), FormationLayer::OVERLAY_Z, FormationLayer::GUIDE_TAG);
    ASSERT_TRUE(tap(slot(mId) + "/swapButton"));
    EXPECT_EQ(find(kFormation)->getChildByTag(FormationLayer::GUIDE_TAG), nullptr);
    EXPECT_EQ(UD::loadInt("TutorialIDType2"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Values, OutsideTheGuide, ::testing::Values(0, 3, 9));

struct PauseCase {
    const char* scene;
    const char* answer; // "yesButton" or "noButton"
    const char* after;  // the running scene's name afterwards
    bool formationStays;
};

class MainPause : public FormationGuide, public ::testing::WithParamInterface<PauseCase> {
protected:
    void seedMore(const std::string& dir) override
    {
        FormationGuide::seedMore(dir);
        UD::saveBool("MainPauseFlag", true);
    }
};

TEST_P(MainPause, AnswersByScene)
{
    const PauseCase& c = GetParam();
    std::string formation = kFormation;
    if (std::string(c.scene) == "MainSub") {
        openFormation();
    } else {
        showOverRoot(c.scene, [] { return FormationLayer::create(); });
        formation = "Layer[0]/formationLayer";
    }
    const std::string popup = formation + "/mainPause/popup/";
    EXPECT_EQ(labelText(popup + "title"), "30分の休憩");
    EXPECT_EQ(labelText(popup + "message"), "ホームにもどりますか？\n（1回目）");
    // The popup covers the screen and takes every touch.
    std::string why;
    EXPECT_FALSE(isPressable(formation + "/LayerColor[0]/footer/backButton", &why));
    shot("main-pause");

    engine::Scene* before = getRunningScene();
    ASSERT_TRUE(tap(popup + c.answer));
    frames(1);
    EXPECT_EQ(sceneName(), c.after);
    if (getRunningScene() == before) {
        EXPECT_EQ(tryFind(formation) != nullptr, c.formationStays);
        if (c.formationStays) {
            EXPECT_EQ(tryFind(formation + "/mainPause"), nullptr);
        }
    } else {
        EXPECT_TRUE(findAll("FormationLayer").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, MainPause,
    ::testing::Values(PauseCase{"MainSub", "yesButton", "Main", false}, PauseCase{"Arena", "yesButton", "Arena", false},
                      PauseCase{"Stage", "yesButton", "Stage", true},
                      // Inside the host, no leaves nothing behind: home, as back goes.
                      PauseCase{"MainSub", "noButton", "Main", false}, PauseCase{"Arena", "noButton", "Arena", false},
                      PauseCase{"Stage", "noButton", "Stage", false}),
    [](const auto& info) { return std::string(info.param.scene) + "_" + info.param.answer; });

} // namespace
