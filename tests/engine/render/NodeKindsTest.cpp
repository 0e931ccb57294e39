// Labels, clipping nodes and progress bars on the off-screen picture.

#include "RenderFixture.h"

#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"

namespace engine::render::test {
namespace {

const Color4B RED(255, 0, 0, 255);
const Color4B BLUE(0, 0, 255, 255);
const char* const FONT = "font/LOGOG_UG.TTF";

bool isRed(const Color4B& c)
{
    return isColor(c, 255, 0, 0);
}
bool isBlack(const Color4B& c)
{
    return isColor(c, 0, 0, 0);
}
bool isWhite(const Color4B& c)
{
    return isColor(c, 255, 255, 255, 8);
}
// One channel above 40 is enough, so a dark fringe such as (40, 40, 40) counts as background while
// (41, 0, 0) counts as drawn. Alpha is not looked at.
bool isLit(const Color4B& c)
{
    return c.r > 40 || c.g > 40 || c.b > 40;
}

using LabelTest = RenderFixture;

// The first lit pixel on each row of the box, scanning from the left.
std::vector<Color4B> leftEdges(const Rect& box, const std::function<Color4B(int, int)>& at)
{
    // A row with no lit pixel adds nothing, so the list can be shorter than the box is high and
    // can be empty. The box's edges are cut to whole pixels, and its right and top limits are left
    // out.
    std::vector<Color4B> edges;
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x)
            if (isLit(at(x, y))) {
                edges.push_back(at(x, y));
                break;
            }
    return edges;
}

// The pass without an outline is the control: it shows that red pixels come from the outline and
// not from the text itself. The pass with width 3 then checks that red appears, and on which side
// of the white.
TEST_F(LabelTest, OutlineSurroundsTheText)
{
    for (int outline : { 0, 3 }) {
        SCOPED_TRACE(outline);
        mScene->removeAllChildren();
        Label* label = Label::createWithTTF("HIH", FONT, 40);
        ASSERT_NE(label->getFontHandle(), nullptr) << "the app package has no " << FONT;
        if (outline > 0)
            label->enableOutline(RED, outline);
        label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        label->setPosition(100, 500);
        mScene->addChild(label);
        draw();
        Rect box = label->getBoundingBox();
        // The region starts 10 pixels left of and below the label's corner at (100, 500), so
        // colour spilling past that corner is counted too.
        int white = countPixels(90, 490, 300, 600, isWhite);
        int red = countPixels(90, 490, 300, 600, isRed);
        EXPECT_GT(white, 100);
        if (outline == 0) {
            EXPECT_EQ(red, 0);
            continue;
        }
        EXPECT_GT(red, 100);
        // Coming from the left, every row meets the outline before the text.
        auto edges = leftEdges(box, [this](int x, int y) { return at(x, y); });
        // Without this check an empty list would let the loop below pass having compared nothing.
        ASSERT_FALSE(edges.empty());
        // The first lit pixel of a row is often a blended edge, so the test asks for red to be
        // more than twice each other channel instead of full red. A pixel of (90, 0, 0) passes
        // here though isRed would turn it down; a grey one of (90, 90, 90), which is a text edge,
        // fails.
        for (const auto& edge : edges)
            EXPECT_TRUE(edge.r > 2 * edge.g && edge.r > 2 * edge.b)
                << int(edge.r) << "," << int(edge.g) << "," << int(edge.b);
        // Nothing is drawn outside the label's box.
        EXPECT_EQ(countPixels(90, 490, static_cast<int>(box.getMinX()), 600, isLit), 0);
    }
}

TEST_F(LabelTest, TextColourTintAndAlignment)
{
    // The box is 200 by 60 with its corner at (100, 300), so it spans x 100 to 300 and y 300 to
    // 360. The counts below split it at x = 200.
    Label* label = Label::createWithTTF("I", FONT, 40, Size(200, 60), TextHAlignment::RIGHT, TextVAlignment::CENTER);
    label->setTextColor(Color4B(0, 0, 255, 255));
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(100, 300);
    mScene->addChild(label);
    draw();
    // Right-aligned: the glyph sits in the right part of the 200-wide box.
    int left = countPixels(100, 300, 200, 360, isLit);
    // The margin of 30 lets slightly blended glyph pixels count as blue beside the solid ones.
    int right = countPixels(200, 300, 300, 360, [](const Color4B& c) { return isColor(c, 0, 0, 255, 30); });
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 20);
    // Centred vertically: nothing in the top and bottom rows of the box.
    EXPECT_EQ(countPixels(100, 300, 300, 303, isLit), 0);
    EXPECT_EQ(countPixels(100, 357, 300, 360, isLit), 0);

