// The cats' speech box over the sample pictures: typing piece by piece, lines and pages, a tap
// that completes or turns the page, and the speech layer's single callback.
#include "TownStageFixture.h"

#include "Town/MissionSerifLayer.h"
#include "Town/TextBox.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

// Drives the speech box by hand: speak puts a layer with the given pages on the stage, step
// advances the typing, and tapScreen completes a page, turns it or ends the speech. The tests then
// compare the label's text, the arrow and the ids collected by the callback. Typing moves by
// main-loop calls, so the step counts in the tests are exact and one step more or less changes the
// text seen.
class TownSpeech : public TownStageFixture {
protected:
    void SetUp() override
    {
        TownStageFixture::SetUp();
        useSampleTown();
        startStage();
    }
    // One typing step per call.
    static void step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            engine::Director::getInstance()->mainLoop(0.01f);
    }
    void tapScreen()
    {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchTouch(engine::Touch::Phase::BEGAN, 1, engine::Vec2(320, 450), mScene);
        dispatcher->dispatchTouch(engine::Touch::Phase::ENDED, 1, engine::Vec2(320, 450), mScene);
    }
    // Wraps each string in a map under "serif", the form showSerif takes. The box is looked up
    // only after showSerif, and mBox then points to the box of the latest speech. The layer
    // belongs to the scene, so mBox must not be used after its layer is removed until speak runs
    // again.
    MissionSerifLayer* speak(const std::vector<std::string>& serifs)
    {
        engine::ValueVector pages;
        for (const auto& serif : serifs)
            pages.emplace_back(engine::ValueMap { { "serif", engine::Value(serif) } });
        auto* layer = MissionSerifLayer::create();
        layer->setMissionId(7);
        layer->setCallback([this](int id) { mCalls.push_back(id); });
        mScene->addChild(layer);
        layer->showSerif(engine::Vec2(10, 20), pages);
        mBox = layer->getChildByName<TextBox*>("TextBox");
        return layer;
    }
    std::string shown() const { return mBox->getLabel()->getString(); }

    TextBox* mBox = nullptr;
    std::vector<int> mCalls;
};

TEST_F(TownSpeech, APageIsTypedPieceByPieceThenTheArrowBobs)
{
    speak({ "a_b_c" });
    std::vector<std::string> seen;
    // The first step shows nothing yet. The three pieces follow on steps 2 to 4, the last one with
    // the line's end, and the arrow waits for step 5.
    for (int i = 0; i < 4; ++i) {
        step();
        seen.push_back(shown());
        EXPECT_FALSE(mBox->getArrow()->isVisible()) << i;
    }
    EXPECT_EQ(seen, (std::vector<std::string> { "", "a", "ab", "abc\n" }));
    step();
    EXPECT_TRUE(mBox->getArrow()->isVisible());
    float rest = mBox->getArrow()->getPositionY();
    // Half of the 0.5 s movement, so about 5 of its 10 points.
    engine::Director::getInstance()->mainLoop(0.25f);
    EXPECT_NEAR(mBox->getArrow()->getPositionY(), rest - 5, 0.5) << "10 points down in 0.5 s";
}

TEST_F(TownSpeech, LinesAndPagesAreCutWithoutEmptyOnes)
{
    struct Case {
        std::vector<std::string> serifs;
        std::vector<std::string> pages; // each page as shown when complete
    };
    // "$" ends a line and "/" ends a page. Empty parts are dropped: "ab$$cd$" gives two lines, and
    // "//two" gives one page.
    const std::vector<Case> cases = {
        { { "ab$cd" }, { "ab\ncd\n" } },
        { { "ab$$cd$" }, { "ab\ncd\n" } },
        { { "one/two" }, { "one\n", "two\n" } },
        { { "one", "//two" }, { "one\n", "two\n" } },
    };
    for (const auto& c : cases) {
        auto* layer = speak(c.serifs);
        std::vector<std::string> pages;
        // Stops early if the box finishes too soon, so that the comparison reports the missing
        // pages.
        for (std::size_t i = 0; i < c.pages.size() && !mBox->getFinished(); ++i) {
            step(3); // a page without "_" is whole at the second step
            pages.push_back(shown());
            tapScreen();
        }
        EXPECT_EQ(pages, c.pages);
        EXPECT_TRUE(mBox->getFinished()) << c.pages.size() << " pages";
        layer->removeFromParent();
    }
}

TEST_F(TownSpeech, ATapCompletesThePageUntilItsLastPieceIsShown)
{
    auto* first = speak({ "a_b_c", "d" });
    step(2); // "a" shown
    tapScreen();
    EXPECT_EQ(shown(), "abc\n");
    EXPECT_TRUE(mBox->getArrow()->isVisible());
    // Had typing gone on, these steps would have changed the text.
    step(3);
    EXPECT_EQ(shown(), "abc\n") << "typing has stopped";
    // The page is complete now, so this tap turns it; two steps then show the single piece of the
    // next page.
    tapScreen();
    step(2);
    EXPECT_EQ(shown(), "d\n");

    // With one piece left to show (the next-to-last step) the tap still completes the page.
    first->removeFromParent();
    speak({ "a_b_c", "d" });
    step(3); // "ab" shown
    tapScreen();
    EXPECT_EQ(shown(), "abc\n");
    // The tap only completed the first page; the second is still to come, so there is no callback.
    EXPECT_FALSE(mBox->getFinished());
    EXPECT_TRUE(mCalls.empty());
}

TEST_F(TownSpeech, TheLastTapCallsBackOnceAndTheLayerLeaves)
{
    auto* layer = speak({ "hi" });
    step(3);
    tapScreen();
    EXPECT_TRUE(mBox->getFinished());
    EXPECT_EQ(mCalls, (std::vector<int> { 7 }));
    tapScreen();
    tapScreen();
    EXPECT_EQ(mCalls.size(), 1u) << "taps while it leaves do nothing more";
    EXPECT_EQ(layer->getParent(), mScene);
    // Leaving takes time: the layer is still in the scene after the taps and gone after this 0.12
    // s and one more frame.
    engine::Director::getInstance()->mainLoop(0.12f);
    frames(1);
    EXPECT_TRUE(mScene->getChildByName("TextBox") == nullptr);
    EXPECT_TRUE(mScene->getChildrenCount() == 1u) << "only the camera is left";
}

TEST_F(TownSpeech, AnEmptySpeechEndsAtTheFirstTap)
{
    speak({});
    // With no pages the box is finished at once, but the callback still waits for a tap.
    EXPECT_TRUE(mBox->getFinished());
    EXPECT_EQ(shown(), "");
    tapScreen();
    EXPECT_EQ(mCalls, (std::vector<int> { 7 }));
}

} // namespace
