// The guide popups: which row and marker place each (type, step) takes, the popup's place from
// its row, and a close that leaves the marker.
#include "game/home/HomeScenario.h"

#include "home/TutorialLayer.h"
#include "home/TutorialType2Layer.h"

#include "engine/scene/Label.h"

namespace {

// Checks the guides on two levels. GuidePlaces asks the static placeOf for the table, row and
// marker of a (type, step) pair, without a scene or the home harness. GuidePopup writes its own
// tutorial table, puts a guide layer into a scene under tag 121 and reads the popup and marker
// nodes below it. GuideCase holds one expected entry of the map, with the marker as fractions of
// the visible size.
struct GuideCase {
    int type;
    int step;
    const char* table;
    int row;
    float x; // fractions of the visible size; -1, -1 off screen
    float y;
};

class GuidePlaces : public ::testing::TestWithParam<GuideCase> {};

TEST_P(GuidePlaces, FollowTheFixedMapNotTheStepAlone)
{
    const GuideCase& c = GetParam();
    const TutorialType2Layer::Place place = TutorialType2Layer::placeOf(c.type, c.step);
    EXPECT_STREQ(place.table, c.table);
    EXPECT_EQ(place.row, c.row);
    EXPECT_FLOAT_EQ(place.marker.x, c.x);
    EXPECT_FLOAT_EQ(place.marker.y, c.y);
}

// The step is not the row number in general: types 4 to 8 share the table tutorialtype4, where
// type 4 step 4 takes row 6 while type 5 starts at row 4. Type 9 has no table, which gives an
// empty name.
INSTANTIATE_TEST_SUITE_P(Map, GuidePlaces,
    ::testing::Values(GuideCase{2, 1, "tutorialtype2", 1, 0.5f, 0.7f}, GuideCase{2, 7, "tutorialtype2", 7, 0.54f, 0.892f},
                      GuideCase{3, 1, "tutorialtype3", 1, 0.5f, 0.35f}, GuideCase{4, 1, "tutorialtype4", 1, -1, -1},
                      GuideCase{4, 4, "tutorialtype4", 6, 0.925f, 0.6f}, GuideCase{5, 1, "tutorialtype4", 4, 0.1f, 0.5f},
                      GuideCase{5, 2, "tutorialtype4", 5, -1, -1}, GuideCase{6, 1, "tutorialtype4", 7, -1, -1},
                      GuideCase{7, 1, "tutorialtype4", 9, 0.425f, 0.975f}, GuideCase{8, 1, "tutorialtype4", 10, -1, -1},
                      // Any other step of a type: the row of its number, the marker at the origin.
                      GuideCase{3, 2, "tutorialtype3", 2, 0, 0}, GuideCase{9, 1, "", 1, 0, 0}),
    [](const auto& info) { return std::to_string(info.param.type) + "_" + std::to_string(info.param.step); });

class GuidePopup : public HomeScenario {
protected:
    void seedMore(const std::string&) override
    {
        // Row step - 1 holds the step.
        std::vector<std::string> rows;
        // Filler with an offset of 100, which keeps the steps tested below at the rows of their
        // numbers.
        for (int step = 1; step <= 7; ++step)
            rows.push_back(std::to_string(step) + ",s,t,100");
        // The last column is the popup's distance from the top. "abc" is there for a value that is
        // no number, and the $ in "a$b" for a line break in the text.
        for (const char* row : {"8,Eight,a$b,0", "9,Nine,x,abc", "10,Ten,y,200", "11,Eleven,z,300"})
            rows.push_back(row);
        writeCsv("tutorial", rows);
    }
    // Takes a callable instead of a finished layer, so the layer is made inside show, after the
    // seed has written the table.
    template <class Make>
    engine::Node* showGuide(Make make)
    {
        show([make] {
            auto* scene = engine::Scene::create();
            scene->addChild(make(), 109, 121);
            return scene;
        });
        return find("#121");
    }
};

TEST_F(GuidePopup, ThePopupHangsFromItsRowsTopOffsetAndShowsItsTexts)
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    struct Case {
        int step;
        float top; // distance from the top of the visible area
    };
    // Offset "0" and the unreadable "abc" both leave the popup at the very top; 200 moves it down
    // by 200.
    for (const Case& c : {Case{8, 0}, Case{9, 0}, Case{10, 200}}) {
        showGuide([c] { return TutorialLayer::create(c.step); });
        engine::Node* popup = find("#121/tutorialPopup");
        // Positions count upwards from the bottom, so the offset is subtracted from the height.
        // With the anchor at (0.5, 1) this point is the middle of the popup's top edge.
        EXPECT_FLOAT_EQ(popup->getPositionY(), visible.height - c.top) << c.step;
        EXPECT_EQ(popup->getAnchorPoint(), engine::Vec2(0.5f, 1)) << c.step;
    }
    showGuide([] { return TutorialLayer::create(8); });
    EXPECT_EQ(labelText("#121/tutorialPopup/title"), "Eight");
    EXPECT_EQ(labelText("#121/tutorialPopup/text"), "a\nb");
    EXPECT_EQ(dynamic_cast<engine::Label*>(find("#121/tutorialPopup/title"))->getTextColor(),
              engine::Color4B(255, 255, 0, 255));
    EXPECT_FLOAT_EQ(find("#121/target")->getPositionX(), visible.width * 0.16f);
}

TEST_F(GuidePopup, StepElevenPointsNowhereAndCloseLeavesTheMarkerPulsing)
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    showGuide([] { return TutorialLayer::create(11); });
    // A whole visible width to the left and a whole height below puts the marker out of sight,
    // though the node exists.
    EXPECT_FLOAT_EQ(find("#121/target")->getPositionX(), -visible.width);
    EXPECT_FLOAT_EQ(find("#121/target")->getPositionY(), -visible.height);

    showGuide([] { return TutorialType2Layer::create(2, 3); });
    // Kept to show after the close that the very same node is still there, not a new one in its
    // place.
    engine::Node* marker = find("#121/target");
    ASSERT_TRUE(tap("#121/tutorialPopup/close"));
    frames(1);
    EXPECT_EQ(tryFind("#121/tutorialPopup"), nullptr);
    ASSERT_EQ(tryFind("#121/target"), marker);
    // The one action left is the pulse, which the shrinking scale below confirms.
    EXPECT_EQ(marker->getNumberOfRunningActions(), 1u);
    advance(0.5);
    EXPECT_LT(marker->getScale(), 0.9f) << "it shrinks as it pulses";
    EXPECT_EQ(dynamic_cast<TutorialType2Layer*>(find("#121"))->getStep(), 3);
}

} // namespace