    // The tint acts on top of the text colour: black takes the blue (0, 0, 255) down to (0, 0, 0),
    // which cannot be told from the background. The label has been drawn once already, so this
    // also shows that a later colour change reaches the picture.
    label->setColor(Color3B(0, 0, 0));
    draw();
    EXPECT_EQ(countPixels(100, 300, 300, 360, isLit), 0);
}

TEST_F(LabelTest, JapaneseTextRendersWithThePackageFont)
{
    Label* label = Label::createWithTTF("テスト", FONT, 32);
    label->setPosition(320, 568);
    mScene->addChild(label);
    draw();
    Rect box = label->getBoundingBox();
    // Three characters at size 32 need far more than 60 points across; a label that measured just
    // one of them would fall short.
    EXPECT_GT(box.size.width, 60);
    EXPECT_GT(countPixels(static_cast<int>(box.getMinX()), static_cast<int>(box.getMinY()),
                  static_cast<int>(box.getMaxX()), static_cast<int>(box.getMaxY()), isLit),
        100);
}

TEST_F(LabelTest, PicturesAreCachedPerLook)
{
    Label* a = Label::createWithTTF("same", FONT, 20);
    Label* b = Label::createWithTTF("same", FONT, 20);
    b->setPosition(0, 100);
    mScene->addChild(a);
    mScene->addChild(b);
    draw();
    // The two labels share text, font and size and differ only in position, so one picture serves
    // both.
    EXPECT_EQ(mRenderer.getCachedLabelCount(), 1u);
    b->enableOutline(RED, 2);
    draw();
    // The outline gives b a look of its own, while the plain picture stays for a, which makes two.
    EXPECT_EQ(mRenderer.getCachedLabelCount(), 2u);
}

using ClippingTest = RenderFixture;

TEST_F(ClippingTest, StencilHidesWhatLiesOutside)
{
    for (bool inverted : { false, true }) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        mScene->removeAllChildren();
        DrawNode* stencil = DrawNode::create();
        stencil->drawSolidRect(Vec2(100, 100), Vec2(150, 150), Color4F(1, 1, 1, 1));
        ClippingNode* clipper = ClippingNode::create(stencil);
        clipper->setInverted(inverted);
        // The content reaches from 0 to 300 both ways, well past the 50 by 50 stencil, so there is
        // red to hide on every side of it. The point (350, 350) lies beyond the content and stays
        // black even when the clip is inverted.
        clipper->addChild(solidSprite(300, 300, RED, 0, 0));
        mScene->addChild(clipper);
        draw();
        EXPECT_EQ(isRed(at(125, 125)), !inverted);
        EXPECT_EQ(isRed(at(50, 50)), inverted);
        EXPECT_EQ(isRed(at(200, 125)), inverted);
        EXPECT_TRUE(isBlack(at(350, 350)));
        // The 70 by 70 region holds the whole stencil with 10 pixels around it: 2500 red pixels
        // inside the stencil, or 4900 - 2500 = 2400 around it when inverted. The counts can be
        // exact because the stencil's edges lie on whole pixels.
        EXPECT_EQ(countPixels(90, 90, 160, 160, isRed), inverted ? 70 * 70 - 50 * 50 : 50 * 50);
    }
}

TEST_F(ClippingTest, AlphaThresholdDecidesWhichStencilPixelsCount)
{
    // Stencil picture: left half opaque, right half almost clear.
    std::string half = picture("half.tga", 40, 40,
        [](int x, int) { return x < 20 ? Color4B(255, 255, 255, 255) : Color4B(255, 255, 255, 30); });
    // The faint half has alpha 30 of 255, about 0.12. That is under the threshold of 0.5, so it
    // hides the content, and over 0.05, so it shows it.
    struct Case {
        float threshold;
        bool rightShows;
    };
    // Threshold 1: every pixel the stencil covers counts, clear ones too.
    for (const Case& c : { Case { 0.5f, false }, Case { 0.05f, true }, Case { 1.0f, true } }) {
        SCOPED_TRACE(c.threshold);
        mScene->removeAllChildren();
        Sprite* stencil = Sprite::create(half);
        stencil->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        stencil->setPosition(100, 100);
        ClippingNode* clipper = ClippingNode::create(stencil);
        clipper->setAlphaThreshold(c.threshold);
        clipper->addChild(solidSprite(300, 300, RED, 0, 0));
        mScene->addChild(clipper);
        draw();
        // The stencil covers x 100 to 140: 110 probes its opaque half, 130 its faint half, and 150
        // lies past it, where the content would be red if nothing were clipped.
        EXPECT_TRUE(isRed(at(110, 120)));
        EXPECT_EQ(isRed(at(130, 120)), c.rightShows);
        EXPECT_TRUE(isBlack(at(150, 120)));
    }
}

