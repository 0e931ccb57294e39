/*
 * Draws small scenes of known colours with the software renderer and checks single pixels or pixel
 * counts of the finished frame. A test usually adds nodes to the fixture's scene, calls draw and
 * reads the result with at or countPixels, in design points with y going up. Tests that loop over
 * cases empty the shared scene first, so that nothing from the case before is drawn. The fade test
 * hands its transition straight to the renderer instead, and the output tests look at the saved
 * file, the cleared frame and the renderer's texture count.
 */
#include "RenderFixture.h"

#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TextureCache.h"
#include "engine/scene/TransitionFade.h"

#include <cstdio>
#include <fstream>

namespace engine::render::test {
namespace {

const Color4B RED(255, 0, 0, 255);
const Color4B BLUE(0, 0, 255, 255);
const Color4B WHITE(255, 255, 255, 255);

// Each channel may be off by 2, the default tolerance of isColor, which leaves room for rounding
// in the blend. Alpha is not compared.
bool isRed(const Color4B& c)
{
    return isColor(c, 255, 0, 0);
}
bool isBlue(const Color4B& c)
{
    return isColor(c, 0, 0, 255);
}
// The untouched background passes as black too, so this shows that nothing coloured was drawn at a
// point, not that something black was.
bool isBlack(const Color4B& c)
{
    return isColor(c, 0, 0, 0);
}

using SpriteTest = RenderFixture;

// The sprite covers x 100 to 109 and y 200 to 209. The wide box and the exact box must both count
// 100 red pixels: together they show that the place is full and nothing spills out. The single
// points lie one pixel past each side.
TEST_F(SpriteTest, RedSpriteFillsItsPlaceAndNothingElse)
{
    mScene->addChild(solidSprite(10, 10, RED, 100, 200));
    draw();
    EXPECT_EQ(countPixels(90, 190, 120, 220, isRed), 100);
    EXPECT_EQ(countPixels(100, 200, 110, 210, isRed), 100);
    EXPECT_TRUE(isBlack(at(99, 205)));
    EXPECT_TRUE(isBlack(at(110, 205)));
    EXPECT_TRUE(isBlack(at(105, 199)));
    EXPECT_TRUE(isBlack(at(105, 210)));
}

// Black adds nothing to the blend, so the red channel shows the factor directly: 255 * 128 / 255 =
// 128, whether the 128 comes from the opacity or from the tint.
TEST_F(SpriteTest, OpacityAndTintOverBlack)
{
    struct Case {
        const char* name;
        uint8_t opacity;
        Color3B tint;
        Color3B expected;
    };
    const Case cases[] = {
        { "half opacity", 128, Color3B::WHITE, Color3B(128, 0, 0) },
        { "opaque", 255, Color3B::WHITE, Color3B(255, 0, 0) },
        { "tinted half red", 255, Color3B(128, 255, 255), Color3B(128, 0, 0) },
        { "invisible", 0, Color3B::WHITE, Color3B(0, 0, 0) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mScene->removeAllChildren();
        Sprite* sprite = solidSprite(10, 10, RED, 50, 50);
        sprite->setOpacity(c.opacity);
        sprite->setColor(c.tint);
        mScene->addChild(sprite);
        draw();
        EXPECT_TRUE(isColor(at(55, 55), c.expected.r, c.expected.g, c.expected.b));
    }
}

// The parent is a plain Node that draws nothing itself, so its opacity can only show through the
// child. The child's own opacity is left alone: red is 128 when the parent's value is passed down
// and 255 when it is not.
TEST_F(SpriteTest, OpacityCascadesFromParentWhenEnabled)
{
    for (bool cascade : { true, false }) {
        SCOPED_TRACE(cascade ? "cascading" : "not cascading");
        mScene->removeAllChildren();
        Node* parent = Node::create();
        parent->setOpacity(128);
        parent->setCascadeOpacityEnabled(cascade);
        parent->addChild(solidSprite(10, 10, RED, 50, 50));
        mScene->addChild(parent);
        draw();
        EXPECT_TRUE(isColor(at(55, 55), cascade ? 128 : 255, 0, 0));
    }
}

// Flipping and a negative scale must swap the halves without moving the sprite. The anchor is in
// the middle, so the box stays at 190 to 210 either way: 193 looks into the left half, 206 into
// the right, and 188 and 212 must stay black.
TEST_F(SpriteTest, MirroringByFlipOrNegativeScale)
{
    // Left half red, right half blue.
    std::string halves = picture("halves.tga", 20, 10, [](int x, int) { return x < 10 ? RED : BLUE; });
    struct Case {
        const char* name;
        bool flipped;
        float scaleX;
        bool mirrored;
    };
    // Two mirrorings cancel out, so the last case must look like the plain one.
    const Case cases[] = {
        { "plain", false, 1, false },
        { "flipped", true, 1, true },
        { "negative scale", false, -1, true },
        { "both undo each other", true, -1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mScene->removeAllChildren();
        Sprite* sprite = Sprite::create(halves);
        sprite->setPosition(200, 300); // anchor in the middle: spans x 190..210
        sprite->setFlippedX(c.flipped);
        sprite->setScaleX(c.scaleX);
        mScene->addChild(sprite);
        draw();
        EXPECT_EQ(isBlue(at(193, 300)), c.mirrored);
        EXPECT_EQ(isRed(at(193, 300)), !c.mirrored);
        EXPECT_EQ(isRed(at(206, 300)), c.mirrored);
        EXPECT_EQ(isBlack(at(188, 300)), true);
        EXPECT_EQ(isBlack(at(212, 300)), true);
    }
}

// The file's first ten rows are its top, and y goes up on screen, so the plain sprite at y 100 is
// red from 110 to 119 and blue below. Both sprites use the same picture file, which shows that a
// flip belongs to the sprite and does not change the picture for others.
TEST_F(SpriteTest, FlipYTurnsTheTopDown)
{
    // Top rows red, bottom rows blue (rows of the file go down).
    std::string stripes = picture("stripes.tga", 10, 20, [](int, int y) { return y < 10 ? RED : BLUE; });
    Sprite* plain = Sprite::create(stripes);
    plain->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    plain->setPosition(100, 100);
    Sprite* flipped = Sprite::create(stripes);
    flipped->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    flipped->setPosition(200, 100);
    flipped->setFlippedY(true);
    mScene->addChild(plain);
    mScene->addChild(flipped);
    draw();
    EXPECT_TRUE(isRed(at(105, 115)));
    EXPECT_TRUE(isBlue(at(105, 105)));
    EXPECT_TRUE(isBlue(at(205, 115)));
    EXPECT_TRUE(isRed(at(205, 105)));
}

// The box follows from the anchor's place in the sprite. Anchor (1, 1) puts the top-right corner
// at (300, 400), giving 260 to 300 by 390 to 400. Doubling from the bottom-left corner gives 80 x
// 20, and a quarter turn about the centre swaps 40 x 10 into 10 x 40.
TEST_F(SpriteTest, AnchorScaleAndRotationPlaceTheQuad)
{
    struct Case {
        const char* name;
        Vec2 anchor;
        float scale;
        float rotation;
        // expected covered box, design points
        int x0, y0, x1, y1;
    };
    // A 40 x 10 sprite at (300, 400).
    const Case cases[] = {
        { "centre anchor", Vec2(0.5f, 0.5f), 1, 0, 280, 395, 320, 405 },
        { "top-right anchor", Vec2(1, 1), 1, 0, 260, 390, 300, 400 },
        { "scaled twice", Vec2(0, 0), 2, 0, 300, 400, 380, 420 },
        { "quarter turn clockwise", Vec2(0.5f, 0.5f), 1, 90, 295, 380, 305, 420 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mScene->removeAllChildren();
        Sprite* sprite = solidSprite(40, 10, RED, 300, 400);
        sprite->setAnchorPoint(c.anchor);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        mScene->addChild(sprite);
        draw();
        // The counts may differ from the area by width plus height, about one row and one column
        // of edge pixels. For the 40 x 10 box that is 400 give or take 50: at least 350 red inside
        // it, and at most 450 within the box widened by 5.
        int area = (c.x1 - c.x0) * (c.y1 - c.y0);
        // All the box is red and the rim around it is not.
        EXPECT_GE(countPixels(c.x0, c.y0, c.x1, c.y1, isRed), area - (c.x1 - c.x0 + c.y1 - c.y0));
        EXPECT_LE(countPixels(c.x0 - 5, c.y0 - 5, c.x1 + 5, c.y1 + 5, isRed), area + (c.x1 - c.x0 + c.y1 - c.y0));
    }
}

// A symmetric box cannot show the direction of a turn, so this picture has two colours. The points
// lie 5 from the centre, in the middle of each half. After 90 degrees clockwise the left half is
// on top, so red is at (300, 305), and -90 must match 270.
TEST_F(SpriteTest, RotationTurnsClockwise)
{
    // Red left half, blue right half: where the red half lands after each turn.
    std::string halves = picture("halves.tga", 20, 20, [](int x, int) { return x < 10 ? RED : BLUE; });
    struct Case {
        float degrees;
        Vec2 red;
        Vec2 blue;
    };
    const Case cases[] = {
        { 0, { 295, 300 }, { 305, 300 } },
        { 90, { 300, 305 }, { 300, 295 } },
        { 180, { 305, 300 }, { 295, 300 } },
        { 270, { 300, 295 }, { 300, 305 } },
        { -90, { 300, 295 }, { 300, 305 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        mScene->removeAllChildren();
        Sprite* sprite = Sprite::create(halves);
        sprite->setPosition(300, 300);
        sprite->setRotation(c.degrees);
        mScene->addChild(sprite);
        draw();
        EXPECT_TRUE(isRed(at(static_cast<int>(c.red.x), static_cast<int>(c.red.y))));
        EXPECT_TRUE(isBlue(at(static_cast<int>(c.blue.x), static_cast<int>(c.blue.y))));
    }
}

using DrawOrderTest = RenderFixture;

// The parent spans 100 to 120 and the child, at (10, 10) inside it, 110 to 130. So (115, 115) is
// in the overlap, (125, 125) is the child alone and (105, 105) the parent alone. Zero is the
// border case: only a negative z goes behind.
TEST_F(DrawOrderTest, NegativeZChildDrawsBehindItsParent)
{
    struct Case {
        int z;
        bool childOnTop;
    };
    for (const Case& c : { Case { -1, false }, Case { 0, true }, Case { 1, true } }) {
        SCOPED_TRACE(c.z);
        mScene->removeAllChildren();
        Sprite* parent = solidSprite(20, 20, RED, 100, 100);
        parent->addChild(solidSprite(20, 20, BLUE, 10, 10), c.z);
        mScene->addChild(parent);
        draw();
        // The overlap shows whichever is on top; the child's own corner is blue either way.
        EXPECT_EQ(isBlue(at(115, 115)), c.childOnTop);
        EXPECT_EQ(isRed(at(115, 115)), !c.childOnTop);
        EXPECT_TRUE(isBlue(at(125, 125)));
        EXPECT_TRUE(isRed(at(105, 105)));
    }
}

// Both sprites fill the same place, so the pixel shows just the top one. With equal z the later
// arrival wins; raising the first to 6 has to take effect at the next draw without adding it
// again.
TEST_F(DrawOrderTest, SiblingsByZThenArrival)
{
    Sprite* first = solidSprite(20, 20, RED, 100, 100);
    Sprite* second = solidSprite(20, 20, BLUE, 100, 100);
    mScene->addChild(first, 5);
    mScene->addChild(second, 5);
    draw();
    EXPECT_TRUE(isBlue(at(110, 110)));
    first->setLocalZOrder(6);
    draw();
    EXPECT_TRUE(isRed(at(110, 110)));
}

// The child's own flag stays visible, so the hidden parent alone has to stop it from being drawn.
TEST_F(DrawOrderTest, InvisibleNodeHidesItsChildren)
{
    Node* holder = Node::create();
    holder->addChild(solidSprite(10, 10, RED, 50, 50));
    holder->setVisible(false);
    mScene->addChild(holder);
    draw();
    EXPECT_EQ(countPixels(40, 40, 70, 70, isRed), 0);
}

using ShapeTest = RenderFixture;

// The layer sets no anchor, and its position is its bottom-left corner. The last covered pixel is
// (349, 329), and the count of 1500 in a wider box shows that nothing spills over the edges.
TEST_F(ShapeTest, ColourLayerFillsItsSize)
{
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 255), 50, 30);
    layer->setPosition(300, 300);
    mScene->addChild(layer);
    draw();
    EXPECT_EQ(countPixels(290, 290, 360, 340, isBlue), 50 * 30);
    EXPECT_TRUE(isBlue(at(300, 300)));
    EXPECT_TRUE(isBlue(at(349, 329)));
}

// The layer is added after the sprite at the same z, so it is drawn over it. Black at opacity 128
// leaves 255 - 128 = 127 of the white.
TEST_F(ShapeTest, HalfBlackLayerDimsWhatLiesBelow)
{
    mScene->addChild(solidSprite(10, 10, WHITE, 20, 20));
    mScene->addChild(LayerColor::create(Color4B(0, 0, 0, 128), 640, 1136));
    draw();
    EXPECT_TRUE(isColor(at(25, 25), 127, 127, 127));
}

// The border is probed on two edges of the square, and 5 points below the bottom edge must be
// clear. For the dot of radius 10, (407, 400) is inside and (413, 400) outside. The point (408,
// 408) is about 11.3 from the centre, so it would be filled only if the dot were drawn as a
// square.
TEST_F(ShapeTest, DrawNodePolygonWithBorder)
{
    DrawNode* shapes = DrawNode::create();
    Vec2 square[4] = { { 100, 100 }, { 200, 100 }, { 200, 200 }, { 100, 200 } };
    shapes->drawPolygon(square, 4, Color4F(0, 0, 1, 1), 3, Color4F(1, 0, 0, 1));
    shapes->drawDot(Vec2(400, 400), 10, Color4F(1, 0, 0, 1));
    mScene->addChild(shapes);
    draw();
    EXPECT_TRUE(isBlue(at(150, 150)));
    EXPECT_TRUE(isRed(at(150, 100)));
    EXPECT_TRUE(isRed(at(100, 150)));
    EXPECT_TRUE(isBlack(at(150, 95)));
    EXPECT_TRUE(isRed(at(400, 400)));
    EXPECT_TRUE(isRed(at(407, 400)));
    EXPECT_TRUE(isBlack(at(413, 400)));
    EXPECT_TRUE(isBlack(at(408, 408)));
}

using FadeTest = RenderFixture;

// The transition is started and stepped by hand, without the Director, so each frame is taken at
// an exact moment. The two scenes have a sprite in the same place, red going out and blue coming
// in, so one pixel tells both which scene is shown and how dark the cover is.
TEST_F(FadeTest, OutgoingToBlackThenIncomingFromBlack)
{
    Scene* outgoing = Scene::create();
    outgoing->addChild(solidSprite(10, 10, RED, 10, 10));
    Scene* incoming = Scene::create();
    incoming->addChild(solidSprite(10, 10, BLUE, 10, 10));
    TransitionFade* fade = TransitionFade::create(1.0f, incoming);
    fade->start(outgoing);

    struct Step {
        float dt;
        Color3B expected;
    };
    // Opacity of the cover: 0 -> 255 over the first half, back to 0 over the second.
    const Step steps[] = {
        { 0.0f, Color3B(255, 0, 0) },
        { 0.25f, Color3B(127, 0, 0) },
        { 0.25f, Color3B(0, 0, 0) },
        { 0.25f, Color3B(0, 0, 127) },
        { 0.25f, Color3B(0, 0, 255) },
    };
    for (const auto& s : steps) {
        // The steps add up: 0, 0.25, 0.5, 0.75 and 1 s. At 0.25 s the cover is halfway through its
        // first half, near opacity 127, which leaves about half the red; at 0.5 s it is full and
        // the frame is black. The wider tolerance of 4 below allows for rounding in both the
        // cover's opacity and the blend.
        fade->step(s.dt);
        mRenderer.drawScene(fade);
        SCOPED_TRACE(fade->getProgress());
        EXPECT_TRUE(isColor(at(15, 15), s.expected.r, s.expected.g, s.expected.b, 4));
    }
}

using OutputTest = RenderFixture;

// A PNG file starts with one non-text byte followed by the letters PNG, so the comparison begins
// at the second byte. The second path names a folder that does not exist, and savePNG must answer
// false for it.
TEST_F(OutputTest, WritesAPngAndReportsAnUnwritablePath)
{
    mScene->addChild(solidSprite(10, 10, RED, 0, 0));
    draw();
    std::string path = mDir.path() + "shot.png";
    ASSERT_TRUE(mRenderer.savePNG(path));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_FALSE(mRenderer.savePNG(mDir.path() + "missing/folder/shot.png"));
}

TEST_F(OutputTest, NullSceneIsBlackAndPixelsOutsideAreClear)
{
    mScene->addChild(solidSprite(10, 10, RED, 0, 0));
    draw();
    // The red sprite was drawn just before, so black here proves that a null scene clears the
    // frame and does not leave the old one standing.
    mRenderer.drawScene(nullptr);
    EXPECT_TRUE(isBlack(at(5, 5)));
    EXPECT_EQ(at(-1, 0).a, 0);
    // Rows run from 0 to 1135, so 1136 is the first one outside. Alpha 0 is what marks such a
    // pixel.
    EXPECT_EQ(at(0, 1136).a, 0);
}

// The order of the release steps matters. Emptying the scene and clearing the autorelease pool let
// go of the sprite, and only then is its picture unused, so that the texture cache can drop it.
TEST_F(OutputTest, TextureOfAGoneSpriteLeavesTheCache)
{
    Sprite* sprite = solidSprite(10, 10, RED, 0, 0);
    mScene->addChild(sprite);
    draw();
    ASSERT_EQ(mRenderer.getCachedTextureCount(), 1u);
    mScene->removeAllChildren();
    AutoreleasePool::getInstance().clear();
    // The texture cache still holds the picture; once nothing does, the renderer forgets it.
    TextureCache::getInstance()->removeUnusedTextures();
    // The count is read after another draw, which gives the renderer the chance to notice that the
    // texture is gone.
    draw();
    EXPECT_EQ(mRenderer.getCachedTextureCount(), 0u);
}

} // namespace
} // namespace engine::render::test
