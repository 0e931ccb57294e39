// Upright sprites go as a direct blit: every texel in its place at any scale, mirrored or cut
// by the picture's edge, with tint and opacity blended as over any other drawing.

#include "RenderFixture.h"

#include "engine/scene/LayerColor.h"

#include <cmath>

namespace engine::render::test {
namespace {

// At most 9 fits the colours of texel(): index 8 gives 8 * 30 + 10 = 250, while index 9 would give
// 280 and wrap in a uint8_t.
constexpr int SIDE = 8;

// A texel's own colour: red counts columns, green counts rows of the file (top first).
Color4B texel(int x, int yDown)
{
    // Steps of 30 keep neighbouring columns and rows apart, so a shifted or mirrored texel shows
    // up as a wrong colour. Column 3 of row 5 is (100, 160, 90).
    return Color4B(static_cast<uint8_t>(x * 30 + 10), static_cast<uint8_t>(yDown * 30 + 10), 90, 255);
}

using UprightBlitTest = RenderFixture;

// Works backwards from the screen: for each pixel the sprite should cover, the file texel that
// belongs there is computed and its colour compared with the drawn one.
TEST_F(UprightBlitTest, EveryTexelLandsOnItsOwnPixels)
{
    std::string path = picture("texels.tga", SIDE, SIDE, texel);
    struct Case {
        const char* name;
        float x, y; // bottom-left corner of the sprite
        int scale;
        bool flipX;
        bool flipY;
    };
    const Case cases[] = {
        { "natural size", 100, 100, 1, false, false },
        { "twice the size", 100.5f, 100.25f, 2, false, false },
        { "three times, mirrored", 200, 300, 3, true, false },
        { "upside down", 50, 50, 1, false, true },
        { "cut by the bottom-left corner", -5, -3, 2, false, false },
        { "cut by the top-right corner", 636, 1131, 2, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is shared by the cases; a sprite left over from the last one would light
        // pixels that the checks beside the sprite expect to be black.
        mScene->removeAllChildren();
        Sprite* sprite = Sprite::create(path);
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(c.x, c.y);
        sprite->setScale(static_cast<float>(c.scale));
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        mScene->addChild(sprite);
        draw();
        // Edges are cut down to whole pixels on the picture, whose rows run top down.
        int left = static_cast<int>(std::floor(c.x));
        // With rows counted from the top, flooring the distance from the top rounds the bottom
        // edge up. For y = 100.25 the floor gives DESIGN_HEIGHT - 101, so bottom is 101, while x =
        // 100.5 is rounded down to 100.
        int bottom = SoftwareRenderer::DESIGN_HEIGHT
            - static_cast<int>(std::floor(static_cast<float>(SoftwareRenderer::DESIGN_HEIGHT) - c.y));
        int wrong = 0;
        int seen = 0;
        for (int py = 0; py < SIDE * c.scale; ++py) {
            for (int px = 0; px < SIDE * c.scale; ++px) {
                int x = left + px;
                int y = bottom + py;
                // Pixels cut off by the picture's edge are not read. At (-5, -3) and twice the
                // size, 11 of 16 columns and 13 of 16 rows remain, so 143 pixels are compared.
                if (x < 0 || y < 0 || x >= SoftwareRenderer::DESIGN_WIDTH || y >= SoftwareRenderer::DESIGN_HEIGHT)
                    continue;
                // Integer division gives all pixels of an enlarged texel the same index: at scale
                // 3, px 6 to 8 is column 2, which mirroring turns into column 5.
                int column = px / c.scale;
                int rowUp = py / c.scale;
                if (c.flipX)
                    column = SIDE - 1 - column;
                if (c.flipY)
                    rowUp = SIDE - 1 - rowUp;
                // rowUp counts from the bottom but texel() counts from the top of the file, so
                // rowUp 0 is file row 7.
                Color4B want = texel(column, SIDE - 1 - rowUp);
                Color4B got = at(x, y);
                ++seen;
                if (got.r != want.r || got.g != want.g || got.b != want.b || got.a != 255)
                    ++wrong;
            }
        }
        // Without this, a case whose pixels were all skipped would pass with wrong still at 0.
        EXPECT_GT(seen, 0);
        EXPECT_EQ(wrong, 0);
        // Nothing beside it.
        if (left > 0) {
            EXPECT_TRUE(isColor(at(left - 1, bottom + 1), 0, 0, 0));
        }
        if (bottom > 0) {
            EXPECT_TRUE(isColor(at(left + 1, bottom - 1), 0, 0, 0));
        }
    }
}

TEST_F(UprightBlitTest, TintAndOpacityBlendOverWhatLiesBelow)
{
    const Color3B below(100, 100, 100);
    for (const auto& c : kTintCases) {
        SCOPED_TRACE(c.name);
        mScene->removeAllChildren();
        mScene->addChild(LayerColor::create(Color4B(below.r, below.g, below.b, 255), 100, 100));
        // The alpha is part of the name because textures are cached by path; one shared name could
        // bring back the picture of an earlier case.
        std::string name = std::string("tint") + std::to_string(c.pictureAlpha) + ".tga";
        Sprite* sprite = Sprite::create(solidPicture(name, 4, 4, Color4B(200, 100, 50, c.pictureAlpha)));
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(20, 20);
        sprite->setScale(3);
        sprite->setOpacity(c.opacity);
        sprite->setColor(c.tint);
        mScene->addChild(sprite);
        draw();
        float alpha = (c.pictureAlpha / 255.f) * (c.opacity / 255.f);
        // The tint scales the source colour but not its alpha. With source 200, tint 255, alpha
        // 0.2 and 100 below, the result is 200 * 0.2 + 100 * 0.8 = 120.
        auto expected = [&](int source, int tint, int under) {
            return static_cast<uint8_t>(std::lround(source * (tint / 255.f) * alpha + under * (1 - alpha)));
        };
        Color4B got = at(25, 25);
        EXPECT_TRUE(isColor(
            got, expected(200, c.tint.r, below.r), expected(100, c.tint.g, below.g), expected(50, c.tint.b, below.b)))
            << int(got.r) << "," << int(got.g) << "," << int(got.b);
        // The picture stays opaque wherever something translucent lands on it.
        EXPECT_EQ(got.a, 255);
        // Four texels at scale 3 cover x 20 to 31, so 19 and 32 are the first pixels outside on
        // either side.
        EXPECT_TRUE(isColor(at(19, 25), below.r, below.g, below.b));
        EXPECT_TRUE(isColor(at(32, 25), below.r, below.g, below.b));
    }
}

TEST_F(UprightBlitTest, SpritesFarOffThePictureDrawNothing)
{
    Sprite* huge = solidSprite(4, 4, Color4B(255, 0, 0, 255), -5000, 200);
    huge->setScale(1000); // reaches x -5000 .. -1000
    Sprite* below = solidSprite(4, 4, Color4B(255, 0, 0, 255), 100, -50);
    // At 1e9 neighbouring floats are 64 apart, so adding the width of 4 changes nothing: both
    // edges of this sprite round to the same coordinate.
    Sprite* beyond = solidSprite(4, 4, Color4B(255, 0, 0, 255), 1e9f, 1e9f);
    mScene->addChild(huge);
    mScene->addChild(below);
    mScene->addChild(beyond);
    draw();
    auto isRed = [](const Color4B& c) { return isColor(c, 255, 0, 0); };
    // The whole picture is counted, since a badly clamped edge could leave red far from where the
    // sprite was placed.
    EXPECT_EQ(countPixels(0, 0, SoftwareRenderer::DESIGN_WIDTH, SoftwareRenderer::DESIGN_HEIGHT, isRed), 0);
}

} // namespace
} // namespace engine::render::test