TEST_F(ClippingTest, HalfTransparentContentKeepsItsColour)
{
    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(0, 0), Vec2(200, 200), Color4F(1, 1, 1, 1));
    ClippingNode* clipper = ClippingNode::create(stencil);
    Sprite* sprite = solidSprite(20, 20, RED, 50, 50);
    sprite->setOpacity(128);
    clipper->addChild(sprite);
    mScene->addChild(clipper);
    draw();
    // Red at opacity 128 over black gives 255 * 128 / 255 = 128. If the clip applied the opacity a
    // second time, the result would be about 64.
    EXPECT_TRUE(isColor(at(60, 60), 128, 0, 0, 3));
}

using ProgressTest = RenderFixture;

TEST_F(ProgressTest, BarGrowsFromItsMidpointAlongItsRate)
{
    // The upper limits are exclusive, so the expected area is simply width times height, and equal
    // limits stand for an empty bar.
    struct Case {
        const char* name;
        Vec2 midpoint;
        Vec2 rate;
        float percentage;
        // x range (of 100 at 200..300) and y range (of 20 at 400..420) expected red
        int x0, x1, y0, y1;
    };
    // The midpoint is the place that stays put and the rate picks the axis that shrinks. At 25
    // percent from the right, 25 of the 100 columns remain, 275 to 300; at 50 percent from the
    // middle, 25 columns lie on each side of 250. Percentages of 150 and -20 must look like 100
    // and 0.
    const Case cases[] = {
        { "from the left", Vec2(0, 0.5f), Vec2(1, 0), 50, 200, 250, 400, 420 },
        { "from the right", Vec2(1, 0.5f), Vec2(1, 0), 25, 275, 300, 400, 420 },
        { "from the middle", Vec2(0.5f, 0.5f), Vec2(1, 0), 50, 225, 275, 400, 420 },
        { "upwards", Vec2(0.5f, 0), Vec2(0, 1), 50, 200, 300, 400, 410 },
        { "full", Vec2(0, 0.5f), Vec2(1, 0), 100, 200, 300, 400, 420 },
        { "over full is full", Vec2(0, 0.5f), Vec2(1, 0), 150, 200, 300, 400, 420 },
        { "empty", Vec2(0, 0.5f), Vec2(1, 0), 0, 200, 200, 400, 400 },
        { "negative is empty", Vec2(0, 0.5f), Vec2(1, 0), -20, 200, 200, 400, 400 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mScene->removeAllChildren();
        Sprite* bar = Sprite::create(solidPicture("bar.tga", 100, 20, RED));
        ProgressTimer* timer = ProgressTimer::create(bar);
        timer->setType(ProgressTimer::Type::BAR);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        timer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        timer->setPosition(200, 400);
        mScene->addChild(timer);
        draw();
        int expected = (c.x1 - c.x0) * (c.y1 - c.y0);
        // This count takes in 10 pixels around the whole bar and so checks how much is red; the
        // next one looks only at the expected part and so checks where it is. A bar of the right
        // length at the wrong end passes the first and fails the second. The margin of 30 allows
        // one column of 20 pixels too many or too few, but not two.
        EXPECT_NEAR(countPixels(190, 390, 310, 430, isRed), expected, 30);
        EXPECT_NEAR(countPixels(c.x0, c.y0, c.x1, c.y1, isRed), expected, 30);
    }
}

TEST_F(ProgressTest, RadialSweepsClockwiseFromTwelve)
{
    Sprite* dial = Sprite::create(solidPicture("dial.tga", 100, 100, RED));
    ProgressTimer* timer = ProgressTimer::create(dial);
    timer->setType(ProgressTimer::Type::RADIAL);
    timer->setPercentage(25);
    timer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    timer->setPosition(200, 400);
    mScene->addChild(timer);
    draw();
    // The top-right quarter only.
    EXPECT_TRUE(isRed(at(275, 475)));
    // The probes sit 25 pixels from the dial's centre at (250, 450), one in each quarter. A sweep
    // running the other way would light this one instead of the top right.
    EXPECT_TRUE(isBlack(at(225, 475)));
    EXPECT_TRUE(isBlack(at(275, 425)));
    EXPECT_TRUE(isBlack(at(225, 425)));
    // A quarter of the 100 by 100 dial is 2500 pixels; the margin leaves room for the pixels along
    // the two straight edges of the sweep.
    EXPECT_NEAR(countPixels(200, 400, 300, 500, isRed), 2500, 150);
}

} // namespace
} // namespace engine::render::test
